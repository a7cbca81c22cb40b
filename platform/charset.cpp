// The terminal's character sets by name, and the one the locale names.
#include "platform/charset.h"

#include <strings.h>

#include <string>

namespace qv {

namespace {

bool namesUtf8(std::string_view codeset) {
  std::string s(codeset);
  return strcasecmp(s.c_str(), "UTF-8") == 0 || strcasecmp(s.c_str(), "UTF8") == 0;
}

// "de_DE.UTF-8@euro": the codeset is the part between the dot and the
// modifier; a name without a dot may be a codeset of its own.
bool localeNamesUtf8(std::string_view name) {
  name = name.substr(0, name.find('@'));
  std::size_t dot = name.find('.');
  return namesUtf8(dot == std::string_view::npos ? name : name.substr(dot + 1));
}

bool set(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::optional<Charset> charsetNamed(std::string_view name) {
  struct Spelling {
    const char* name;
    Charset set;
  };
  static constexpr Spelling spellings[] = {
      {"utf8", Charset::Utf8},   {"utf-8", Charset::Utf8},   {"vt100", Charset::Vt100},
      {"cp850", Charset::Cp850}, {"ibm850", Charset::Cp850}, {"850", Charset::Cp850},
  };
  const std::string s(name);
  for (const Spelling& sp : spellings)
    if (strcasecmp(s.c_str(), sp.name) == 0) return sp.set;
  return std::nullopt;
}

const char* charsetName(Charset set) {
  switch (set) {
    case Charset::Utf8: return "utf8";
    case Charset::Vt100: return "vt100";
    case Charset::Cp850: return "cp850";
  }
  return "";
}

Charset chooseCharset(const char* forced, const char* lcAll, const char* lcCtype,
                      const char* lang, const char* codeset) {
  if (set(forced)) {
    if (std::optional<Charset> named = charsetNamed(forced)) return *named;
  }
  if (codeset != nullptr && namesUtf8(codeset)) return Charset::Utf8;
  for (const char* name : {lcAll, lcCtype, lang}) {
    if (set(name)) return localeNamesUtf8(name) ? Charset::Utf8 : Charset::Vt100;
  }
  return Charset::Vt100;
}

}  // namespace qv
