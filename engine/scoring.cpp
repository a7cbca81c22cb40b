// Placeholder until the module is written.
#include "engine/scoring.h"
namespace qv {
void BEWERTE(const zahlenfeld&, const zahlenfeld&, const farbfeld&, int, int, uint8_t& P, uint8_t& Z) { P = Z = 0; }
zahlenfeld NUMMERN(const code&, int) { return {}; }
void ZAEHLE_LOESUNGSFARBEN(const code&, farbfeld&) {}
void BEWERTE_LOESUNG(const code&, uint8_t& P, uint8_t& Z) { P = Z = 0; }
}  // namespace qv
