// The value types the engine and the shell share (the conditions record,
// codes, trials, symbol tables) and the game's state that the engine reads
// (the conditions X, the symbol ring, the per-game flags of the computer's
// play). Defined with the rest of the game state in shell/game_state.cpp.
#pragma once

#include <cstdint>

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

// ---- The symbol ring ------------------------------------------------------
// Ring index 0..35 of a symbol character 0..9, a..z.
int ringIndex(char s);
bool isSymbol(char s);  // 0..9 or a..z
uint8_t NRFUNKTION(char s);   // number 1..36 relative to X.erstes
char FARBFUNKTION(uint8_t n);  // '*' for 0, else the symbol of number n
// Rebuilds FARBARRAY, its copy and NRARRAY for the current X.erstes.
void FARBTABELLEN();

}  // namespace qv
