#include "platform/key_decoder.h"

#include <vector>

#include "platform/cp850.h"

namespace qv {

namespace {

// A key with its PC extended codes and the forms terminals send for it
// (the bytes after Esc). In a form, '_' stands for the xterm modifier
// parameter 1 + Shift + 2 * Alt + 4 * Ctrl; such a form is expanded into
// one sequence per combination of the three modifiers.
struct KeyDef {
  int plain, shift, ctrl, alt;
  const char* forms[7];
};

constexpr KeyDef KEYS[] = {
    {72, 72, 141, 152, {"[A", "OA", "[1;_A"}},                           // Up
    {80, 80, 145, 160, {"[B", "OB", "[1;_B"}},                           // Down
    {77, 77, 116, 157, {"[C", "OC", "[1;_C"}},                           // Right
    {75, 75, 115, 155, {"[D", "OD", "[1;_D"}},                           // Left
    {71, 71, 119, 151, {"[H", "OH", "[1~", "[7~", "[1;_H", "[1;_~"}},   // Home
    {79, 79, 117, 159, {"[F", "OF", "[4~", "[8~", "[1;_F", "[4;_~"}},   // End
    {76, 76, 143, KeyDecoder::OTHER_KEY, {"[E", "OE", "[1;_E"}},        // keypad 5
    {82, 82, 146, 162, {"[2~", "[2;_~"}},                                // Insert
    {83, 83, 147, 163, {"[3~", "[3;_~"}},                                // Del
    {73, 176, 132, 153, {"[5~", "[5;_~"}},                               // PgUp
    {81, 184, 118, 161, {"[6~", "[6;_~"}},                               // PgDn
    {59, 84, 94, 104, {"OP", "[11~", "[[A", "[1;_P", "O_P", "[11;_~"}},  // F1
    {60, 85, 95, 105, {"OQ", "[12~", "[[B", "[1;_Q", "O_Q", "[12;_~"}},  // F2
    {61, 86, 96, 106, {"OR", "[13~", "[[C", "[1;_R", "O_R", "[13;_~"}},  // F3
    {62, 87, 97, 107, {"OS", "[14~", "[[D", "[1;_S", "O_S", "[14;_~"}},  // F4
    {63, 88, 98, 108, {"[15~", "[[E", "[15;_~"}},                        // F5
    {64, 89, 99, 109, {"[17~", "[17;_~"}},                               // F6
    {65, 90, 100, 110, {"[18~", "[18;_~"}},                              // F7
    {66, 91, 101, 111, {"[19~", "[19;_~"}},                              // F8
    {67, 92, 102, 112, {"[20~", "[20;_~"}},                              // F9
    {68, 93, 103, 113, {"[21~", "[21;_~"}},                              // F10
    {133, 135, 137, 139, {"[23~", "[23;_~"}},                            // F11
    {134, 136, 138, 140, {"[24~", "[24;_~"}},                            // F12
    {15, 15, 15, 15, {"[Z"}},                                            // Shift-Tab
};

// The numeric keypad in application mode sends SS3 sequences for what are
// plain characters on the keyboard.
constexpr struct {
  const char* form;
  char ch;
} KEYPAD[] = {
    {"OM", '\r'}, {"Oj", '*'}, {"Ok", '+'}, {"Ol", ','}, {"Om", '-'}, {"On", '.'},
    {"Oo", '/'},  {"OX", '='}, {"Op", '0'}, {"Oq", '1'}, {"Or", '2'}, {"Os", '3'},
    {"Ot", '4'},  {"Ou", '5'}, {"Ov", '6'}, {"Ow", '7'}, {"Ox", '8'}, {"Oy", '9'},
};

int codeFor(const KeyDef& k, int param) {
  int mods = param - 1;
  if (mods & 2) return k.alt;
  if (mods & 4) return k.ctrl;
  if (mods & 1) return k.shift;
  return k.plain;
}

struct Entry {
  std::string seq;  // after Esc
  int code;
  bool extended;
};

const std::vector<Entry>& table() {
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> v;
    for (const KeyDef& k : KEYS) {
      for (const char* form : k.forms) {
        if (!form) break;
        std::string s(form);
        std::size_t p = s.find('_');
        if (p == std::string::npos) {
          v.push_back({s, k.plain, true});
          continue;
        }
        for (int param = 2; param <= 8; ++param) {
          s[p] = static_cast<char>('0' + param);
          v.push_back({s, codeFor(k, param), true});
        }
      }
    }
    for (const auto& kp : KEYPAD) v.push_back({kp.form, kp.ch, false});
    return v;
  }();
  return entries;
}

// Alt with a printable character: the PC code of the key by its place on
// the keyboard, unshifted and shifted.
int altCode(unsigned char c) {
  static constexpr const char* ROWS[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`",
                                         "\\zxcvbnm,./"};
  static constexpr const char* SHIFTED[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~",
                                            "|ZXCVBNM<>?"};
  static constexpr int FIRST[] = {120, 16, 30, 43};
  for (int r = 0; r < 4; ++r) {
    for (int i = 0; ROWS[r][i]; ++i)
      if (ROWS[r][i] == c || SHIFTED[r][i] == c) return FIRST[r] + i;
  }
  return KeyDecoder::OTHER_KEY;
}

constexpr int ALT_BRACKET = 26;  // Alt-[
constexpr int ALT_O = 24;        // Alt-O
constexpr std::size_t MAX_SEQUENCE = 32;

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

KeyDecoder::Result KeyDecoder::matchEscape(std::string_view b) const {
  Result r;
  if (b.size() < 2) {
    r.match = Match::Partial;
    return r;
  }
  std::string_view rest = b.substr(1);
  bool partial = false;
  for (const Entry& e : table()) {
    if (startsWith(rest, e.seq)) {
      r.match = Match::Complete;
      r.length = 1 + e.seq.size();
      r.code = e.code;
      r.extended = e.extended;
      return r;
    }
    if (startsWith(e.seq, rest)) partial = true;
  }
  if (partial) {
    r.match = Match::Partial;
    return r;
  }

  unsigned char c = static_cast<unsigned char>(b[1]);
  if (c == '[' || c == 'O') {
    // Any other control sequence is read whole: parameters, intermediates
    // and the final byte (SS3 takes digits and ';' only).
    // A sequence longer than MAX_SEQUENCE is cut there.
    const std::size_t end = b.size() < MAX_SEQUENCE ? b.size() : MAX_SEQUENCE;
    std::size_t i = 2;
    if (c == '[') {
      while (i < end && b[i] >= 0x30 && b[i] <= 0x3F) ++i;
      while (i < end && b[i] >= 0x20 && b[i] <= 0x2F) ++i;
    } else {
      while (i < end && ((b[i] >= '0' && b[i] <= '9') || b[i] == ';')) ++i;
    }
    r.match = Match::Complete;
    r.code = OTHER_KEY;
    if (i == MAX_SEQUENCE) {
      r.length = i;
    } else if (i == b.size()) {
      r.match = Match::Partial;
    } else if (b[i] >= 0x40 && b[i] <= 0x7E) {
      r.length = i + 1;
    } else {
      // Broken off by a byte that cannot be part of it: what was read is
      // one unknown key, the byte counts on its own.
      r.length = i;
      if (i == 2) r.code = c == '[' ? ALT_BRACKET : ALT_O;
    }
    return r;
  }
  if (c >= 0x20 && c < 0x7F) {
    r.match = Match::Complete;
    r.length = 2;
    r.code = altCode(c);
    return r;
  }
  if (c == erase_ || c == 8 || c == '\r' || c == '\t') {
    r.match = Match::Complete;
    r.length = 2;
    r.code = c == '\r' ? 28 : c == '\t' ? 165 : 14;  // Alt-Enter, Alt-Tab, Alt-Backspace
    return r;
  }
  r.match = Match::No;  // Esc, then a key of its own (Esc Esc, Esc Ctrl-C ...)
  return r;
}

void KeyDecoder::emitPlain(unsigned char b) {
  if (b == 0) {
    emitExt(3);  // Ctrl-@ is an extended key on the PC keyboard too
  } else if (b == erase_ || b == 8) {
    keys_.push_back(8);
  } else {
    keys_.push_back(b);
  }
}

void KeyDecoder::emitExt(int code) {
  keys_.push_back(0);
  keys_.push_back(static_cast<unsigned char>(code));
}

std::size_t KeyDecoder::process(bool timedOut) {
  std::size_t i = 0;
  const std::size_t n = held_.size();
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(held_[i]);
    std::string_view rest(held_.data() + i, n - i);
    if (b == 27) {
      Result r = matchEscape(rest);
      if (r.match == Match::Partial) {
        if (!timedOut) break;
        if (rest.size() == 1) keys_.push_back(27);
        else if (rest == "\x1b[") emitExt(ALT_BRACKET);
        else if (rest == "\x1bO") emitExt(ALT_O);
        else emitExt(OTHER_KEY);
        i = n;
        break;
      }
      if (r.match == Match::No) {
        keys_.push_back(27);
        ++i;
        continue;
      }
      if (r.extended) emitExt(r.code);
      else emitPlain(static_cast<unsigned char>(r.code));
      i += r.length;
      continue;
    }
    if (utf8_ && b >= 0x80) {
      std::size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      if (b < 0xC2 || b > 0xF4) {  // not the start of a character
        emitExt(OTHER_KEY);
        ++i;
        continue;
      }
      std::size_t k = 1;
      bool broken = false;
      for (; k < need && i + k < n; ++k) {
        if ((static_cast<unsigned char>(held_[i + k]) & 0xC0) != 0x80) {
          broken = true;
          break;
        }
      }
      if (broken) {
        emitExt(OTHER_KEY);
        i += k;
        continue;
      }
      if (k < need) {
        if (!timedOut) break;
        emitExt(OTHER_KEY);
        i = n;
        break;
      }
      char32_t c = b & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
      for (std::size_t j = 1; j < need; ++j)
        c = (c << 6) | (static_cast<unsigned char>(held_[i + j]) & 0x3F);
      int cp = cp850FromUnicode(c);
      if (cp < 0x80) emitExt(OTHER_KEY);  // no code page 850 form (or an overlong form)
      else keys_.push_back(static_cast<unsigned char>(cp));
      i += need;
      continue;
    }
    emitPlain(b);
    ++i;
  }
  held_.erase(0, i);
  return i;
}

void KeyDecoder::feed(std::string_view bytes, uint64_t nowMs) {
  held_.append(bytes);
  process(false);
  // What is held ends with the bytes just read: the wait for the rest of
  // the sequence starts again.
  if (!held_.empty()) heldSince_ = nowMs;
}

void KeyDecoder::tick(uint64_t nowMs) {
  if (!held_.empty() && nowMs - heldSince_ >= ESC_TIMEOUT_MS) process(true);
}

int KeyDecoder::msUntilTimeout(uint64_t nowMs) const {
  if (held_.empty()) return -1;
  uint64_t waited = nowMs - heldSince_;
  return waited >= ESC_TIMEOUT_MS ? 0 : static_cast<int>(ESC_TIMEOUT_MS - waited);
}

int KeyDecoder::take() {
  if (keys_.empty()) return -1;
  int k = keys_.front();
  keys_.pop_front();
  return k;
}

void KeyDecoder::clear() {
  held_.clear();
  keys_.clear();
}

}  // namespace qv
