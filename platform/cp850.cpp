// Code page 850 to and from UTF-8.
#include "platform/cp850.h"

namespace qv {

void appendUtf8(std::string& out, unsigned char b) {
  // 0x84 (ä) reads entry 4, U+00E4, which goes out as the two bytes C3 A4.
  appendCodePointUtf8(out, b < 0x80 ? b : CP850_HIGH[b - 0x80]);
}

void appendCodePointUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Three bytes reach up to U+FFFF, enough for every entry of CP850_HIGH: U+2500 becomes E2 94
    // 80.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string cp850ToUtf8(std::string_view cp850) {
  std::string out;
  out.reserve(cp850.size() * 2);
  for (char ch : cp850) appendUtf8(out, static_cast<unsigned char>(ch));
  return out;
}

std::string utf8ToCp850(std::string_view in) {
  std::string out;
  std::size_t i = 0;
  while (i < in.size()) {
    unsigned char b = static_cast<unsigned char>(in[i]);
    char32_t c;
    int extra;
    // The leading bits of the first byte tell how many bytes follow, and its low bits start the
    // code point: E2 leaves 2 and asks for two more.
    if (b < 0x80) { c = b; extra = 0; }
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; extra = 1; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; extra = 2; }
    else { c = b & 0x07; extra = 3; }
    ++i;
    // The size check ends the loop when the text stops inside a character.
    for (int k = 0; k < extra && i < in.size(); ++k, ++i)
      c = (c << 6) | (static_cast<unsigned char>(in[i]) & 0x3F);
    int cp = cp850FromUnicode(c);
    // The -1 for no match must be tested before the cast, which would turn it into byte 0xFF.
    out += static_cast<char>(cp < 0 ? '?' : cp);
  }
  return out;
}

}  // namespace qv

namespace qv {

namespace {

// Bytes 0x80..0xFF in the order of CP850_HIGH.
constexpr AsciiForm HIGH_FORMS[128] = {
    {0, "C"},  {0, "ue"}, {0, "e"},  {0, "a"},  {0, "ae"}, {0, "a"},  {0, "a"},  {0, "c"},
    {0, "e"},  {0, "e"},  {0, "e"},  {0, "i"},  {0, "i"},  {0, "i"},  {0, "Ae"}, {0, "A"},
    {0, "E"},  {0, "ae"}, {0, "AE"}, {0, "o"},  {0, "oe"}, {0, "o"},  {0, "u"},  {0, "u"},
    {0, "y"},  {0, "Oe"}, {0, "Ue"}, {0, "o"},  {'}', "L"}, {0, "O"}, {0, "x"},  {0, "f"},
    {0, "a"},  {0, "i"},  {0, "o"},  {0, "u"},  {0, "n"},  {0, "N"},  {0, "a"},  {0, "o"},
    {0, "?"},  {0, "R"},  {0, "-"},  {0, "?"},  {0, "?"},  {0, "!"},  {0, "<"},  {0, ">"},
    {'a', "#"}, {'a', "#"}, {'a', "#"}, {'x', "|"}, {'u', "+"}, {0, "A"}, {0, "A"}, {0, "A"},
    {0, "c"},  {'u', "+"}, {'x', "|"}, {'k', "+"}, {'j', "+"}, {0, "c"},  {0, "Y"},  {'k', "+"},
    {'m', "+"}, {'v', "+"}, {'w', "+"}, {'t', "+"}, {'q', "-"}, {'n', "+"}, {0, "a"}, {0, "A"},
    {'m', "+"}, {'l', "+"}, {'v', "+"}, {'w', "+"}, {'t', "+"}, {'q', "="}, {'n', "+"}, {0, "?"},
    {0, "d"},  {0, "D"},  {0, "E"},  {0, "E"},  {0, "E"},  {0, "i"},  {0, "I"},  {0, "I"},
    {0, "I"},  {'j', "+"}, {'l', "+"}, {'a', "#"}, {'a', "#"}, {0, "|"}, {0, "I"}, {'a', "#"},
    {0, "O"},  {0, "ss"}, {0, "O"},  {0, "O"},  {0, "o"},  {0, "O"},  {0, "u"},  {0, "p"},
    {0, "P"},  {0, "U"},  {0, "U"},  {0, "U"},  {0, "y"},  {0, "Y"},  {0, "-"},  {0, "'"},
    {0, "-"},  {'g', "+"}, {0, "_"}, {0, "?"},  {0, "?"},  {0, "?"},  {0, "/"},  {0, ","},
    {'f', "o"}, {0, "\""}, {'~', "."}, {0, "1"}, {0, "3"}, {0, "2"},  {'~', "#"}, {0, " "},
};

// Bytes 0x00..0x1F as the PC screen shows them: arrows and a few signs,
// the rest as '?'; 0 is an empty cell.
constexpr AsciiForm CONTROL_FORMS[32] = {
    {0, " "}, {0, "?"}, {0, "?"}, {0, "?"}, {'`', "*"}, {0, "?"}, {0, "?"}, {'~', "*"},
    {0, "?"}, {0, "o"}, {0, "?"}, {0, "?"}, {0, "?"}, {0, "?"}, {0, "?"}, {0, "*"},
    {0, ">"}, {0, "<"}, {0, "|"}, {0, "!"}, {0, "?"}, {0, "?"}, {0, "-"}, {0, "|"},
    {0, "^"}, {0, "v"}, {0, ">"}, {0, "<"}, {0, "?"}, {0, "-"}, {0, "^"}, {0, "v"},
};

}  // namespace

AsciiForm asciiForm(unsigned char b) {
  // 0xC4 picks entry 68: line-drawing 'q', spelled '-'.
  if (b >= 0x80) return HIGH_FORMS[b - 0x80];
  if (b < 0x20) return CONTROL_FORMS[b];
  if (b == 0x7F) return {0, "?"};
  // An ASCII byte stands for itself, with zeros behind it to end the spelling.
  return {0, {static_cast<char>(b), 0, 0}};
}

}  // namespace qv
