// The shared game state: the conditions record and its global instance X,
// codes, trials, player names, the ring of 36 symbols, and the module-level
// variables through which the shell hands a game to the engine.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// A fixed array indexed LO..HI, laid out exactly as HI - LO + 1 elements.
template <class T, int LO, int HI>
struct Arr {
  T v[HI - LO + 1];
  constexpr T& operator[](int i) { return v[i - LO]; }
  constexpr const T& operator[](int i) const { return v[i - LO]; }
  constexpr bool operator==(const Arr&) const = default;
  static constexpr int lo = LO, hi = HI;
};

using code = Arr<char, 1, 9>;           // positions after laenge hold blanks
using namensfeld = Arr<char, 0, 32>;    // 0 and 32 always blank; 1..31 the name
using farbfeld = Arr<uint8_t, 0, 36>;   // indexed by symbol number, 0 = vacant sign
using zahlenfeld = Arr<uint8_t, 1, 9>;  // one entry per code position

#pragma pack(push, 1)
struct versuch {
  int16_t number;  // 1..30, later the running number modulo 1000
  code code_;
  uint8_t P;
  uint8_t Z;
};

// The game conditions; 80 bytes, also the record of the conditions file.
// Boolean fields are bytes, 0 = false, 1 = true.
struct bedingung {
  uint8_t normalfarbe;
  uint8_t hervorfarbe;
  uint8_t zeitlimit;      // tens of seconds, 0 = no limit
  uint8_t laenge;         // 2..9
  uint8_t speicherstufe;  // 1..8
  uint8_t reserve;        // 1..15
  char erstes;            // first symbol of the arc
  char letztes;           // last symbol of the arc
  uint8_t ton;
  uint8_t wiederholung;
  uint8_t leerzeichen;
  uint8_t pc_stellt;
  uint8_t pc_raet;
  uint8_t fest;
  namensfeld name1;  // devises the riddle
  namensfeld name2;  // cracks the code
};
#pragma pack(pop)
static_assert(sizeof(versuch) == 13);
static_assert(sizeof(bedingung) == 80);

using vfeld = Arr<versuch, 1, 30>;

// ---- Engine module state ------------------------------------------------
extern bedingung X;
extern code LOESUNG;
extern vfeld V30;
extern int32_t NUMMER;
extern uint8_t L;
extern uint8_t K;
extern uint8_t MAXFARBE;
extern Arr<char, 0, 36> FARBARRAY;
extern Arr<char, 0, 36> FARBARRAY2;  // second copy, same content
extern Arr<uint8_t, '0', 'z'> NRARRAY;
extern uint8_t PL_0, PL_1;
extern bool KENNEALLEFARBEN;
extern bool MERKE_WDHG;
// True while the computer's preparation works with a repetition setting of
// its own in X.wiederholung; the user's setting is then in MERKE_WDHG, and
// that is what a save in the meantime stores.
extern bool WDHG_DER_VORBEREITUNG;
// Sets WDHG_DER_VORBEREITUNG for the lifetime of the object: made right
// after MERKE_WDHG has taken the user's setting.
struct vorbereitung_wdhg {
  vorbereitung_wdhg() { WDHG_DER_VORBEREITUNG = true; }
  ~vorbereitung_wdhg() { WDHG_DER_VORBEREITUNG = false; }
  vorbereitung_wdhg(const vorbereitung_wdhg&) = delete;
  vorbereitung_wdhg& operator=(const vorbereitung_wdhg&) = delete;
};
extern farbfeld LOESUNGSFARBEN;
extern farbfeld GESPIELT;
extern bool LEERZEICHEN, FEHLZ_BENUTZT, ALLE_F_LOESCHEN;
extern bool KANN_RATEN, KANN_MOGELN;
extern int32_t MEMAVAIL;
extern int32_t ZEITLIMIT, ZEITLIMIT99, ZEITLIMIT_DIV_10;
extern int64_t OBERGRENZE;
extern bool SP_D;
extern char A;  // the last key read
extern bool WEITER, ZURUECK;
extern uint8_t WX, WY;
extern uint16_t WO;
extern uint8_t WXX, WYY;
extern bool WECHSEL0, WECHSEL1, WECHSEL2;
extern Arr<uint16_t, 1, 2> X1, X2, X3, X4;
// Per-game flags of the computer's play, reset by the driver.
extern bool AEQUI_KLASSE, STERN, F6_GEDR, ALLESTERNEDRUCKEN;
// A symbol known to be absent from the secret (0 = none yet); a re-drawn
// opening uses it for its filler position.
extern uint8_t FEHLZEICHEN;
extern int32_t UNTERBR;

// ---- Shell state ----------------------------------------------------------
extern bool SPRACHE_D;
extern char SPRACHTASTE;
extern bool LEER_WAHL;
extern bool FARBSCHIRM;
extern uint8_t NORMALATTR, HERVORATTR;
// The colour pair the conditions file keeps while the screen has no
// colours (FARBSCHIRM false) and shows the monochrome pair: the stored
// one, until the user picks another.
extern uint8_t DATEI_NORMALFARBE, DATEI_HERVORFARBE;
extern uint8_t SPEICHERWAHL;
extern uint16_t TON_HZ, TON_MS;
extern bool ABBRUCH, INIT_OK, NAMEN_UEBERSPRINGEN;
extern uint8_t MAX_VERSUCHE;
extern std::array<std::string, 2> CPU_ZEILE;  // [0] German, [1] English
extern std::string DATEINAME;
extern std::array<std::string, 4> JA_NEIN_TEXT;  // "Ja.  ", "Nein.", "Yes. ", "No.  "

// The version text: the build date, YYYY-MM-DD.
const char* VERSION();
// "Shell - 32-Bit - Version  " and the version text, as the banners show it.
std::string VERSIONSTEXT();

// Writes text at (col, row) in the standard attribute; the attribute in
// force stays.
void SCHREIBE_STANDARD(int col, int row, std::string_view text);
// A yes or no key folded: j, J, y, Y, z, Z give 'j'; n, N give 'n'; every
// other key stays as it is.
char JA_NEIN_TASTE(char key);

// ---- The symbol ring ------------------------------------------------------
// Ring index 0..35 of a symbol character 0..9, a..z.
int ringIndex(char s);
bool isSymbol(char s);  // 0..9 or a..z
uint8_t NRFUNKTION(char s);   // number 1..36 relative to X.erstes
char FARBFUNKTION(uint8_t n);  // '*' for 0, else the symbol of number n
// Rebuilds FARBARRAY, its copy and NRARRAY for the current X.erstes.
void FARBTABELLEN();

// X := the defaults, both names blank; OBERGRENZE := 2^63 - 1.
void INITIALISIERE();
// Repair of a conditions record: memory level, reserve, symbol range, code
// length and repetition (symbol tables rebuilt, MAXFARBE set). The time
// limit and the names are repaired later in start-up.
void REPARIERE();

}  // namespace qv
