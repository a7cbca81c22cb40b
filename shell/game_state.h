// The shared game state: the shell's state, the ring of 36 symbols, and
// (from engine/game_types.h) the conditions record and its global instance
// X, codes, trials, and the module-level variables through which the shell
// hands a game to the engine.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/game_types.h"

namespace qv {

// ---- Shell state ----------------------------------------------------------
extern bool SPRACHE_D;
extern char SPRACHTASTE;
extern bool LEER_WAHL;
extern bool FARBSCHIRM;
extern uint8_t NORMALATTR, HERVORATTR;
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

// X := the defaults, both names blank; OBERGRENZE := 2^63 - 1.
void INITIALISIERE();
// Repair of a conditions record: memory level, reserve, symbol range, code
// length and repetition (symbol tables rebuilt, MAXFARBE set). The time
// limit and the names are repaired later in start-up.
void REPARIERE();

}  // namespace qv
