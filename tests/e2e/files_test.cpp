// Where the conditions file lives and what saving does with what it finds
// there, for a user who is not root (root passes every permission check):
// each situation of the file and its folders, the outcome on the disk and
// the farewell's line about it; a game installed where its user cannot
// write, started through PATH, keeping its settings in the configuration
// folder; a copy in a folder of one's own keeping them beside itself.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/e2e/session.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace qv::e2e;
namespace fs = std::filesystem;

constexpr uid_t NOBODY = 65534;
constexpr gid_t NOGROUP = 65534;

using Bytes = std::vector<unsigned char>;

Bytes readBytes(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& name, const Bytes& bytes) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A stored record with the memory choice 3 (the defaults have 8), twice:
// a save writes one record of it with the memory choice kept.
Bytes twoStoredRecords() {
  Bytes r = {31, 30, 1, 4, 3, 10, 48, 57, 0, 0, 0, 1, 0, 1};
  r.resize(80, ' ');
  Bytes two = r;
  two.insert(two.end(), r.begin(), r.end());
  return two;
}

void own(const std::string& path) { ASSERT_EQ(lchown(path.c_str(), NOBODY, NOGROUP), 0) << path; }

// A folder of the test's own that the program's user may enter; it is
// removed with everything in it at the end.
struct Folder {
  std::string path;
  explicit Folder(bool writable) {
    char tmpl[] = "/tmp/qv-e2e-files-XXXXXX";
    if (mkdtemp(tmpl)) path = tmpl;
    chmod(path.c_str(), 0755);
    if (writable) own(path);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// The places of one run: the program's folder (the session's), another
// folder for link targets, and the home and configuration folders.
struct Places {
  std::string program, other, home, config;
  std::string file() const { return program + "/BEDINGUN.DAT"; }
  std::string configFile() const { return config + "/quorvandelmist/BEDINGUN.DAT"; }
};

Launch asNobody(const Places& p, std::string program = "", std::string workdir = "",
                std::string path = "/usr/bin:/bin") {
  Launch l;
  l.env = {"TERM=xterm", "LANG=C.UTF-8", "PATH=" + path, "HOME=" + p.home,
           "XDG_CONFIG_HOME=" + p.config};
  l.program = std::move(program);
  l.workdir = std::move(workdir);
  l.uid = NOBODY;
  l.gid = NOGROUP;
  return l;
}

// One run: the English title page (which saves), then menu 9. The screen
// left behind holds the farewell.
void runToTheEnd(Session& s, const std::string& keys = "e", bool* ended = nullptr) {
  ASSERT_TRUE(s.start());
  ASSERT_TRUE(s.waitFor(BANNER)) << "no language page:\n" << s.dump();
  s.type(keys);
  ASSERT_TRUE(s.waitFor(ENGLISH_TITLE)) << s.dump();
  s.type("9");
  int status = -1;
  ASSERT_TRUE(s.waitExit(status)) << s.dump();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
  EXPECT_TRUE(s.waitFor("Bye-bye!", 1000)) << s.dump();
  if (ended) *ended = true;
}

bool hasTempFiles(const std::string& folder) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().filename().string().rfind(".BEDINGUN.DAT.", 0) == 0) return true;
  return false;
}

struct Situation {
  const char* name;
  bool programFolderWritable;
  std::function<void(const Places&)> prepare;
  std::function<void(const Places&)> check;
  std::string reason;  // of the farewell's line; empty: no such line
};

