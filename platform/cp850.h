// Code page 850 is the character set inside the program: every screen
// cell holds one byte of it. Texts are written in UTF-8 in the source and
// turned into code page 850 at compile time with the _cp literal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// Unicode code point of each byte 0x80..0xFF of code page 850.
inline constexpr char32_t CP850_HIGH[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Code page 850 byte of a code point, or -1 when it has none.
constexpr int cp850FromUnicode(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  for (int i = 0; i < 128; ++i)
    if (CP850_HIGH[i] == c) return 0x80 + i;
  return -1;
}

namespace detail {
template <std::size_t N>
struct Utf8Text {
  char s[N]{};
  consteval Utf8Text(const char (&t)[N]) {
    for (std::size_t i = 0; i < N; ++i) s[i] = t[i];
  }
};

template <std::size_t N>
struct Cp850Text {
  char s[N]{};
  std::size_t len = 0;
};

template <std::size_t N>
consteval Cp850Text<N> toCp850(const Utf8Text<N>& in) {
  Cp850Text<N> out;
  std::size_t i = 0;
  while (i + 1 < N) {  // the last byte is the terminating zero
    unsigned char b = static_cast<unsigned char>(in.s[i]);
    char32_t c;
    int extra;
    if (b < 0x80) { c = b; extra = 0; }
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; extra = 1; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; extra = 2; }
    else { c = b & 0x07; extra = 3; }
    ++i;
    for (int k = 0; k < extra; ++k, ++i)
      c = (c << 6) | (static_cast<unsigned char>(in.s[i]) & 0x3F);
    int cp = cp850FromUnicode(c);
    if (cp < 0) throw "character without a code page 850 form";
    out.s[out.len++] = static_cast<char>(cp);
  }
  return out;
}

template <Utf8Text T>
inline constexpr auto CP850_OF = toCp850(T);
}  // namespace detail

// "Größe"_cp is the code page 850 form of the literal, made at compile time.
#if defined(__clang__) && __clang_major__ < 15
// Clang 14 crashes when it prints a call of a literal operator whose
// template takes one class (it does so in a note about the initializer of a
// variable, std::string s("…"_cp)). The form that takes the characters one
// by one, an extension of GCC and Clang, gives the same bytes.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
template <typename C, C... chars>
constexpr std::string_view operator""_cp() {
  constexpr detail::Utf8Text<sizeof...(chars) + 1> text({chars..., '\0'});
  return {detail::CP850_OF<text>.s, detail::CP850_OF<text>.len};
}
#pragma clang diagnostic pop
#else
template <detail::Utf8Text T>
constexpr std::string_view operator""_cp() {
  return {detail::CP850_OF<T>.s, detail::CP850_OF<T>.len};
}
#endif

// Runtime conversions, for tests and for text that does not come from a
// literal. Characters without a code page 850 form become '?'.
std::string utf8ToCp850(std::string_view utf8);
std::string cp850ToUtf8(std::string_view cp850);
void appendUtf8(std::string& out, unsigned char cp850);
void appendCodePointUtf8(std::string& out, char32_t c);  // below U+10000

// How a terminal of unknown encoding shows a code page 850 byte: with a
// character of the VT100 line-drawing set (written between ESC ( 0 and
// ESC ( B), or in ASCII by the byte's usual spelling (ä as "ae", é as "e").
// A spelling has one or two letters; where only one cell is free, its
// first letter stands alone.
struct AsciiForm {
  char lineDrawing;  // 0: none, use the spelling
  char spelling[3];
};
AsciiForm asciiForm(unsigned char cp850);

}  // namespace qv
