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
#include "engine/random.h"
#include "shell/current_game.h"

namespace qv {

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

// ---- Shell state ----------------------------------------------------------
extern vfeld V30;     // the last 30 trials
extern int32_t NUMMER;  // the trial under way
extern uint8_t L;     // from trial 31 on: the ring entry of the newest trial
extern uint8_t K;     // the table row of the trial under way
extern uint8_t PL_0;  // min(code length, symbols)
extern bool LEERZEICHEN;  // the vacant sign in the game under way
extern int32_t ZEITLIMIT, ZEITLIMIT99, ZEITLIMIT_DIV_10;  // the time limit in ms, + 99, in hundredths
// The time limit of tens x 10 s (0: none) into X.zeitlimit and the three
// forms above.
void setTimeLimit(uint8_t tens);
extern bool SP_D;     // the game's language is German
extern char A;        // the last key read
extern bool WEITER, ZURUECK;
extern uint8_t WX, WY;    // the field the cursor goes back to
extern uint8_t WXX, WYY;  // the yes/no field being edited on the conditions screen
extern bool WECHSEL0, WECHSEL1, WECHSEL2;
extern Arr<uint16_t, 1, 2> X1, X2, X3, X4;  // columns of number, code, P and Z in each half
// Per-game flags of the computer's play, reset by the driver.
extern bool F6_GEDR, ALLESTERNEDRUCKEN;
extern int32_t UNTERBR;  // early decisions taken in the game (999: no more counted)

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
// The release number of the program, as 1.0.0 (the project's version).
const char* releaseNumber();

// Writes text at (col, row) in the standard attribute; the attribute in
// force stays.
void SCHREIBE_STANDARD(int col, int row, std::string_view text);
// A yes or no key folded: j, J, y, Y, z, Z give 'j'; n, N give 'n'; every
// other key stays as it is.
char JA_NEIN_TASTE(char key);

// Seeds the game's random stream from the clock.
void RANDOMIZE();

// X := the defaults, both names blank; OBERGRENZE := 2^63 - 1.
void INITIALISIERE();
// Repair of a conditions record: memory level, reserve, symbol range, code
// length and repetition (symbol tables rebuilt, MAXFARBE set). The time
// limit and the names are repaired later in start-up.
void REPARIERE();

}  // namespace qv
