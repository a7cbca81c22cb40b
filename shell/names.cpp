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

std::string_view nameText(const namensfeld& name) { return {&name[1], 31}; }

bool letter(char c) { return capital(c) || small(c); }
char toCapital(char c) { return small(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char toSmall(char c) { return capital(c) ? static_cast<char>(c - 'A' + 'a') : c; }

bool empty(const namensfeld& name) {
  for (int i = 1; i <= 31; ++i)
    if (name[i] != ' ') return false;
  return true;
}

// The name editor of one row: the field, its screen row, and the position
// being typed.
class NameEditor {
 public:
  NameEditor(namensfeld& name, int row) : name_(name), row_(row) {}

  void show() { SCHREIBE_STANDARD(38, row_, nameText(name_)); }

  void clear() {
    for (int p = 1; p <= 31; ++p) name_[p] = ' ';
    show();
  }

  // Typing from position i_. Returns the key that ended it: Enter, Esc or
  // Ctrl-C as typed, 8 for Backspace on the first position, 'x' when the
  // field ended it (full, or no room for another word).
  char type() {
    for (;;) {
      const char k = readKey();
      const char prev = name_[i_ - 1];
      if (k == KEY_ENTER || k == KEY_ESC || k == KEY_CTRL_C) {
        closeName(prev);
        return k;
      }
      if (k == KEY_BS) {
        if (i_ == 1) {
          clear();
          return KEY_BS;
        }
        eraseBack();
      } else if (separator(k)) {
        if (typeSeparator(k, prev)) return 'x';
      } else if (k == '.') {
        if (typePeriod(prev)) return 'x';
      } else if (letter(k)) {
        if (typeLetter(k, prev)) return 'x';
      }
    }
  }

  // Typing goes on at the end of the name shown.
  void continueAtTheEnd() {
    int last = 31;
    while (last >= 1 && name_[last] == ' ') --last;
    if (last == 31) {
      put(31, ' ');
      i_ = 31;
    } else if ((last == 29 || last == 30) && name_[last] == '.') {
      put(last, ' ');
      i_ = last;
    } else if (last >= 1 && name_[last] == '.') {
      i_ = last + 2;
    } else {
      i_ = last + 1;
    }
  }

  void restart() {
    clear();
    i_ = 1;
  }

 private:
  namensfeld& name_;
  int row_;
  int i_ = 1;

  void put(int p, char c) {
    name_[p] = c;
    SCHREIBE_STANDARD(37 + p, row_, std::string_view(&c, 1));
  }

  // The next key with the cursor on position i_; '_' counts as '-' and ':'
  // as '.', an extended key (its code included) is dropped.
  char readKey() {
    for (;;) {
      GOTOXY(37 + i_, row_);
      char k = READKEY();
      if (k == KEY_EXT) {
        READKEY();
        continue;
      }
      if (k == '_') k = '-';
      if (k == ':') k = '.';
      return k;
    }
  }

  // The name ends: a hyphen at its end goes, a last one-letter word gets
  // its period.
  void closeName(char prev) {
    if (prev == '-') {
      put(i_ - 1, ' ');
      --i_;
    } else if (i_ > 1) {
      abbreviate();
    }
  }

  // Backspace after the first position. A period goes with the blank after
  // it and the letter before it.
  void eraseBack() {
    const int back = (i_ >= 4 && name_[i_ - 2] == '.') ? 3 : 1;
    for (int b = 0; b < back; ++b) put(--i_, ' ');
  }

  // A blank or a hyphen; true when the field ends (no room for another
  // word).
  bool typeSeparator(char k, char prev) {
    const bool noRoom = i_ >= 30 || (i_ == 29 && capital(prev));
    if (noRoom || separator(prev)) {
      // Position 0 is no part of the name: nothing to replace there.
      if (separator(prev) && prev != k && i_ > 1) put(i_ - 1, k);
      if (noRoom && letter(prev)) {
        if (capital(prev)) put(i_++, '.');
        return true;
      }
    } else if (letter(prev) || prev == '.') {
      abbreviate();
      put(i_++, k);
    }
    return false;
  }

  // A period, with the blank after it; true when the field is full.
  bool typePeriod(char prev) {
    if (separator(prev)) return false;
    if (i_ == 31) {
      put(31, '.');
      return true;
    }
    put(i_, '.');
    put(i_ + 1, ' ');
    i_ += 2;
    return i_ - 1 >= 30;
  }

  // A letter: a capital at the start of a word, else a small one; true
  // when the field is full.
  bool typeLetter(char k, char prev) {
    put(i_, (separator(prev) || i_ == 1) ? toCapital(k) : toSmall(k));
    return ++i_ > 31;
  }

  // A word of one letter gets its period.
  void abbreviate() {
    const char prev = name_[i_ - 1];
    const char before = i_ >= 2 ? name_[i_ - 2] : ' ';
    if (letter(prev) && separator(before) && i_ <= 31) put(i_++, '.');
  }
};


// The name typed, then put in its normal form and shown. When the typing
// left the field the key LESE_NAMEN gives back: Backspace on the first
// position, 2 for Ctrl-C; else 0.
char type_name(NameEditor& editor, namensfeld& name) {
  const char end = editor.type();
  if (end == KEY_BS) return KEY_BS;
  if (end == KEY_CTRL_C) return 2;
  CLEAR_NAME(name);
  editor.show();
  return 0;
}

// The confirmation, on the "Ja."/"Yes" of the row: the next key that means
// something there, as JA_NEIN_TASTE reads it ('j', 'n', Enter, Backspace,
// Esc or Ctrl-C).
char read_confirmation(int row) {
  for (;;) {
    GOTOXY(76, row);
    char k = READKEY();
    if (k == KEY_EXT) {
      READKEY();
      continue;
    }
    const char c = JA_NEIN_TASTE(k);
    if (c == 'j' || c == 'n' || c == KEY_ENTER || c == KEY_BS || c == KEY_ESC || c == KEY_CTRL_C) return c;
  }
}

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
  if (first) SCHREIBE_STANDARD(38, 23, nameText(X.name1));
  if (second) SCHREIBE_STANDARD(38, 24, nameText(X.name2));
}

void SCHREIBE_PC(bool first, bool second) {
  const std::string_view text =
      SP_D ? "*** Der Computer ***           "_cp : "*** The computer ***           "_cp;
  if (first) SCHREIBE_STANDARD(38, 23, text);
  if (second) SCHREIBE_STANDARD(38, 24, text);
}


void LESE_NAMEN(uint8_t nr, namensfeld& name, char& key) {
  const int row = 22 + nr;
  SCHREIBE_NAME(nr == 1, nr == 2, false);
  key = ' ';
  CLEAR_NAME(name);
  NameEditor editor(name, row);
  editor.show();
  GOTOXY(38, row);

  bool typing = empty(name);
  for (;;) {
    if (typing) {
      if (const char left = type_name(editor, name)) {
        key = left;
        return;
      }
    }
    switch (read_confirmation(row)) {
      case 'j':
      case KEY_ENTER:
        key = 'j';
        return;
      case 'n':
        editor.restart();
        break;
      case KEY_BS:
        editor.continueAtTheEnd();
        break;
      case KEY_ESC:
        key = KEY_BS;
        return;
      case KEY_CTRL_C:
        key = KEY_ESC;
        return;
    }
    typing = true;
  }
}

}  // namespace qv
