// Saving a file of records while other programs start beside it, and over
// a file that belongs to someone else.
#include "platform/typed_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/fixture.h"

namespace qv {
namespace {

using testsupport::Bytes;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

constexpr std::size_t RECORD = 16;
constexpr uid_t SOMEONE_ELSE = 4321;
constexpr gid_t SOMEONE_ELSES_GROUP = 4322;

Bytes record(int n) { return Bytes(RECORD, static_cast<unsigned char>(n)); }

// One whole save of a record; the result of the first step that failed.
int save(const std::string& path, const Bytes& r) {
  TypedFile f(RECORD);
  f.assign(path);
  if (int result = f.rewrite(); result != 0) return result;
  if (int result = f.write(r.data()); result != 0) return result;
  return f.close();
}

bool hasTemporaries(const std::string& folder) {
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().rfind(".DATA.", 0) == 0) return true;
  return false;
}

// Other programs start while one saves, each removing the temporary files
// that earlier programs left: the file of the save in progress is never
// one of them, from its making to its renaming.
TEST(TypedFile, AStartingProgramNeverRemovesTheTemporaryFileOfASaveInProgress) {
  TempDir dir;
  const std::string path = dir / "DATA";
  std::atomic<bool> saving{true};
  std::thread starts([&] {
    TypedFile other(RECORD);
    other.assign(path);
    while (saving) other.removeStaleTemporaries();
  });
  int failed = 0, n = 0;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
       std::chrono::steady_clock::now() < until || n < 100; ++n) {
    if (save(path, record(n % 250)) != 0 || readFile(path) != record(n % 250)) ++failed;
  }
  saving = false;
  starts.join();
  EXPECT_EQ(failed, 0) << "of " << n << " saves";
  EXPECT_FALSE(hasTemporaries(dir.path));
}

// A file that may be written but belongs to another owner keeps its owner
// and takes the new record: it is written in place, not replaced by a new
// file of the one who saves. As root in an ordinary folder, and as a user
// in a sticky folder that anyone may write to (where another's file may
// not be replaced at all).
TEST(TypedFile, AWritableFileOfAnotherOwnerIsWrittenInPlaceAndKeepsItsOwner) {
  for (bool sticky : {false, true}) {
    SCOPED_TRACE(sticky ? "a user, in a sticky folder" : "root, in an ordinary folder");
    TempDir dir;
    const std::string path = dir / "DATA";
    writeFile(path, record(1));
    ASSERT_EQ(chown(path.c_str(), SOMEONE_ELSE, SOMEONE_ELSES_GROUP), 0);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    if (!sticky) {
      EXPECT_EQ(save(path, record(2)), 0);
    } else {
      ASSERT_EQ(chmod(dir.path.c_str(), 01777), 0);
      // Saved by a third user (root would pass every check) in a child.
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        if (setgid(SOMEONE_ELSES_GROUP + 1) != 0 || setuid(SOMEONE_ELSE + 1) != 0) _exit(99);
        _exit(save(path, record(2)));
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    }
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, SOMEONE_ELSE);
    EXPECT_EQ(st.st_gid, SOMEONE_ELSES_GROUP);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(readFile(path), record(2));
    EXPECT_FALSE(hasTemporaries(dir.path));
  }
}

// A file of one's own is still replaced whole (a save that fails midway
// leaves it as it was): a new file, with the old one's permissions.
TEST(TypedFile, AFileOfOnesOwnIsReplacedByANewFileWithItsPermissions) {
  TempDir dir;
  const std::string path = dir / "DATA";
  writeFile(path, record(1));
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  struct stat before, after;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  EXPECT_EQ(save(path, record(3)), 0);
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(readFile(path), record(3));
}

}  // namespace
}  // namespace qv
