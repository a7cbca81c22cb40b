// The value types the engine and the shell share: the conditions record,
// codes, trials, symbol tables, the symbol ring.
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

// The program's default conditions: the arc 0..9, length 4, no
// repetitions, no vacant sign, the computer sets a fixed code, the largest
// memory level, reserve 10, a time limit of 10 s, no sound, the colours
// 31/30; both names blank.
bedingung defaultConditions();

// ---- The symbol ring ------------------------------------------------------
// Ring index 0..35 of a symbol character 0..9, a..z.
int ringIndex(char s);
bool isSymbol(char s);  // 0..9 or a..z

}  // namespace qv
