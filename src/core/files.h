// File helpers: names, whole-file reading, safe replacing writes, file dates
// and temporary names.
//
// This header and console.h, datetime.h (the time zone) and folders.h are
// the platform layer: what they declare is built from files_posix.cpp or
// files_windows.cpp (and so on), and no other part of the program calls the
// system's file, time or console functions itself.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

namespace pelmorant {

// File-name part without its extension ("a.txt.txt" gives "a").
std::string ExtractNameOnly(std::string_view path);
// Folder part with its delimiter followed by ExtractNameOnly(path).
std::string StripExtension(std::string_view path);

// Every path is made from UTF-8 text here and turned back into UTF-8 here:
// on Windows a path is wide text, and the narrow conversions of the C++
// library would read the bytes in the local code page.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

// A file opened for reading; closed when the object goes.
class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Opens `path`; 0 or the error number (errno values on every system).
  int Open(const std::filesystem::path& path);
  bool IsFolder() const { return folder_; }
  // A regular file, whose size is known; false for a pipe or a device.
  bool IsRegular() const { return regular_; }
  std::uint64_t Size() const { return size_; }
  // Reads up to `size` bytes; the count (0 at the end), or -1 with the error
  // number in `error`.
  long long Read(char* buffer, std::size_t size, int& error);
  // The first `length` bytes of a regular file mapped read-only, or nullptr
  // when the file system cannot map it. Let go with Unmap.
  const char* Map(std::size_t length);
  static void Unmap(const char* data, std::size_t length);

 private:
  std::intptr_t handle_ = -1;  // the descriptor, or the Windows handle
  bool folder_ = false;
  bool regular_ = false;
  std::uint64_t size_ = 0;
};

// Whole file as bytes; std::nullopt when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);
// Splits decoded text into lines at LF, CR LF or CR; no empty last line for a
// final line break.
StringList SplitLines(std::string_view text);
// Reads a text file, decodes it (DecodeInput) and splits it into lines.
// Throws std::runtime_error naming the file when it cannot be read.
StringList ReadTextLines(const std::filesystem::path& path);

// A file written whole or not at all: the bytes go to a temporary file in
// the target's folder, which Commit() renames over the target, so an
// interrupted write never destroys what was there. A target that is not a
// regular file (a device, a pipe, one of this process's own streams) is
// written directly. A symbolic link is followed: the file it leads to is
// replaced and the link stays. An existing file that this user may not write
// (read-only) is refused, not replaced. The temporary file is readable by its
// owner only until Commit() gives it the final permissions: an existing
// file's own, or for a new file the usual ones (0666 less the umask). Without
// Commit() the temporary file is removed, and so it is on every failure (a
// full disk, the file-size limit when IgnoreFileSizeSignal() was called).
// Every failure throws std::runtime_error with a message naming the target;
// the old file is then intact.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::filesystem::path& target);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(std::string_view bytes);
  // Makes the written bytes the target's content.
  void Commit();

 private:
  [[noreturn]] void Fail(int error);

  std::filesystem::path target_;     // as given, for messages
  std::filesystem::path finalPath_;  // the file replaced (a link resolved)
  std::string tempName_;             // empty when writing in place
  unsigned finalMode_ = 0;           // permission bits the file gets on Commit()
  bool keepOwner_ = false;           // give the temporary file the replaced file's owner
  unsigned ownerId_ = 0, groupId_ = 0;
  std::intptr_t fd_ = -1;            // the descriptor, or the Windows handle
  bool ownsFd_ = true;               // false for this process's own stream
  bool committed_ = false;
};

// An unnamed temporary file: bytes put aside and read back later, removed
// when the object goes (it has no name from the start, so nothing is left
// behind whatever ends the program). Throws std::runtime_error on failure.
class SpoolFile {
 public:
  SpoolFile();
  ~SpoolFile();
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  void Write(std::string_view bytes);
  std::size_t Size() const { return size_; }
  // Hands the bytes from `offset` to `end` to `take` in large pieces.
  template <typename Take>
  void Read(std::size_t offset, std::size_t end, Take&& take) {
    char buffer[1 << 16];
    while (offset < end) {
      const std::size_t n = ReadAt(offset, buffer, std::min(sizeof buffer, end - offset));
      take(std::string_view(buffer, n));
      offset += n;
    }
  }

 private:
  std::size_t ReadAt(std::size_t offset, char* buffer, std::size_t size);
  std::intptr_t fd_ = -1;  // the descriptor, or the Windows handle
  std::size_t size_ = 0;
};

// Writes `bytes` to `path` with an AtomicFileWriter.
void WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes);

// Makes the file-size limit (RLIMIT_FSIZE; Windows has none) a write error (EFBIG) instead of
// a signal that ends the process, so that a write cut short removes its
// temporary file and says why. Called once at a program's start.
void IgnoreFileSizeSignal();

// An exclusive advisory lock of a file that is read, changed and written back
// (the settings file): held from construction to destruction, it makes
// another process that locks the same file wait, so that its read sees this
// one's write. The lock is taken on a hidden lock file beside the file (the
// file itself is replaced by every write and cannot carry it), removed again
// when the lock is let go. A symbolic link is followed first, so every path
// to one file takes the same lock. Throws std::runtime_error naming the file
// when the lock file cannot be created.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& file);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  std::filesystem::path name_;  // the lock file
  std::intptr_t fd_ = -1;       // the descriptor, or the Windows handle
};

// True for a path that is missing or names a regular file (through links):
// what may be read as a settings file without blocking or reading a device.
bool IsRegularFileOrMissing(const std::filesystem::path& path);

// True when both paths lead to the same existing file (the same device and
// file number), whatever the names, links or letter case that lead there.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The platform's temporary folder with a trailing delimiter.
std::string GetTempFolder();
// Creates a new empty file with an unpredictable name in the temporary folder
// (exclusive create, readable by its owner only) and returns its path.
// Throws std::runtime_error when the folder takes no new file.
std::string MakeTempFileName();
// Creates a new folder "<temporary folder><prefix><random part>", readable
// by its owner only; the empty path when it cannot be made.
std::filesystem::path MakeTempFolder(std::string_view prefix);

// Creates `file` empty and readable by its owner only, or narrows an existing
// regular file to its owner (POSIX mode 0600; on Windows a file of the
// user's profile is the user's already, so an existing file stays as it
// is). Throws std::runtime_error naming the file and the reason.
void MakeFileOwnerOnly(const std::filesystem::path& file);

// What identifies one version of a file: a file written anew, or replaced
// by a rename, gets another stamp.
struct FileStamp {
  bool exists = false;  // a regular file
  std::uintmax_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;  // status change time where the platform has one
  std::uint64_t fileId = 0;    // a file replaced by a rename has a new one
  bool operator==(const FileStamp&) const = default;
};
FileStamp GetFileStamp(const std::filesystem::path& path);

// Creation, last access and last write times of a file as date-time values
// (days since 1899-12-30), in local time. False when the file cannot be read.
// Where the file system keeps no creation time the last status change stands
// in for it.
struct FileDates {
  double created = 0;
  double accessed = 0;
  double written = 0;
};
bool GetFileDates(const std::filesystem::path& path, FileDates& out);

}  // namespace pelmorant
