// The command line's options and their texts.
#include "shell/options.h"

#include <cstdlib>

#include "platform/charset.h"
#include "shell/game_state.h"
#include "shell/main_program.h"

namespace qv {

namespace {

// A text of the command line or the environment as an error shows it:
// control characters and bytes outside well-formed UTF-8 as "?".
std::string gezeigt(const std::string& text) { return ANZEIGBARER_PFAD(text); }

Auftrag fehler(std::string text) {
  Auftrag a;
  a.art = Auftrag::FEHLER;
  a.fehler = std::move(text);
  return a;
}

const char* const HILFE =
    "Usage: quorvandelmist [--charset=utf8|vt100|cp850]\n"
    "       quorvandelmist --help | --version\n"
    "A full-screen code-breaking game for a terminal of 80 x 25 or more.\n"
    "\n"
    "  --charset=NAME  output characters: utf8, vt100 (line drawing and ASCII),\n"
    "                  or cp850 (code page 850 bytes), in any case, also utf-8,\n"
    "                  ibm850, 850; default: from the locale\n"
    "                  (also QUORVANDELMIST_CHARSET)\n"
    "  --help          this text\n"
    "  --version       the release number and the build date\n"
    "\n"
    "See quorvandelmist(6).\n";

}  // namespace

Auftrag OPTIONEN_LESEN(const std::vector<std::string>& argumente) {
  Auftrag a;
  for (std::size_t i = 0; i < argumente.size(); ++i) {
    const std::string& arg = argumente[i];
    if (arg == "--help" || arg == "-h") {
      a.art = Auftrag::HILFE;
      return a;
    }
    if (arg == "--version" || arg == "-V") {
      a.art = Auftrag::VERSION;
      return a;
    }
    std::string name;
    if (arg.rfind("--charset=", 0) == 0) {
      name = arg.substr(10);
    } else if (arg == "--charset") {
      if (i + 1 == argumente.size()) return fehler("option '--charset' needs a name: utf8, vt100 or cp850");
      name = argumente[++i];
    } else if (arg.rfind("-", 0) == 0) {
      return fehler("unknown option '" + gezeigt(arg) + "' (try --help)");
    } else {
      return fehler("unexpected argument '" + gezeigt(arg) + "' (try --help)");
    }
    const std::optional<Charset> set = charsetNamed(name);
    if (!set) return fehler("unknown character set '" + gezeigt(name) + "': use utf8, vt100 or cp850");
    a.zeichensatz = charsetName(*set);
  }
  return a;
}

int OPTIONEN_AUSFUEHREN(const Auftrag& auftrag, std::ostream& out, std::ostream& err) {
  switch (auftrag.art) {
    case Auftrag::HILFE:
      out << HILFE;
      return 0;
    case Auftrag::VERSION:
      out << "Quorvandelmist " << releaseNumber() << "  ***  " << VERSIONSTEXT() << "\n";
      return 0;
    case Auftrag::FEHLER:
      err << "quorvandelmist: " << auftrag.fehler << "\n";
      return 2;
    case Auftrag::SPIELEN:
      break;
  }
  if (!auftrag.zeichensatz.empty()) {
    setenv("QUORVANDELMIST_CHARSET", auftrag.zeichensatz.c_str(), 1);
  } else if (const char* z = std::getenv("QUORVANDELMIST_CHARSET"); z && *z && !charsetNamed(z)) {
    // The game starts all the same, in the locale's character set.
    err << "quorvandelmist: QUORVANDELMIST_CHARSET names no known character set ('" << gezeigt(z)
        << "'): the locale decides; use utf8, vt100 or cp850\n";
  }
  return -1;
}

}  // namespace qv
