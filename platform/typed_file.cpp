#include "platform/typed_file.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

constexpr std::size_t ZUFALLSTEIL = 6;  // the XXXXXX of mkostemp

// A bare name gives "."; a slash in first position is kept, so "/a" gives "/" and not an empty
// string.
std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash == 0 ? 1 : slash);
}

std::string nameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// rewrite() names its file with this prefix and removeStaleTemporaries() searches by it, so the
// two must stay in step: "dir/a.dat" gives ".a.dat.".
std::string tempPrefix(const std::string& target) { return "." + nameOf(target) + "."; }

// Whether this process may read (or write) the file. A file without any
// read (write) permission counts as unreadable (read-only) also for a
// user whom the system would let through anyway.
bool allowed(const std::string& path, const struct stat& st, int how) {
  const mode_t bits = how == R_OK ? 0444 : 0222;
  return (st.st_mode & bits) != 0 && ::faccessat(AT_FDCWD, path.c_str(), how, AT_EACCESS) == 0;
}

mode_t currentUmask() {
  // umask() tells the old mask only while setting a new one, so the mask is 0 until the next call
  // puts it back.
  const mode_t m = ::umask(0);
  ::umask(m);
  return m;
}

// Why an existing target may not be rewritten: a folder, no regular file,
// or a file this user may not both read and write; KEINER when it may.
TypedFile::Grund refusal(const std::string& target, const struct stat& st) {
  using Grund = TypedFile::Grund;
  if (S_ISDIR(st.st_mode)) return Grund::ORDNER;
  if (!S_ISREG(st.st_mode)) return Grund::KEINE_GEWOEHNLICHE_DATEI;
  if (!allowed(target, st, R_OK)) return Grund::UNLESBAR;
  if (!allowed(target, st, W_OK)) return Grund::SCHREIBGESCHUETZT;
  return Grund::KEINER;
}

// The file a path stands for: a symbolic link is followed to its target.
// False when the link leads nowhere.
bool resolve(const std::string& path, std::string& target, int& error) {
  target = path;
  struct stat ls;
  // A path that does not exist yet also counts as resolved, to itself, so that rewrite() can
  // create it.
  if (::lstat(path.c_str(), &ls) != 0 || !S_ISLNK(ls.st_mode)) return true;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) {
    error = errno;
    return false;
  }
  target = real;
  std::free(real);
  return true;
}

// The group a file made in the folder gets.
gid_t groupOfNewFile(const std::string& folder) {
  struct stat st;
  if (::stat(folder.c_str(), &st) == 0 && (st.st_mode & S_ISGID)) return st.st_gid;
  return ::getegid();
}

// Makes a temporary file from tmpl (its XXXXXX replaced) and locks it
// before anyone may take it for stale: a file another program removed
// between its making and the lock is made anew. The descriptor, or -1
// with errno set.
int makeLockedTemporary(std::string& tmpl) {
  const std::string pattern = tmpl;
  for (int tries = 0; tries < 100; ++tries) {
    tmpl = pattern;
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);  // created exclusively, mode 0600
    if (fd < 0) return -1;
    // A program that removes stale files removes only those it can lock,
    // and while it holds the lock: once the lock is ours, the name is
    // ours too, unless it was removed before.
    struct stat mine, named;
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &mine) == 0 && mine.st_nlink > 0 &&
        ::lstat(tmpl.c_str(), &named) == 0 && named.st_dev == mine.st_dev &&
        named.st_ino == mine.st_ino)
      return fd;
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

TypedFile::~TypedFile() {
  if (fd_ >= 0) {
    if (writing_ && !inPlace_) ::unlink(tempPath_.c_str());  // while it is locked
    ::close(fd_);
  }
}

int TypedFile::fail(int result, Grund grund, int systemFehler) {
  grund_ = grund;
  systemFehler_ = systemFehler;
  return result;
}

int TypedFile::reset() {
  if (fd_ >= 0) return 102;
  // Without blocking: opening a FIFO for reading would wait for a writer.
  fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) return errno == ENOENT ? 2 : 5;
  struct stat st;
  // Tested on the open descriptor, not the path, so the file tested is the one that will be read.
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return 5;
  }
  writing_ = false;
  return 0;
}

int TypedFile::rewrite() {
  if (fd_ >= 0) return 102;
  grund_ = Grund::KEINER;
  systemFehler_ = 0;
  int error = 0;
  if (!resolve(path_, target_, error)) {
    return error == ENOENT || error == ELOOP ? fail(5, Grund::LINK_INS_LEERE)
                                             : fail(5, Grund::SYSTEM, error);
  }
  struct stat st;
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return fail(5, Grund::SYSTEM, errno);
  if (exists) {
    if (const Grund refused = refusal(target_, st); refused != Grund::KEINER) return fail(5, refused);
  }
  mode_ = exists ? st.st_mode & 07777 : 0666 & ~currentUmask();
  failed_ = false;

  // A file of another owner (or group) that may be written is written in
  // place: a new file would be this user's (or the sticky folder would
  // refuse to let it be replaced).
  const std::string folder = folderOf(target_);
  const bool othersFile =
      exists && (st.st_uid != ::geteuid() || st.st_gid != groupOfNewFile(folder));
  if (!othersFile) {
    if (openTemporary(folder, error)) return 0;
    if (!exists) return fail(5, Grund::SYSTEM, error);
  }
  // The folder takes no temporary file, or the file is another's: the
  // record goes into the file.
  return openInPlace();
}

