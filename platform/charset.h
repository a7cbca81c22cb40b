// The character set the terminal is written in. Inside the program every
// text is code page 850; only the bytes sent to the terminal differ.
#pragma once

#include <optional>
#include <string_view>

namespace qv {

enum class Charset {
  Utf8,   // UTF-8
  Vt100,  // ASCII with the line-drawing set of VT100-like terminals
  Cp850,  // code page 850 bytes as they are
};

// The set of a name as the user writes it, in any case: "utf8" or "utf-8",
// "vt100", "cp850", "ibm850" or "850".
std::optional<Charset> charsetNamed(std::string_view name);
// The set's own name: "utf8", "vt100" or "cp850".
const char* charsetName(Charset set);

// The set for the terminal: the one forced by name (the value of
// QUORVANDELMIST_CHARSET; null, empty or unknown forces nothing); else
// UTF-8 when the locale's codeset is UTF-8 (codeset may be null) or when
// the first of LC_ALL, LC_CTYPE, LANG that is set names UTF-8, even if
// that locale is not installed; else the VT100 form.
Charset chooseCharset(const char* forced, const char* lcAll, const char* lcCtype,
                      const char* lang, const char* codeset);

}  // namespace qv