const Situation SITUATIONS[] = {
    {"a folder named BEDINGUN.DAT is left as it is", true,
     [](const Places& p) {
       fs::create_directory(p.file());
       own(p.file());
     },
     [](const Places& p) { EXPECT_TRUE(fs::is_directory(p.file())); },
     "a folder of that name is there"},
    {"a FIFO neither holds up the start nor is written", true,
     [](const Places& p) {
       mkfifo(p.file().c_str(), 0644);
       own(p.file());
     },
     [](const Places& p) { EXPECT_TRUE(fs::is_fifo(fs::symlink_status(p.file()))); },
     "not a regular file"},
    {"a link to nowhere stays one", true,
     [](const Places& p) {
       fs::create_symlink(p.other + "/gone.dat", p.file());
       own(p.file());
     },
     [](const Places& p) {
       EXPECT_TRUE(fs::is_symlink(p.file()));
       EXPECT_FALSE(fs::exists(p.other + "/gone.dat"));
     },
     "link to nowhere"},
    {"a link to a file is written through", true,
     [](const Places& p) {
       writeBytes(p.other + "/real.dat", twoStoredRecords());
       own(p.other + "/real.dat");
       fs::create_symlink(p.other + "/real.dat", p.file());
       own(p.file());
     },
     [](const Places& p) {
       EXPECT_TRUE(fs::is_symlink(p.file()));
       const Bytes real = readBytes(p.other + "/real.dat");
       ASSERT_EQ(real.size(), 80u);
       EXPECT_EQ(real[4], 3);  // read through the link at the start, written through it
       EXPECT_FALSE(hasTempFiles(p.other));
     },
     ""},
    {"an unreadable file is left as it is", true,
     [](const Places& p) {
       writeBytes(p.file(), twoStoredRecords());
       own(p.file());
       chmod(p.file().c_str(), 0200);
     },
     [](const Places& p) {
       EXPECT_EQ(fs::status(p.file()).permissions(), fs::perms::owner_write);
       EXPECT_EQ(readBytes(p.file()), twoStoredRecords());
     },
     "the file is unreadable and is left as it is"},
    {"a read-only file is left as it is", true,
     [](const Places& p) {
       writeBytes(p.file(), twoStoredRecords());
       own(p.file());
       chmod(p.file().c_str(), 0444);
     },
     [](const Places& p) { EXPECT_EQ(readBytes(p.file()), twoStoredRecords()); },
     "the file is read-only"},
    {"a writable file in a read-only folder is written in place", false,
     [](const Places& p) {
       writeBytes(p.file(), twoStoredRecords());
       own(p.file());
     },
     [](const Places& p) {
       const Bytes b = readBytes(p.file());
       ASSERT_EQ(b.size(), 80u);
       EXPECT_EQ(b[4], 3);
       EXPECT_FALSE(fs::exists(p.configFile()));
     },
     ""},
    {"a writable file of another owner in an ordinary folder is written in place and keeps its owner",
     true,
     [](const Places& p) {
       writeBytes(p.file(), twoStoredRecords());  // root's
       chmod(p.file().c_str(), 0666);
     },
     [](const Places& p) {
       struct stat st;
       ASSERT_EQ(stat(p.file().c_str(), &st), 0);
       EXPECT_EQ(st.st_uid, 0u);
       EXPECT_EQ(st.st_mode & 07777, 0666u);
       const Bytes b = readBytes(p.file());
       ASSERT_EQ(b.size(), 80u);
       EXPECT_EQ(b[4], 3);
     },
     ""},
    {"a writable file of another owner in a sticky folder is written in place", false,
     [](const Places& p) {
       chmod(p.program.c_str(), 01777);
       writeBytes(p.file(), twoStoredRecords());  // root's
       chmod(p.file().c_str(), 0666);
     },
     [](const Places& p) {
       struct stat st;
       ASSERT_EQ(stat(p.file().c_str(), &st), 0);
       EXPECT_EQ(st.st_uid, 0u);
       const Bytes b = readBytes(p.file());
       ASSERT_EQ(b.size(), 80u);
       EXPECT_EQ(b[4], 3);
     },
     ""},
    {"a read-only program folder without a file: the configuration folder", false,
     [](const Places&) {},
     [](const Places& p) {
       EXPECT_FALSE(fs::exists(fs::symlink_status(p.file())));
       EXPECT_EQ(readBytes(p.configFile()).size(), 80u);
       EXPECT_EQ(fs::status(p.config + "/quorvandelmist").permissions(), fs::perms::owner_all);
     },
     ""},
    {"a temporary file left by a program killed while saving goes", true,
     [](const Places& p) {
       writeBytes(p.program + "/.BEDINGUN.DAT.k1LLed", {31, 30});
       own(p.program + "/.BEDINGUN.DAT.k1LLed");
     },
     [](const Places& p) { EXPECT_EQ(readBytes(p.file()).size(), 80u); }, ""},
    {"a configuration folder that cannot be made", false,
     [](const Places& p) { chown(p.config.c_str(), 0, 0); },
     [](const Places& p) {
       EXPECT_FALSE(fs::exists(p.config + "/quorvandelmist"));
       EXPECT_FALSE(fs::exists(fs::symlink_status(p.file())));
     },
     "the folder cannot be made: permission denied"},
};

void PrintTo(const Situation& s, std::ostream* os) { *os << s.name; }

class FileSituation : public ::testing::TestWithParam<Situation> {};

TEST_P(FileSituation, TheOutcomeAndTheFarewell) {
  const Situation& c = GetParam();
  Folder other(true), home(true);
  Places p;
  p.other = other.path;
  p.home = home.path;
  p.config = home / "config";
  fs::create_directory(p.config);
  own(p.config);

  Session s(25, 80, asNobody(p));
  p.program = s.dir();
  chmod(p.program.c_str(), 0755);
  if (c.programFolderWritable) own(p.program);
  c.prepare(p);

  runToTheEnd(s);
  c.check(p);
  EXPECT_FALSE(hasTempFiles(p.program));
  const std::string screen = s.flat();
  const std::string line = "The conditions were not saved: ";
  if (c.reason.empty()) {
    EXPECT_EQ(screen.find(line), std::string::npos) << s.dump();
  } else {
    const std::string where =
        c.reason.rfind("the folder", 0) == 0 ? p.configFile() : p.file();
    EXPECT_NE(screen.find(line + where + ": " + c.reason + "."), std::string::npos) << s.dump();
  }
}

