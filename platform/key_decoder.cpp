#include "platform/key_decoder.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "platform/cp850.h"

namespace qv {

namespace {

// The xterm modifier parameter: 1 + Shift + 2 * Alt + 4 * Ctrl.
constexpr int PLAIN = 1, SHIFT = 2, CTRL = 5, CTRL_SHIFT = 6;

// One form a terminal sends for a key (the bytes after Esc) and the
// modifiers it stands for. In a form, '_' stands for the modifier
// parameter; such a form is expanded into one sequence per combination of
// the three modifiers.
struct Form {
  const char* seq = nullptr;
  int param = PLAIN;
};

// A key with its PC extended codes and its forms. A form Esc [ n ~ comes
// with rxvt's modified forms Esc [ n ^ (Ctrl), Esc [ n $ (Shift) and
// Esc [ n @ (Ctrl-Shift).
struct KeyDef {
  int plain, shift, ctrl, alt;
  Form forms[8];
};

constexpr KeyDef KEYS[] = {
    {72, 72, 141, 152, {{"[A"}, {"OA"}, {"[1;_A"}, {"Oa", CTRL}, {"[a", SHIFT}}},  // Up
    {80, 80, 145, 160, {{"[B"}, {"OB"}, {"[1;_B"}, {"Ob", CTRL}, {"[b", SHIFT}}},  // Down
    {77, 77, 116, 157, {{"[C"}, {"OC"}, {"[1;_C"}, {"Oc", CTRL}, {"[c", SHIFT}}},  // Right
    {75, 75, 115, 155, {{"[D"}, {"OD"}, {"[1;_D"}, {"Od", CTRL}, {"[d", SHIFT}}},  // Left
    {71, 71, 119, 151, {{"[H"}, {"OH"}, {"[1~"}, {"[7~"}, {"[1;_H"}, {"[1;_~"}}},  // Home
    {79, 79, 117, 159, {{"[F"}, {"OF"}, {"[4~"}, {"[8~"}, {"[1;_F"}, {"[4;_~"}}},  // End
    {76, 76, 143, KeyDecoder::OTHER_KEY, {{"[E"}, {"OE"}, {"[1;_E"}}},            // keypad 5
    {82, 82, 146, 162, {{"[2~"}, {"[2;_~"}}},                                       // Insert
    {83, 83, 147, 163, {{"[3~"}, {"[3;_~"}}},                                       // Del
    {73, 176, 132, 153, {{"[5~"}, {"[5;_~"}}},                                      // PgUp
    {81, 184, 118, 161, {{"[6~"}, {"[6;_~"}}},                                      // PgDn
    {59, 84, 94, 104, {{"OP"}, {"[11~"}, {"[[A"}, {"[1;_P"}, {"O_P"}, {"[11;_~"}}},  // F1
    {60, 85, 95, 105, {{"OQ"}, {"[12~"}, {"[[B"}, {"[1;_Q"}, {"O_Q"}, {"[12;_~"}}},  // F2
    {61, 86, 96, 106, {{"OR"}, {"[13~"}, {"[[C"}, {"[1;_R"}, {"O_R"}, {"[13;_~"}}},  // F3
    {62, 87, 97, 107, {{"OS"}, {"[14~"}, {"[[D"}, {"[1;_S"}, {"O_S"}, {"[14;_~"}}},  // F4
    {63, 88, 98, 108, {{"[15~"}, {"[[E"}, {"[15;_~"}}},                              // F5
    {64, 89, 99, 109, {{"[17~"}, {"[17;_~"}}},                                       // F6
    {65, 90, 100, 110, {{"[18~"}, {"[18;_~"}}},                                      // F7
    {66, 91, 101, 111, {{"[19~"}, {"[19;_~"}}},                                      // F8
    {67, 92, 102, 112, {{"[20~"}, {"[20;_~"}}},                                      // F9
    {68, 93, 103, 113, {{"[21~"}, {"[21;_~"}}},                                      // F10
    {133, 135, 137, 139, {{"[23~"}, {"[23;_~"}}},                                    // F11
    {134, 136, 138, 140, {{"[24~"}, {"[24;_~"}}},                                    // F12
    // rxvt and the text console send Shift-F3 .. Shift-F10 as the function
    // keys 13 .. 20 of the old terminals.
    {86, 86, 96, 106, {{"[25~"}}},    // Shift-F3
    {87, 87, 97, 107, {{"[26~"}}},    // Shift-F4
    {88, 88, 98, 108, {{"[28~"}}},    // Shift-F5
    {89, 89, 99, 109, {{"[29~"}}},    // Shift-F6
    {90, 90, 100, 110, {{"[31~"}}},   // Shift-F7
    {91, 91, 101, 111, {{"[32~"}}},   // Shift-F8
    {92, 92, 102, 112, {{"[33~"}}},   // Shift-F9
    {93, 93, 103, 113, {{"[34~"}}},   // Shift-F10
    {15, 15, 15, 15, {{"[Z"}}},       // Shift-Tab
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
  int code;      // extended code, or the plain byte when !extended
  int alt;       // extended code with Alt besides
  bool extended;
};

// Sequences (after Esc) and their keys.
const std::map<std::string, Entry, std::less<>>& table() {
  static const std::map<std::string, Entry, std::less<>> entries = [] {
    std::map<std::string, Entry, std::less<>> m;
    for (const KeyDef& k : KEYS) {
      for (const Form& form : k.forms) {
        if (!form.seq) break;
        std::string s(form.seq);
        std::size_t p = s.find('_');
        if (p != std::string::npos) {
          for (int param = 2; param <= 8; ++param) {
            s[p] = static_cast<char>('0' + param);
            m.emplace(s, Entry{codeFor(k, param), k.alt, true});
          }
          continue;
        }
        m.emplace(s, Entry{codeFor(k, form.param), k.alt, true});
        if (s.size() > 2 && s[0] == '[' && s.back() == '~') {
          for (auto [last, param] : {std::pair{'^', CTRL}, {'$', SHIFT}, {'@', CTRL_SHIFT}}) {
            s.back() = last;
            m.emplace(s, Entry{codeFor(k, param), k.alt, true});
          }
        }
      }
    }
    for (const auto& kp : KEYPAD) m.emplace(kp.form, Entry{kp.ch, 0, false});
    return m;
  }();
  return entries;
}

const Entry* find(std::string_view seq) {
  auto it = table().find(seq);
  return it == table().end() ? nullptr : &it->second;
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

bool isFinal(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

// The introducers of the control strings a terminal sends as replies:
// OSC (Esc ]), DCS (Esc P), APC (Esc _) and PM (Esc ^).
bool isStringIntroducer(unsigned char c) { return c == ']' || c == 'P' || c == '_' || c == '^'; }

// An X10 mouse report: Esc [ M and three bytes of any value.
constexpr std::size_t MOUSE_REPORT_LENGTH = 6;
bool isMouseReport(std::string_view b) { return b.size() > 2 && b[1] == '[' && b[2] == 'M'; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The control sequence (Esc [) or SS3 sequence (Esc O) at the start of b,
// by its structure: parameter and intermediate bytes (SS3: digits and ';'),
// then a final byte. A byte that cannot be part of it breaks it off: what
// was read is one key, the byte counts on its own.
KeyDecoder::Result scanSequence(std::string_view b) {
  KeyDecoder::Result r;
  if (isMouseReport(b)) {
    if (b.size() < MOUSE_REPORT_LENGTH) {
      r.match = KeyDecoder::Match::Partial;
      return r;
    }
    r.match = KeyDecoder::Match::Complete;
    r.length = MOUSE_REPORT_LENGTH;
    r.silent = true;
    return r;
  }
  const bool csi = b[1] == '[';
  const bool console = csi && b.size() > 2 && b[2] == '[';  // Esc [ [ and one letter
  bool digits = true;  // only digits so far: rxvt's $ ends the sequence
  std::size_t i = console ? 3 : 2;
  if (!console) {
    for (; i < b.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(b[i]);
      if (csi && c == '$' && digits && i > 2) break;
      if (csi ? c < 0x20 || c > 0x3F : !isDigit(c) && c != ';') break;
      digits = digits && isDigit(c);
    }
  }
  if (i == b.size()) {
    r.match = KeyDecoder::Match::Partial;
    return r;
  }
  r.match = KeyDecoder::Match::Complete;
  const unsigned char c = static_cast<unsigned char>(b[i]);
  if (isFinal(c) || (csi && !console && c == '$')) {
    r.length = i + 1;
    const Entry* e = find(b.substr(1, i));
    r.code = e ? e->code : KeyDecoder::OTHER_KEY;
    r.extended = !e || e->extended;
  } else {
    r.length = i;
    r.code = i > 2 ? KeyDecoder::OTHER_KEY : csi ? ALT_BRACKET : ALT_O;
  }
  return r;
}

// The control string at the start of b (Esc and its introducer), up to
// BEL or ST (Esc \, or its 8-bit form: the byte 0x9C, in UTF-8 C2 9C).
// It is no key: the whole string gives nothing. A control byte (and Esc
// before anything but \) breaks it off: what was read goes, the byte
// counts on its own. Broken off right after the introducer, the two bytes
// were Alt with that key.
KeyDecoder::Result scanString(std::string_view b, bool utf8, int altOfIntroducer) {
  KeyDecoder::Result r;
  r.match = KeyDecoder::Match::Complete;
  r.silent = true;
  for (std::size_t i = 2; i < b.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(b[i]);
    std::size_t end = 0;  // the length with the terminator, 0 none yet
    if (c == 0x07) {
      end = i + 1;
    } else if (!utf8 && c == 0x9C) {
      end = i + 1;
    } else if (c == 0x1B || (utf8 && c == 0xC2)) {
      if (i + 1 == b.size()) break;  // the terminator may follow
      const unsigned char next = static_cast<unsigned char>(b[i + 1]);
      if (c == 0x1B ? next == '\\' : next == 0x9C) end = i + 2;
      else if (c == 0xC2) continue;  // a character of the string
    } else if (c >= 0x20 && c != 0x7F) {
      continue;
    }
    if (end != 0) {
      r.length = end;
    } else if (i == 2) {  // broken off at once
      r.length = 2;
      r.code = altOfIntroducer;
      r.silent = false;
    } else {
      r.length = i;
    }
    return r;
  }
  r = KeyDecoder::Result{};
  r.match = KeyDecoder::Match::Partial;
  return r;
}

}  // namespace

void KeyDecoder::setEscTimeout(int ms) {
  escTimeout_ = std::clamp(ms, MIN_ESC_TIMEOUT_MS, MAX_ESC_TIMEOUT_MS);
}

int KeyDecoder::escDelayFromEnv(const char* value) {
  if (!value) return DEFAULT_ESC_TIMEOUT_MS;
  const std::string_view s(value);
  unsigned long ms = 0;
  auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), ms);
  if (s.empty() || end != s.data() + s.size()) return DEFAULT_ESC_TIMEOUT_MS;  // not a number
  if (err == std::errc::result_out_of_range || ms > static_cast<unsigned long>(MAX_ESC_TIMEOUT_MS))
    return MAX_ESC_TIMEOUT_MS;
  return std::max(static_cast<int>(ms), MIN_ESC_TIMEOUT_MS);
}

int KeyDecoder::altKey(unsigned char c) const {
  if (c >= 0x20 && c < 0x7F) return altCode(c);
  if (c == erase_ || c == 8) return 14;  // Alt-Backspace
  if (c == '\r') return 28;              // Alt-Enter
  if (c == '\t') return 165;             // Alt-Tab
  return -1;
}

KeyDecoder::Result KeyDecoder::matchEscape(std::string_view b) const {
  Result r;
  if (b.size() < 2) {
    r.match = Match::Partial;
    return r;
  }
  const unsigned char c = static_cast<unsigned char>(b[1]);
  if (c == 27) {
    // Esc before a sequence is Alt with its key; before anything else the
    // first Esc is a key of its own.
    if (b.size() == 2) {
      r.match = Match::Partial;
      return r;
    }
    if (b[2] != '[' && b[2] != 'O') return r;
    Result inner = scanSequence(b.substr(1));
    if (inner.match != Match::Complete) return inner;
    r.match = Match::Complete;
    r.length = inner.length + 1;
    r.silent = inner.silent;
    const Entry* e = find(b.substr(2, inner.length - 1));
    r.code = !e ? inner.code : e->extended ? e->alt : altKey(static_cast<unsigned char>(e->code));
    return r;
  }
  if (c == '[' || c == 'O') return scanSequence(b);
  if (isStringIntroducer(c)) return scanString(b, utf8_, altKey(c));
  int alt = altKey(c);
  if (alt >= 0) {
    r.match = Match::Complete;
    r.length = 2;
    r.code = alt;
  }
  return r;  // else Esc, then a key of its own (Esc Ctrl-C ...)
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

namespace {

// Where the continuation bytes of a UTF-8 character that needs `need`
// bytes end in b: at the first byte that does not continue it, else at
// the character's end or at the end of b, whichever comes first.
std::size_t continuationEnd(std::string_view b, std::size_t need) {
  std::size_t k = 1;
  while (k < need && k < b.size() && (static_cast<unsigned char>(b[k]) & 0xC0) == 0x80) ++k;
  return k;
}

}  // namespace

void KeyDecoder::process(bool timedOut) {
  std::size_t i = 0;
  const std::size_t n = held_.size();
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(held_[i]);
    std::string_view rest(held_.data() + i, n - i);
    if (b == 27) {
      Result r = matchEscape(rest);
      if (r.match == Match::Partial) {
        if (!timedOut) break;
        // Nothing more came. A lone Esc (and the first of two) is the key
        // 27; Esc [ or Esc O alone is Alt with its letter (Alt besides
        // changes nothing); anything longer is one unknown key.
        if (rest == "\x1b" || rest == "\x1b\x1b") {
          keys_.push_back(27);
          ++i;
          continue;
        }
        std::string_view unit = rest[1] == 27 ? rest.substr(1) : rest;
        const unsigned char kind = static_cast<unsigned char>(unit[1]);
        if (isStringIntroducer(kind)) {
          if (unit.size() == 2) emitExt(altKey(kind));  // else a reply broken off: nothing
        } else if (!isMouseReport(unit)) {
          emitExt(unit == "\x1b[" ? ALT_BRACKET : unit == "\x1bO" ? ALT_O : OTHER_KEY);
        }
        i = n;
        break;
      }
      i += takeEscape(r);
      continue;
    }
    if (utf8_ && b >= 0x80) {
      std::size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      if (b < 0xC2 || b > 0xF4) {  // not the start of a character
        emitExt(OTHER_KEY);
        ++i;
        continue;
      }
      const std::size_t k = continuationEnd(rest, need);
      if (k < need && k < rest.size()) {  // a byte that does not continue it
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
      emitCharacter(rest.substr(0, need));
      i += need;
      continue;
    }
    emitPlain(b);
    ++i;
  }
  held_.erase(0, i);
  if (held_.size() > MAX_HELD) trimHeld();
}

std::size_t KeyDecoder::takeEscape(const Result& r) {
  if (r.match == Match::No) {
    keys_.push_back(27);
    return 1;
  }
  if (r.silent) {
  } else if (r.extended) {
    emitExt(r.code);
  } else {
    emitPlain(static_cast<unsigned char>(r.code));
  }
  return r.length;
}

void KeyDecoder::emitCharacter(std::string_view bytes) {
  const std::size_t need = bytes.size();
  char32_t c = static_cast<unsigned char>(bytes[0]) & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
  for (std::size_t j = 1; j < need; ++j) c = (c << 6) | (static_cast<unsigned char>(bytes[j]) & 0x3F);
  int cp = cp850FromUnicode(c);
  if (cp < 0x80) emitExt(OTHER_KEY);  // no code page 850 form (or an overlong form)
  else keys_.push_back(static_cast<unsigned char>(cp));
}

void KeyDecoder::trimHeld() {
  if (isStringIntroducer(static_cast<unsigned char>(held_[1]))) {
    // A string without end: keep its kind, one byte of text and a last
    // byte that may begin its terminator; the rest is dropped as it
    // comes, up to the terminator.
    const char last = held_.back();
    held_.resize(2);
    held_ += 'x';
    if (last == '\x1b' || (utf8_ && static_cast<unsigned char>(last) == 0xC2)) held_ += last;
  } else {
    // A sequence without end: keep its kind (Esc [ or Esc O, after Esc
    // or not) and a parameter byte, which no key of the table has
    // there; the rest is dropped as it comes, up to the final byte.
    held_.resize(held_[1] == 27 ? 3 : 2);
    held_ += ';';
  }
}

int KeyDecoder::timeout() const {
  if (held_ == "\x1b" || held_ == "\x1b\x1b") return escTimeout_;
  return std::max(escTimeout_, SEQUENCE_TIMEOUT_MS);
}

void KeyDecoder::feed(std::string_view bytes, uint64_t nowMs) {
  tick(nowMs);
  if (bytes.empty()) return;
  held_.append(bytes);
  process(false);
  // What is held ends with the bytes just read: the wait for the rest of
  // the sequence starts again.
  if (!held_.empty()) heldSince_ = nowMs;
}

void KeyDecoder::tick(uint64_t nowMs) {
  if (!held_.empty() && nowMs >= heldSince_ + timeout()) process(true);
}

int KeyDecoder::msUntilTimeout(uint64_t nowMs) const {
  if (held_.empty()) return -1;
  uint64_t due = heldSince_ + timeout();
  return nowMs >= due ? 0 : static_cast<int>(due - nowMs);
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
