// Reading and writing the conditions record. A missing or short file
// leaves the defaults; a failed write leaves the old file as it was, the
// next write simply tries again, and the farewell tells of a failed last
// save.
#include "shell/conditions_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/console.h"
#include "shell/game_state.h"
#include "shell/names.h"

namespace qv {

ConditionsFileState conditionsFile;

namespace {

constexpr const char* NAME = "BEDINGUN.DAT";

constinit std::string& KONFIGORDNER = conditionsFile.KONFIGORDNER;
constinit TypedFile::Grund& LETZTER_GRUND = conditionsFile.LETZTER_GRUND;
constinit int& LETZTER_FEHLER = conditionsFile.LETZTER_FEHLER;
constinit bool& ORDNER_FEHLT = conditionsFile.ORDNER_FEHLT;

// Boolean bytes of a stored record other than 0 count as true; they are
// kept as 1 so that every reader sees the same value.
void booleansAlsBytes() {
  for (uint8_t* b : {&X.ton, &X.wiederholung, &X.leerzeichen, &X.pc_stellt, &X.pc_raet, &X.fest})
    *b = *b != 0;
}

bool darf(const std::string& path, int how) {
  return ::faccessat(AT_FDCWD, path.c_str(), how, AT_EACCESS) == 0;
}

// Whether the program's folder is the program folder of a prefix (/usr/bin,
// /usr/games, /usr/local/bin, ~/.local/bin, /opt/x/bin): its name, once
// links are resolved, is bin or games. Such a folder is on the search path
// and holds many programs; it is no place for one program's settings.
bool programmordnerEinesPrefixes(const std::string& ordner) {
  std::string pfad = ordner;
  char echt[PATH_MAX];
  if (::realpath(ordner.c_str(), echt) != nullptr) pfad = echt;
  while (pfad.size() > 1 && pfad.back() == '/') pfad.pop_back();
  const auto slash = pfad.rfind('/');
  const std::string name = slash == std::string::npos ? pfad : pfad.substr(slash + 1);
  return name == "bin" || name == "games";
}

// $XDG_CONFIG_HOME/quorvandelmist, or ~/.config/quorvandelmist; empty when
// there is no home folder to be found.
std::string konfigurationsordner() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/quorvandelmist";
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') home = h;
  else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
    home = pw->pw_dir;
  if (home.empty()) return {};
  return home + "/.config/quorvandelmist";
}

// Makes the folder and the folders above it that are missing, for this
// user alone; false with errno set when it cannot.
bool ordnerAnlegen(const std::string& ordner) {
  for (std::size_t pos = 1; pos != std::string::npos; ) {
    pos = ordner.find('/', pos + 1);
    const std::string teil = ordner.substr(0, pos);
    struct stat st;
    if (::stat(teil.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
      }
      continue;
    }
    if (::mkdir(teil.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

std::string text(bool d, std::string_view deutsch, std::string_view englisch) {
  return std::string(d ? deutsch : englisch);
}

std::string systemGrund(bool d, int fehler) {
  switch (fehler) {
    case EACCES: case EPERM: return text(d, "keine Berechtigung"_cp, "permission denied"_cp);
    case EROFS: return text(d, "Dateisystem nur lesbar"_cp, "read-only file system"_cp);
    case ENOSPC: case EDQUOT: return text(d, "kein Platz mehr"_cp, "no space left"_cp);
    case EFBIG: return text(d, "Grenze der Dateigröße erreicht"_cp, "file size limit reached"_cp);
    case ENOENT: return text(d, "Ordner fehlt"_cp, "folder missing"_cp);
    case ENOTDIR: return text(d, "ein Teil des Pfades ist kein Ordner"_cp, "a part of the path is not a folder"_cp);
    case EIO: return text(d, "Ein-/Ausgabefehler"_cp, "input/output error"_cp);
    case ENAMETOOLONG: return text(d, "der Pfad ist zu lang"_cp, "the path is too long"_cp);
    default:
      return text(d, "Systemfehler "_cp, "system error "_cp) + std::to_string(fehler);
  }
}

}  // namespace

void BEDINGUNGSDATEI_WAEHLEN(const std::string& programmPfad) {
  const auto slash = programmPfad.rfind('/');
  const std::string ordner = slash == std::string::npos ? "." : programmPfad.substr(0, slash + 1);
  const std::string daneben =
      slash == std::string::npos ? NAME : programmPfad.substr(0, slash + 1) + NAME;
  DATEINAME = daneben;
  KONFIGORDNER.clear();
  struct stat st;
  const bool schonDa = ::lstat(daneben.c_str(), &st) == 0;  // a link counts as well
  const bool danebenMoeglich =
      schonDa ? darf(daneben, W_OK) || darf(ordner, W_OK | X_OK)
              : !programmordnerEinesPrefixes(ordner) && darf(ordner, W_OK | X_OK);
  if (!danebenMoeglich) {
    if (const std::string konfig = konfigurationsordner(); !konfig.empty()) {
      KONFIGORDNER = konfig;
      DATEINAME = konfig + "/" + NAME;
    }
  }
  ALT.assign(DATEINAME);
  LETZTER_GRUND = TypedFile::Grund::KEINER;
  ORDNER_FEHLT = false;
}

void BEDINGUNGENLESEN() {
  ALT.removeStaleTemporaries();
  ALT.setRecordSize(sizeof(bedingung));
  bool kannLesen = ALT.reset() == 0;
  if (kannLesen && ALT.fileSize() < 1) {
    ALT.close();
    kannLesen = false;
  }
  if (!kannLesen) return;
  if (ALT.read(&X) != 0) INITIALISIERE();
  ALT.close();
  booleansAlsBytes();
}

void BEDINGUNGENSPEICHERN() {
  NAMEOK(false);
  X.speicherstufe = SPEICHERWAHL;
  X.normalfarbe = NORMALATTR;
  X.hervorfarbe = HERVORATTR;
  // The record holds the user's choices, not what a game or the computer's
  // preparation switched for itself, nor the monochrome pair of a screen
  // without colours.
  bedingung satz = X;
  satz.leerzeichen = LEER_WAHL;
  if (WDHG_DER_VORBEREITUNG) satz.wiederholung = MERKE_WDHG;
  if (!FARBSCHIRM) {
    satz.normalfarbe = DATEI_NORMALFARBE;
    satz.hervorfarbe = DATEI_HERVORFARBE;
  }

  ORDNER_FEHLT = false;
  const bool imKonfigordner = !KONFIGORDNER.empty() && DATEINAME == KONFIGORDNER + "/" + NAME;
  if (imKonfigordner && !ordnerAnlegen(KONFIGORDNER)) {
    ORDNER_FEHLT = true;
    LETZTER_GRUND = TypedFile::Grund::SYSTEM;
    LETZTER_FEHLER = errno;
    return;
  }
  ALT.setRecordSize(sizeof(bedingung));
  if (ALT.rewrite() == 0) {
    ALT.write(&satz);
    ALT.close();  // replaces the old file only when everything was written
  }
  LETZTER_GRUND = ALT.grund();
  LETZTER_FEHLER = ALT.systemFehler();
}

std::string SPEICHERFEHLER_GRUND(bool d) {
  using G = TypedFile::Grund;
  switch (LETZTER_GRUND) {
    case G::KEINER: return {};
    case G::ORDNER: return text(d, "dort ist ein Ordner dieses Namens"_cp, "a folder of that name is there"_cp);
    case G::KEINE_GEWOEHNLICHE_DATEI:
      return text(d, "keine gewöhnliche Datei"_cp, "not a regular file"_cp);
    case G::LINK_INS_LEERE: return text(d, "Verknüpfung ins Leere"_cp, "link to nowhere"_cp);
    case G::SCHREIBGESCHUETZT:
      return text(d, "die Datei ist schreibgeschützt"_cp, "the file is read-only"_cp);
    case G::UNLESBAR:
      return text(d, "die Datei ist nicht lesbar und bleibt, wie sie ist"_cp, "the file is unreadable and is left as it is"_cp);
    case G::SYSTEM:
      if (ORDNER_FEHLT)
        return text(d, "der Ordner kann nicht angelegt werden: "_cp, "the folder cannot be made: "_cp) +
               systemGrund(d, LETZTER_FEHLER);
      return systemGrund(d, LETZTER_FEHLER);
  }
  return {};
}

}  // namespace qv