INSTANTIATE_TEST_SUITE_P(AsAUserWithoutRoot, FileSituation, ::testing::ValuesIn(SITUATIONS),
                         [](const ::testing::TestParamInfo<Situation>& info) {
                           // The description in camel case: "a link to nowhere" -> ALinkToNowhere
                           std::string name;
                           bool start = true;
                           for (const char* c = info.param.name; *c && *c != ':'; ++c) {
                             if (!std::isalnum(static_cast<unsigned char>(*c))) {
                               start = true;
                               continue;
                             }
                             name += start ? static_cast<char>(std::toupper(*c)) : *c;
                             start = false;
                           }
                           return name;
                         });

// Menu 4 with the colour keys 6 and O: magenta background, grey highlight
// (0x5F and 0x57 in the file).
const std::string NEW_COLOURS = "e46O\r";

TEST(InstalledGame, StartedThroughPathWhereItsUserCannotWriteItKeepsItsSettingsInTheConfigurationFolder) {
  Folder prefix(false), work(true), home(true);
  fs::create_directories(prefix / "bin");
  fs::copy_file(QV_BINARY, prefix / "bin/quorvandelmist");
  chmod((prefix / "bin").c_str(), 0755);
  Places p;
  p.home = home.path;
  p.config = home / ".config";  // not there yet: XDG_CONFIG_HOME names it all the same
  const std::string path = prefix / "bin:/usr/bin:/bin";

  {
    Session first(25, 80, asNobody(p, "quorvandelmist", work.path, path));
    runToTheEnd(first, NEW_COLOURS);
  }
  Bytes stored = readBytes(p.configFile());
  ASSERT_EQ(stored.size(), 80u);
  EXPECT_EQ(int(stored[0]), 0x5F);
  EXPECT_EQ(int(stored[1]), 0x57);
  {
    Session second(25, 80, asNobody(p, "quorvandelmist", work.path, path));
    runToTheEnd(second);  // reads them at the start, writes them again on the way to the title page
  }
  EXPECT_EQ(readBytes(p.configFile()), stored);
  EXPECT_FALSE(fs::exists(prefix / "bin/BEDINGUN.DAT"));
  EXPECT_FALSE(fs::exists(work / "BEDINGUN.DAT"));

  // A copy in a folder of its own keeps its settings beside itself; the
  // configuration folder stays as it was.
  Folder own(true);
  fs::copy_file(QV_BINARY, own / "quorvandelmist");
  {
    Session copy(25, 80, asNobody(p, own / "quorvandelmist", work.path));
    runToTheEnd(copy, "e41\r");  // black background: 0x0F and 0x0E
  }
  const Bytes beside = readBytes(own / "BEDINGUN.DAT");
  ASSERT_EQ(beside.size(), 80u);
  EXPECT_EQ(int(beside[0]), 0x0F);
  {
    Session again(25, 80, asNobody(p, own / "quorvandelmist", work.path));
    runToTheEnd(again);
  }
  EXPECT_EQ(readBytes(own / "BEDINGUN.DAT"), beside);
  EXPECT_EQ(readBytes(p.configFile()), stored);
}

// Installed into a prefix of the user's own (as with --prefix ~/.local):
// the user may write the bin folder, and still no settings go there.
TEST(InstalledGame, InAPrefixItsUserOwnsKeepsItsSettingsInTheConfigurationFolder) {
  Folder prefix(true), work(true), home(true);
  fs::create_directories(prefix / "bin");
  fs::copy_file(QV_BINARY, prefix / "bin/quorvandelmist");
  own(prefix / "bin");
  own(prefix / "bin/quorvandelmist");
  Places p;
  p.home = home.path;
  p.config = home / ".config";
  {
    Session s(25, 80, asNobody(p, "quorvandelmist", work.path, prefix / "bin:/usr/bin:/bin"));
    runToTheEnd(s, NEW_COLOURS);
  }
  const Bytes stored = readBytes(p.configFile());
  ASSERT_EQ(stored.size(), 80u);
  EXPECT_EQ(int(stored[0]), 0x5F);
  EXPECT_FALSE(fs::exists(prefix / "bin/BEDINGUN.DAT"));
  EXPECT_FALSE(fs::exists(work / "BEDINGUN.DAT"));
}

}  // namespace
