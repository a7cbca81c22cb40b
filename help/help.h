// The short (one page) and detailed (four pages) instructions.
#pragma once

#include <cstdint>

namespace qv {

void KURZANLEITUNGD(uint8_t normalattr, uint8_t hervorattr);
void KURZANLEITUNGE(uint8_t normalattr, uint8_t hervorattr);
void SPIELANLEITUNGD(uint8_t normalattr, uint8_t hervorattr);
void SPIELANLEITUNGE(uint8_t normalattr, uint8_t hervorattr);

}  // namespace qv
