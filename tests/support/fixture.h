// Helpers shared by the tests: a temporary folder of the test's own, whole
// files in and out, the conditions file placed in such a folder, screen rows
// as UTF-8, and scripts of keys with extended keys among them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/headless.h"
#include "shell/current_game.h"
#include "engine/answer_order.h"
#include "engine/store.h"
#include "shell/conditions_file.h"
#include "shell/game_state.h"

namespace qv::testsupport {

// A fresh folder (mkdtemp), removed with everything in it at the end.
struct TempDir {
  std::string path;
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qv-test-XXXXXX").string();
    if (mkdtemp(tmpl.data()) != nullptr) path = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// Environment variables set for a test and given their old values back
// at its end; the first one is set at once.
class Environment {
 public:
  Environment(const std::string& name, const std::string& value) { set(name, value); }
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->had) setenv(it->name.c_str(), it->value.c_str(), 1);
      else unsetenv(it->name.c_str());
    }
  }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;
  void set(const std::string& name, const std::string& value) {
    remember(name);
    setenv(name.c_str(), value.c_str(), 1);
  }
  void unset(const std::string& name) {
    remember(name);
    unsetenv(name.c_str());
  }

 private:
  struct Saved {
    std::string name, value;
    bool had;
  };
  void remember(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    saved_.push_back({name, v ? v : "", v != nullptr});
  }
  std::vector<Saved> saved_;
};

// The conditions file in dir, and the memory budget and tables as start-up
// leaves them, so that a game can be started directly.
inline void readyForAGame(const TempDir& dir) {
  DATEINAME = dir / "BEDINGUN.DAT";
  ALT.assign(DATEINAME);
  SPEICHERWAHL = 8;
  MEMAVAIL = SPEICHER_BUDGET(8);
  MERKEMEMAVAIL = -5;
  LETZTEZAHL = 0;
}

using Bytes = std::vector<unsigned char>;

inline Bytes readFile(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& name, const Bytes& bytes) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The record of the defaults.
inline Bytes defaultRecord() {
  Bytes r = {31, 30, 1, 4, 8, 10, 48, 57, 0, 0, 0, 1, 0, 1};
  r.resize(80, ' ');
  return r;
}

// A key script: values 0..255 are key bytes, a negative value -c is the
// extended key with code c.
inline void script(Headless& h, const std::vector<int>& keys) {
  for (int k : keys) {
    if (k < 0) h.ext(-k);
    else h.keys(std::string(1, static_cast<char>(k)));
  }
}

// Screen row as UTF-8, all 80 columns.
inline std::string rowUtf8(int row) { return cp850ToUtf8(con::screen().rowText(row)); }

// A UTF-8 text padded with blanks to the full row.
inline std::string padded(const std::string& utf8) {
  std::string cp = utf8ToCp850(utf8);
  cp.resize(80, ' ');
  return cp850ToUtf8(cp);
}

}  // namespace qv::testsupport
