// Placeholder until the module is written.
#include "engine/store.h"
namespace qv {
uint16_t SIZERATEN = 0, SIZEMOGELN = 0;
int32_t SIZERATENPTR = 0, SIZEMOGELNPTR = 0, MEMRATE = 0, MEMLOES = 0, MERKEMEMAVAIL = -5, MEMGES = 0;
bool GEAENDERT = false, GENUGPLATZ = false, NEUER_KANDIDAT = false;
Arr<uint8_t, 1, 10> ZAEHLEFARBEN, MERKEZAEHLEFARBEN;
int32_t SPEICHER_BUDGET(int) { return 2007952544; }
const char* SPEICHER_LABEL(int) { return "  2 GiB"; }
void LISTEN_FREIGEBEN(bool) {}
void KORRIGIERE(uint8_t, uint8_t, bool, bool, bool, bool) {}
std::string KAPAZITAET_ZELLE(uint8_t) { return " -   "; }
void INITFELD() {}
}  // namespace qv
