// Player names: normal form, swap, display on the conditions screen.
#include "shell/names.h"

#include <string_view>
#include <utility>

#include "platform/console.h"

namespace qv {

namespace {

bool capital(char c) { return c >= 'A' && c <= 'Z'; }
bool small(char c) { return c >= 'a' && c <= 'z'; }
bool separator(char c) { return c == ' ' || c == '-'; }

// Writes at (col, row) in the standard attribute.
void writeAt(int col, int row, std::string_view text) {
  const uint8_t saved = TEXTATTR;
  TEXTATTR = NORMALATTR;
  GOTOXY(col, row);
  WRITE(text);
  TEXTATTR = saved;
}

std::string_view nameText(const namensfeld& name) { return {&name[1], 31}; }

}  // namespace

void CLEAR_NAME(namensfeld& name) {
  name[0] = ' ';
  name[32] = ' ';
  // Only small letters, blank, hyphen and period remain.
  for (int i = 1; i <= 31; ++i) {
    char& c = name[i];
    if (capital(c)) c = static_cast<char>(c - 'A' + 'a');
    else if (c == ':') c = '.';
    else if (c == '_') c = '-';
    else if (!small(c) && c != ' ' && c != '-' && c != '.') c = ' ';
  }
  // Word starts become capitals, a one-letter word gets its period, and the
  // name ends at the first pair of separators.
  for (int i = 1; i <= 31; ++i) {
    const char prev = name[i - 1];
    char& cur = name[i];
    if (capital(prev) && separator(cur)) cur = '.';
    if (prev == '.' && cur != '-') cur = ' ';
    if (separator(prev) && small(cur)) cur = static_cast<char>(cur - 'a' + 'A');
    if (separator(prev) && (separator(cur) || cur == '.')) {
      for (int j = i - 1; j <= 31; ++j) name[j] = ' ';
      break;
    }
  }
  if (name[31] == '-') name[31] = ' ';
  if (separator(name[30])) {
    name[30] = ' ';
    name[31] = ' ';
  }
  name[0] = ' ';
  name[32] = ' ';
}

void NAMEOK(bool swap) {
  CLEAR_NAME(X.name1);
  CLEAR_NAME(X.name2);
  if (swap)
    for (int i = 1; i <= 31; ++i) std::swap(X.name1[i], X.name2[i]);
}

void SCHREIBE_NAME(bool first, bool second, bool swap) {
  NAMEOK(swap);
  if (first) writeAt(38, 23, nameText(X.name1));
  if (second) writeAt(38, 24, nameText(X.name2));
}

void SCHREIBE_PC(bool first, bool second) {
  const std::string_view text =
      SP_D ? "*** Der Computer ***           "_cp : "*** The computer ***           "_cp;
  if (first) writeAt(38, 23, text);
  if (second) writeAt(38, 24, text);
}

}  // namespace qv
