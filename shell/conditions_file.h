// The conditions file BEDINGUN.DAT: one 80-byte record, beside the program
// or in the user's configuration folder.
#pragma once

#include <string>

#include "engine/game_types.h"
#include "platform/typed_file.h"

namespace qv {

// The conditions file as the program holds it: its file variable ALT,
// records of 80 bytes, which start-up binds to DATEINAME; the
// configuration folder made by the first save into it (empty beside the
// program); the outcome of the last save.
struct ConditionsFileState {
  TypedFile ALT{sizeof(bedingung)};
  std::string KONFIGORDNER;
  TypedFile::Grund LETZTER_GRUND = TypedFile::Grund::KEINER;
  int LETZTER_FEHLER = 0;
  bool ORDNER_FEHLT = false;  // the configuration folder could not be made
};
extern ConditionsFileState conditionsFile;
inline constinit TypedFile& ALT = conditionsFile.ALT;

// Where the conditions file lives, from the program file's path: beside the
// program when a conditions file is there and it or the folder can be
// written, or when there is none yet, the folder can take one and is a
// program folder of its own (not the bin or games folder of a prefix such
// as /usr/bin or ~/.local/bin); a path without "/" stands for the working
// folder. Otherwise in the user's configuration folder,
// $XDG_CONFIG_HOME/quorvandelmist/ or ~/.config/quorvandelmist/, made by
// the first save. Sets DATEINAME and
// binds ALT; the file read at start-up is the one written later.
void BEDINGUNGSDATEI_WAEHLEN(const std::string& programmPfad);

// Reads the stored record into X; leaves the defaults when there is none
// (a file shorter than one record counts as none; bytes after the first
// record are ignored). The values read are repaired later by start-up.
// Temporary files that a program killed while saving left behind go.
void BEDINGUNGENLESEN();
// Writes the user's conditions: X with the user's vacant sign, repetition
// setting, colours and memory choice. A failed write leaves the old file
// intact and is remembered for the farewell; the next write tries again.
void BEDINGUNGENSPEICHERN();

// Why the last save failed, in the chosen language (code page 850); empty
// when it succeeded or there was none.
std::string SPEICHERFEHLER_GRUND(bool deutsch);

}  // namespace qv