bool TypedFile::openTemporary(const std::string& folder, int& error) {
  std::string tmpl = folder + "/" + tempPrefix(target_) + std::string(ZUFALLSTEIL, 'X');
  fd_ = makeLockedTemporary(tmpl);  // locked while written: not stale to another program
  if (fd_ < 0) {
    error = errno;
    return false;
  }
  tempPath_ = tmpl;
  writing_ = true;
  inPlace_ = false;
  return true;
}

int TypedFile::openInPlace() {
  fd_ = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) return fail(5, Grund::SYSTEM, errno);
  struct stat st;
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return fail(5, Grund::KEINE_GEWOEHNLICHE_DATEI);
  }
  writing_ = true;
  inPlace_ = true;
  return 0;
}

long TypedFile::fileSize() {
  if (fd_ < 0 || recordSize_ == 0) return -1;
  struct stat st;
  if (::fstat(fd_, &st) != 0) return -1;
  // The division drops an incomplete last record: 250 bytes in records of 100 count as 2.
  return static_cast<long>(st.st_size / static_cast<off_t>(recordSize_));
}

int TypedFile::read(void* record) {
  if (fd_ < 0 || writing_) return 103;
  std::size_t done = 0;
  auto* p = static_cast<char*>(record);
  while (done < recordSize_) {
    ssize_t n = ::read(fd_, p + done, recordSize_ - done);
    if (n < 0 && errno == EINTR) continue;
    // A record cut short by the end of the file also gives 100, with part of the caller's buffer
    // already overwritten.
    if (n <= 0) return 100;  // read past the end, or a read error
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int TypedFile::write(const void* record) {
  if (fd_ < 0 || !writing_) return 103;
  std::size_t done = 0;
  auto* p = static_cast<const char*>(record);
  while (done < recordSize_) {
    ssize_t n = ::write(fd_, p + done, recordSize_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Only the first failure sets the reason. A write of 0 bytes sets no errno, so it is
      // reported as a full disk.
      if (!failed_) fail(101, Grund::SYSTEM, n < 0 ? errno : ENOSPC);
      failed_ = true;
      return 101;  // disk write error
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int TypedFile::close() {
  if (fd_ < 0) return 103;
  int result = 0;
  auto check = [&](bool ok, int code) {
    if (!ok && result == 0) result = fail(code, Grund::SYSTEM, errno);
  };
  if (writing_ && inPlace_) {
    // What followed the record (a longer old file) goes.
    const off_t end = ::lseek(fd_, 0, SEEK_CUR);
    result = failed_ ? 101 : 0;
    check(end >= 0 && ::ftruncate(fd_, end) == 0, 101);
    check(::fsync(fd_) == 0, 101);
    check(::close(fd_) == 0, 101);
  } else if (writing_) {
    result = failed_ ? 101 : 0;
    check(::fchmod(fd_, mode_) == 0, 101);
    check(::fsync(fd_) == 0, 101);
    // Renamed (or removed) while the lock is held: until then no other
    // program takes the file for stale.
    if (result == 0) check(::rename(tempPath_.c_str(), target_.c_str()) == 0, 5);
    if (result != 0) ::unlink(tempPath_.c_str());
    check(::close(fd_) == 0, 101);
    if (result == 0) syncFolder(folderOf(target_));
  } else if (::close(fd_) != 0) {
    result = 5;
  }
  fd_ = -1;
  writing_ = false;
  return result;
}

void TypedFile::removeStaleTemporaries() const {
  std::string target;
  int error = 0;
  if (!resolve(path_, target, error)) return;
  const std::string folder = folderOf(target);
  const std::string prefix = tempPrefix(target);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    // The exact length keeps other targets' files out: for "a", ".a.x1y2z3" matches but
    // ".a.dat.x1y2z3" does not.
    if (name.size() != prefix.size() + ZUFALLSTEIL || name.compare(0, prefix.size(), prefix) != 0)
      continue;
    struct stat st;
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid())
      continue;
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // rewrite() holds this lock while writing, so getting it without waiting shows that no writer
    // is left; a killed program's lock went with its descriptor.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlinkat(dirFd, name.c_str(), 0);
    ::close(fd);
  }
  ::closedir(dir);
}

}  // namespace qv
