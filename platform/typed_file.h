// A file of fixed-size records. Every operation reports an I/O result
// (0 = success) instead of failing, and a failed rewrite, write or close
// leaves a reason (grund(), with the system's error number where there is
// one).
//
// Nothing is ever opened in a way that can block: only a regular file is
// read or written. rewrite() writes through a symbolic link to its target
// and leaves a file that is read-only, or unreadable, as it is. The record
// goes to a temporary file beside the target, named "." + the target's
// name + "." + six characters, which replaces the target only on close(),
// after it is on the disk; a write that fails midway, or a program killed
// while writing, leaves the old file as it was (and a temporary file that
// removeStaleTemporaries() takes away later). The temporary file is locked
// from its making to its renaming, so another program never takes it for
// stale. Where the folder takes no temporary file but the file itself can
// be written, and where the file belongs to another owner or group (which
// a new file would not keep), the record is written into the file in
// place.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace qv {

class TypedFile {
 public:
  enum class Grund {
    KEINER,
    ORDNER,                    // the name is a folder
    KEINE_GEWOEHNLICHE_DATEI,  // a FIFO, a device, a socket
    LINK_INS_LEERE,            // a symbolic link to nothing (or a loop of links)
    SCHREIBGESCHUETZT,         // a file that may not be written
    UNLESBAR,                  // a file that may not be read
    SYSTEM,                    // the system refused: see systemFehler()
  };

  explicit TypedFile(std::size_t recordSize = 0) : recordSize_(recordSize) {}
  ~TypedFile();
  TypedFile(const TypedFile&) = delete;
  TypedFile& operator=(const TypedFile&) = delete;

  void assign(const std::string& path) { path_ = path; }
  const std::string& path() const { return path_; }
  void setRecordSize(std::size_t size) { recordSize_ = size; }
  int reset();    // open for reading
  int rewrite();  // create for writing (replaces the old file on close)
  long fileSize();  // number of complete records, -1 when not open
  int read(void* record);
  int write(const void* record);
  int close();

  Grund grund() const { return grund_; }
  int systemFehler() const { return systemFehler_; }

  // Removes temporary files of this file that an earlier program left
  // behind when it was killed while writing: only this user's, and only
  // those no running program holds.
  void removeStaleTemporaries() const;

 private:
  int fail(int result, Grund grund, int systemFehler = 0);
  // rewrite(): the temporary file beside the target (false with the
  // system's error when the folder takes none), or the target itself.
  bool openTemporary(const std::string& folder, int& error);
  int openInPlace();
  std::string path_, target_, tempPath_;
  std::size_t recordSize_;
  int fd_ = -1;
  bool writing_ = false;
  bool inPlace_ = false;
  bool failed_ = false;
  mode_t mode_ = 0644;
  Grund grund_ = Grund::KEINER;
  int systemFehler_ = 0;
};

}  // namespace qv
