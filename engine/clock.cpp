// Placeholder until the module is written.
#include "engine/clock.h"
namespace qv {
// Static storage zeroes these globals before any dynamic initialisation runs, so each number
// starts at 0 and each flag at false.
int STD, MIN, SEK, HSEK, STD_MOD24, JAHR, MONAT, TAG, WOTAG;
bool ZEITEIN, RATENDRAN, RATENDRAN_ALT, RATEN_ZEITANZEIGE, SETZE_RATE_ZEIT_AKT, SETZEZEITLETZTERVERSUCH;
int32_t GERATENE_VERSUCHE, ZAHL_DER_VERSUCHE, NUMMER_PLUS;
int ZAHL_DER_STERNE;
bool ZEITLIMIT_GR_0;
int32_t SPIELZEIT, RESTZEIT, RESTZEIT2, ANFANGSZEIT, AKTUELLEZEIT;
bool VIRTUALDATE, VIRTUALOLDDATE;
int VIRJ1, VIRM1, VIRT1, VIRWT1, VIRJ2, VIRM2, VIRT2, VIRWT2;
void SCHREIBE_ZEIT() {}
void UHR_VORBEREITEN() {}
void UHR_STARTEN() {}
// The parameters stay unnamed because the result, an empty string, does not depend on them.
std::string DATUM_TEXT(bool, int, int, int, int) { return {}; }
std::string ZEIT_TEXT(bool, int, int, int) { return {}; }
}  // namespace qv
