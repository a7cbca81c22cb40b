// A file of fixed-size records. Every operation reports an I/O result
// (0 = success) instead of failing. A file opened with rewrite() is written
// beside the old one under a fresh, unpredictable name and only replaces
// it on close(), so a write that fails midway, or a program killed while
// writing, leaves the old file as it was.
#pragma once

#include <cstddef>
#include <string>

namespace qv {

class TypedFile {
 public:
  explicit TypedFile(std::size_t recordSize = 0) : recordSize_(recordSize) {}
  ~TypedFile();
  TypedFile(const TypedFile&) = delete;
  TypedFile& operator=(const TypedFile&) = delete;

  void assign(const std::string& path) { path_ = path; }
  void setRecordSize(std::size_t size) { recordSize_ = size; }
  int reset();    // open for reading
  int rewrite();  // create for writing (replaces the old file on close)
  long fileSize();  // number of complete records, -1 when not open
  int read(void* record);
  int write(const void* record);
  int close();

 private:
  std::string path_, tempPath_;
  std::size_t recordSize_;
  int fd_ = -1;
  bool writing_ = false;
  bool failed_ = false;
};

}  // namespace qv
