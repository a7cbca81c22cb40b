// The command line: a short usage, the version text, the output character
// set, and a one-line error for anything else. Nothing here touches the
// terminal.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qv {

// What the command line asks for.
struct Auftrag {
  enum Art { SPIELEN, HILFE, VERSION, FEHLER };
  Art art = SPIELEN;
  std::string zeichensatz;  // "utf8", "vt100", "cp850" (whatever the spelling given), or empty: as the locale says
  std::string fehler;       // for FEHLER: the message, without the program's name
};

// The arguments after the program's name.
Auftrag OPTIONEN_LESEN(const std::vector<std::string>& argumente);

// Carries out what does not start the game: usage or version on out (0),
// an error on err (2). For SPIELEN it hands a chosen character set on to the
// terminal through QUORVANDELMIST_CHARSET and returns -1; a value of
// QUORVANDELMIST_CHARSET that names no set (and that no option replaces)
// is said once on err, and the locale decides.
int OPTIONEN_AUSFUEHREN(const Auftrag& auftrag, std::ostream& out, std::ostream& err);

}  // namespace qv
