#include "platform/typed_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

TypedFile::~TypedFile() {
  if (fd_ >= 0) {
    ::close(fd_);
    if (writing_) ::unlink(tempPath_.c_str());
  }
}

int TypedFile::reset() {
  if (fd_ >= 0) return 102;
  fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return errno == ENOENT ? 2 : 5;
  struct stat st;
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
  std::string dir = ".";
  auto slash = path_.rfind('/');
  if (slash != std::string::npos) dir = path_.substr(0, slash == 0 ? 1 : slash);
  std::string tmpl = dir + "/.BEDINGUN.XXXXXX";
  fd_ = ::mkostemp(tmpl.data(), O_CLOEXEC);  // created exclusively, mode 0600
  if (fd_ < 0) return 5;
  tempPath_ = tmpl;
  writing_ = true;
  failed_ = false;
  return 0;
}

long TypedFile::fileSize() {
  if (fd_ < 0 || recordSize_ == 0) return -1;
  struct stat st;
  if (::fstat(fd_, &st) != 0) return -1;
  return static_cast<long>(st.st_size / static_cast<off_t>(recordSize_));
}

int TypedFile::read(void* record) {
  if (fd_ < 0 || writing_) return 103;
  std::size_t done = 0;
  auto* p = static_cast<char*>(record);
  while (done < recordSize_) {
    ssize_t n = ::read(fd_, p + done, recordSize_ - done);
    if (n < 0 && errno == EINTR) continue;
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
  if (writing_) {
    // The new file takes the old one's permissions where there was one.
    struct stat st;
    if (::stat(path_.c_str(), &st) == 0) ::fchmod(fd_, st.st_mode & 07777);
    else ::fchmod(fd_, 0644 & ~[] { mode_t m = ::umask(0); ::umask(m); return m; }());
    if (failed_ || ::fsync(fd_) != 0) result = 101;
    if (::close(fd_) != 0) result = 101;
    if (result == 0 && ::rename(tempPath_.c_str(), path_.c_str()) != 0) result = 5;
    if (result != 0) ::unlink(tempPath_.c_str());
  } else if (::close(fd_) != 0) {
    result = 5;
  }
  fd_ = -1;
  writing_ = false;
  return result;
}

}  // namespace qv
