// The shell's state: its settings, and the game on the board with the
// computer's side of it (a Codebreaker), whose fields and computations the
// shell's code reaches by their names (the engine's in
// shell/current_game.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/game_types.h"
#include "engine/random.h"
#include "engine/codebreaker.h"

namespace qv {

// ---- The shell's settings --------------------------------------------------
// What the conditions file, the menus and the command line set; kept for
// the rest of the run.
struct ShellSettings {
  bool SPRACHE_D = true;
  char SPRACHTASTE = 'd';
  bool LEER_WAHL = false;
  bool FARBSCHIRM = true;
  uint8_t NORMALATTR = 31, HERVORATTR = 30;
  // The colour pair the conditions file keeps while the screen has no
  // colours (FARBSCHIRM false) and shows the monochrome pair: the stored
  // one, until the user picks another.
  uint8_t DATEI_NORMALFARBE = 31, DATEI_HERVORFARBE = 30;
  uint8_t SPEICHERWAHL = 8;
  uint16_t TON_HZ = 440, TON_MS = 500;
  bool NAMEN_UEBERSPRINGEN = true;
  std::string DATEINAME = "BEDINGUN.DAT";
};

// ---- The game on the board ------------------------------------------------
// The computer's side of it, its random stream, the trial table and the
// fields of the board, and the per-game flags of the play.
struct BoardGame {
  RandomStream stream;
  Codebreaker game{stream};
  vfeld V30{};       // the last 30 trials
  int32_t NUMMER = 0;  // the trial under way
  uint8_t L = 0;     // from trial 31 on: the ring entry of the newest trial
  uint8_t K = 0;     // the table row of the trial under way
  uint8_t PL_0 = 0;  // min(code length, symbols)
  bool LEERZEICHEN = false;  // the vacant sign in the game under way
  // The time limit in ms, + 99, in hundredths (see setTimeLimit).
  int32_t ZEITLIMIT = 0, ZEITLIMIT99 = 0, ZEITLIMIT_DIV_10 = 0;
  bool SP_D = true;  // the game's language is German
  char A = 0;        // the last key read
  bool WEITER = false, ZURUECK = false;
  uint8_t WX = 0, WY = 0;    // the field the cursor goes back to
  uint8_t WXX = 0, WYY = 0;  // the yes/no field being edited on the conditions screen
  bool WECHSEL0 = false, WECHSEL1 = false, WECHSEL2 = false;
  // Columns of number, code, P and Z in each half.
  Arr<uint16_t, 1, 2> X1{{42, 62}}, X2{{48, 68}}, X3{{56, 76}}, X4{{58, 78}};
  // Per-game flags of the computer's play, reset by the driver.
  bool F6_GEDR = false, ALLESTERNEDRUCKEN = true;
  int32_t UNTERBR = 0;  // early decisions taken in the game (999: no more counted)
  bool ABBRUCH = false, INIT_OK = false;
  uint8_t MAX_VERSUCHE = 0;
  // True while the computer's preparation works with a repetition setting
  // of its own in X.wiederholung; the user's setting is then in MERKE_WDHG,
  // and that is what a save in the meantime stores.
  bool WDHG_DER_VORBEREITUNG = false;
  std::array<std::string, 2> CPU_ZEILE;  // [0] German, [1] English
  // For tests whose clock moves on with every look: a search waits after
  // every candidate for one look of the runner (shell/runner.h).
  bool IM_TAKT = false;
};

extern ShellSettings settings;
extern BoardGame board;

// ---- Their fields by their names ------------------------------------------
inline constinit bool& SPRACHE_D = settings.SPRACHE_D;
inline constinit char& SPRACHTASTE = settings.SPRACHTASTE;
inline constinit bool& LEER_WAHL = settings.LEER_WAHL;
inline constinit bool& FARBSCHIRM = settings.FARBSCHIRM;
inline constinit uint8_t& NORMALATTR = settings.NORMALATTR;
inline constinit uint8_t& HERVORATTR = settings.HERVORATTR;
inline constinit uint8_t& DATEI_NORMALFARBE = settings.DATEI_NORMALFARBE;
inline constinit uint8_t& DATEI_HERVORFARBE = settings.DATEI_HERVORFARBE;
inline constinit uint8_t& SPEICHERWAHL = settings.SPEICHERWAHL;
inline constinit uint16_t& TON_HZ = settings.TON_HZ;
inline constinit uint16_t& TON_MS = settings.TON_MS;
inline constinit bool& NAMEN_UEBERSPRINGEN = settings.NAMEN_UEBERSPRINGEN;
inline constinit std::string& DATEINAME = settings.DATEINAME;

inline constexpr Codebreaker& currentGame = board.game;
inline constinit vfeld& V30 = board.V30;
inline constinit int32_t& NUMMER = board.NUMMER;
inline constinit uint8_t& L = board.L;
inline constinit uint8_t& K = board.K;
inline constinit uint8_t& PL_0 = board.PL_0;
inline constinit bool& LEERZEICHEN = board.LEERZEICHEN;
inline constinit int32_t& ZEITLIMIT = board.ZEITLIMIT;
inline constinit int32_t& ZEITLIMIT99 = board.ZEITLIMIT99;
inline constinit int32_t& ZEITLIMIT_DIV_10 = board.ZEITLIMIT_DIV_10;
inline constinit bool& SP_D = board.SP_D;
inline constinit char& A = board.A;
inline constinit bool& WEITER = board.WEITER;
inline constinit bool& ZURUECK = board.ZURUECK;
inline constinit uint8_t& WX = board.WX;
inline constinit uint8_t& WY = board.WY;
inline constinit uint8_t& WXX = board.WXX;
inline constinit uint8_t& WYY = board.WYY;
inline constinit bool& WECHSEL0 = board.WECHSEL0;
inline constinit bool& WECHSEL1 = board.WECHSEL1;
inline constinit bool& WECHSEL2 = board.WECHSEL2;
inline constinit Arr<uint16_t, 1, 2>& X1 = board.X1;
inline constinit Arr<uint16_t, 1, 2>& X2 = board.X2;
inline constinit Arr<uint16_t, 1, 2>& X3 = board.X3;
inline constinit Arr<uint16_t, 1, 2>& X4 = board.X4;
inline constinit bool& F6_GEDR = board.F6_GEDR;
inline constinit bool& ALLESTERNEDRUCKEN = board.ALLESTERNEDRUCKEN;
inline constinit int32_t& UNTERBR = board.UNTERBR;
inline constinit bool& ABBRUCH = board.ABBRUCH;
inline constinit bool& INIT_OK = board.INIT_OK;
inline constinit uint8_t& MAX_VERSUCHE = board.MAX_VERSUCHE;
inline constinit bool& WDHG_DER_VORBEREITUNG = board.WDHG_DER_VORBEREITUNG;
inline constinit std::array<std::string, 2>& CPU_ZEILE = board.CPU_ZEILE;
inline constinit bool& IM_TAKT = board.IM_TAKT;

// "Ja.  ", "Nein.", "Yes. ", "No.  "
inline const std::array<std::string, 4> JA_NEIN_TEXT = {"Ja.  ", "Nein.", "Yes. ", "No.  "};

// Sets WDHG_DER_VORBEREITUNG for the lifetime of the object: made right
// after MERKE_WDHG has taken the user's setting.
struct vorbereitung_wdhg {
  vorbereitung_wdhg() { WDHG_DER_VORBEREITUNG = true; }
  ~vorbereitung_wdhg() { WDHG_DER_VORBEREITUNG = false; }
  vorbereitung_wdhg(const vorbereitung_wdhg&) = delete;
  vorbereitung_wdhg& operator=(const vorbereitung_wdhg&) = delete;
};

// The time limit of tens x 10 s (0: none) into X.zeitlimit and the three
// forms of ZEITLIMIT.
void setTimeLimit(uint8_t tens);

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

#include "shell/current_game.h"
