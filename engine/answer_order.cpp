// Placeholder until the module is written.
#include "engine/answer_order.h"
namespace qv {
matrix_reihenfolge ZEI_ORD, POS_ORD;
uint8_t ZAHL_DER_GRUPPEN = 0, LETZTEZAHL = 0;
zahlenfeld PERMZ, PERMZTM;
farbfeld PERMF, PERMFTM;
Arr<uint8_t, 1, 9> ZAHLENREIHENFOLGE, ZAHLENREIHENFOLGETM;
Arr<uint8_t, 1, 36> FARBENREIHENFOLGE, FARBENREIHENFOLGETM;
void REIHENFOLGE() {}
int BESTE_ANTWORT(const uint32_t*) { return 0; }
void ZIEHE_ANORDNUNG(uint8_t*, uint8_t*, const uint8_t*, int) {}
}  // namespace qv
