// The shell's settings and the game on the board, the version texts, the
// default conditions and their repair.
#include "shell/game_state.h"


#include "platform/console.h"

#ifndef QV_BUILD_DATE
#define QV_BUILD_DATE "2026-12-18"
#endif

namespace qv {

ShellSettings settings;
BoardGame board;

const char* VERSION() { return QV_BUILD_DATE; }
const char* releaseNumber() { return QV_RELEASE; }
std::string VERSIONSTEXT() { return std::string("Shell - 32-Bit - Version  ") + VERSION(); }

// Only the attribute is put back; the cursor stays where the writing left it, so callers position
// it again themselves.
void SCHREIBE_STANDARD(int col, int row, std::string_view text) {
  const uint8_t saved = TEXTATTR;
  TEXTATTR = NORMALATTR;
  GOTOXY(col, row);
  WRITE(text);
  TEXTATTR = saved;
}

void setTimeLimit(uint8_t tens) {
  X.zeitlimit = tens;
  ZEITLIMIT = tens * 1000;
  ZEITLIMIT99 = ZEITLIMIT + 99;
  ZEITLIMIT_DIV_10 = tens * 100;
}

void RANDSEED(uint64_t seed) { board.stream.seed(seed); }

void RANDOMIZE() { RANDSEED(clockSeed()); }

char JA_NEIN_TASTE(char key) {
  switch (key) {
    // 'z' counts as yes because German keyboards swap Y and Z.
    case 'j': case 'J': case 'y': case 'Y': case 'z': case 'Z':
      return 'j';
    case 'n': case 'N':
      return 'n';
    default:
      return key;
  }
}

void INITIALISIERE() {
  X = defaultConditions();
  OBERGRENZE = INT64_MAX;
}

namespace {
char folded(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

void REPARIERE() {
  if (X.speicherstufe == 0 || X.speicherstufe > 8) X.speicherstufe = 8;
  if (X.reserve == 0 || X.reserve > 15) X.reserve = 10;
  X.erstes = folded(X.erstes);
  if (!isSymbol(X.erstes)) X.erstes = 'a';
  X.letztes = folded(X.letztes);
  // Falling back to X.erstes makes both ends equal, which the check below widens to six symbols.
  if (!isSymbol(X.letztes)) X.letztes = X.erstes;
  if (X.laenge < 2 || X.laenge > 9) X.laenge = 4;
  if (X.erstes == X.letztes) {
    bool digit = X.erstes >= '0' && X.erstes <= '9';
    X.erstes = digit ? '0' : 'a';
    X.letztes = digit ? '5' : 'f';
  }
  FARBTABELLEN();
  MAXFARBE = NRFUNKTION(X.letztes);
  // A range 'a' to 'c' has three symbols, too few for a code of four without repetition.
  if (X.laenge > MAXFARBE) X.wiederholung = 1;
}

}  // namespace qv
