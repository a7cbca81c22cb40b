// The memory configuration screen.
#pragma once

namespace qv {

void KONFIGURATION();

}  // namespace qv
