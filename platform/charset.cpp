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
  const std::string s(name);
  if (strcasecmp(s.c_str(), "utf8") == 0) return Charset::Utf8;
  if (strcasecmp(s.c_str(), "vt100") == 0) return Charset::Vt100;
  if (strcasecmp(s.c_str(), "cp850") == 0) return Charset::Cp850;
  return std::nullopt;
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
