#include "platform/cp850.h"

namespace qv {

void appendUtf8(std::string& out, unsigned char b) {
  appendCodePointUtf8(out, b < 0x80 ? b : CP850_HIGH[b - 0x80]);
}

void appendCodePointUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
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
    if (b < 0x80) { c = b; extra = 0; }
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; extra = 1; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; extra = 2; }
    else { c = b & 0x07; extra = 3; }
    ++i;
    for (int k = 0; k < extra && i < in.size(); ++k, ++i)
      c = (c << 6) | (static_cast<unsigned char>(in[i]) & 0x3F);
    int cp = cp850FromUnicode(c);
    out += static_cast<char>(cp < 0 ? '?' : cp);
  }
  return out;
}

}  // namespace qv
