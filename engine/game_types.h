// The value types the engine and the shell share (the conditions record,
// codes, trials, symbol tables) and the game's state that the engine reads
// (the conditions X, the symbol ring, the per-game flags of the computer's
// play), defined in engine/game_types.cpp.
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

// ---- The game as the engine reads it ------------------------------------
// Defined in engine/game_types.cpp; the shell sets them when a game starts.
extern bedingung X;       // the conditions in force
extern code LOESUNG;      // the secret, where the computer knows it
extern uint8_t MAXFARBE;  // symbols on the arc
extern Arr<char, 0, 36> FARBARRAY;        // symbol of each number, '*' for 0
extern Arr<uint8_t, '0', 'z'> NRARRAY;    // number of each symbol, 255 off the ring
extern bool KENNEALLEFARBEN;  // every symbol of the secret is known
extern bool MERKE_WDHG;       // the user's repetition setting while a preparation has its own
extern farbfeld LOESUNGSFARBEN;  // symbol counts of the secret
extern farbfeld GESPIELT;        // symbols played so far
extern bool FEHLZ_BENUTZT, ALLE_F_LOESCHEN;
extern bool KANN_RATEN, KANN_MOGELN;
extern int32_t MEMAVAIL;    // the memory budget in bytes
extern int64_t OBERGRENZE;  // the search's bound on the sum of squares
// Per-game flag of the computer's play: the opening phase (equivalence
// classes of codes) still runs.
extern bool AEQUI_KLASSE;
// A symbol known to be absent from the secret (0 = none yet); a re-drawn
// opening uses it for its filler position.
extern uint8_t FEHLZEICHEN;

// The engine's state at the start of a game under the conditions in X
// (MAXFARBE set, X.leerzeichen as the computer may use it): the vacant
// sign's flags, whether every symbol of the secret is known, the answer
// order, no symbol played yet, the opening phase, no absent symbol known,
// no candidate shown.
void startGame();

// ---- The symbol ring ------------------------------------------------------
// Ring index 0..35 of a symbol character 0..9, a..z.
int ringIndex(char s);
bool isSymbol(char s);  // 0..9 or a..z
uint8_t NRFUNKTION(char s);   // number 1..36 relative to X.erstes
char FARBFUNKTION(uint8_t n);  // '*' for 0, else the symbol of number n
// Rebuilds FARBARRAY and NRARRAY for the current X.erstes.
void FARBTABELLEN();

}  // namespace qv
