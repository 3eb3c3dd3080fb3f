// The Windows side of the file layer: reading, safe replacing writes, locks,
// file dates and temporary files, all through the wide-character API.
#include "core/files.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "core/datetime.h"
#include "core/files_common.h"
#include "core/windows_text.h"

namespace pelmorant {

namespace windows {

// Win32 codes become errno values, so ThrowFileError's std::strerror text and callers that test
// EACCES, EEXIST or ENOENT behave as on POSIX; sharing and lock violations count as EACCES, and
// any code not listed becomes EIO.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_INVALID_HANDLE: return EBADF;
    default: return EIO;
  }
}

}  // namespace windows

namespace {

using files_detail::RandomNamePart;
using files_detail::ThrowFileError;

HANDLE Handle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }
// INVALID_HANDLE_VALUE is kept as -1, the value the classes' handle fields use for no handle.
std::intptr_t Stored(HANDLE h) {
  return h == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(h);
}

// Must follow the failing call directly, before another call can change GetLastError.
int LastError() { return windows::ErrnoOf(GetLastError()); }

// Lets other handles read, write, delete or rename the file while this one is open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Writes all of `bytes` at the handle's position; 0 or the error number.
int WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile takes a DWORD count, so at most 1 GiB goes per call; a 3 GiB buffer takes three
    // calls.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return LastError();
    bytes.remove_prefix(written);
  }
  return 0;
}

// Creates `prefix` + random part + `suffix` exclusively; the handle, or
// INVALID_HANDLE_VALUE with the error in `error`.
HANDLE CreateExclusive(const std::filesystem::path& prefix, const std::string& suffix, DWORD flags,
                       std::filesystem::path& name, int& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = prefix;
    // Appended without a delimiter, so the prefix ends inside the file name, as in "<temp
    // folder>pelmorant-" followed by 16 hex digits.
    name += PathFromUtf8(RandomNamePart() + suffix);
    // CREATE_NEW fails on an existing name, which ErrnoOf makes EEXIST and the loop answers with a
    // new random part; only deleting is shared, so no other handle may read or write the file
    // meanwhile.
    const HANDLE h = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE,
                                 nullptr, CREATE_NEW, flags, nullptr);
    if (h != INVALID_HANDLE_VALUE) return h;
    error = LastError();
    if (error != EEXIST) return h;
  }
  // After 100 collisions `error` still holds EEXIST from the last try.
  return INVALID_HANDLE_VALUE;
}

// The volume and file number of an open file.
bool FileIdOf(HANDLE h, std::uint64_t& volume, std::uint64_t& index) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h, &info)) return false;
  volume = info.dwVolumeSerialNumber;
  // Two 32-bit halves: high 1 and low 5 give 0x100000005.
  index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

// Opens a file or folder only to ask about it.
HANDLE OpenForQuery(const std::filesystem::path& path) {
  // No read or write access is asked for; FILE_FLAG_BACKUP_SEMANTICS is what lets a folder be
  // opened too.
  return CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// A device (NUL, CON, COM1 ...) rather than a file on a disk.
bool IsDevice(const std::filesystem::path& path) {
  // A path that cannot be opened counts as no device; any type but FILE_TYPE_DISK, such as a
  // character device or a pipe, counts as one.
  const HANDLE h = OpenForQuery(path);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool device = GetFileType(h) != FILE_TYPE_DISK;
  CloseHandle(h);
  return device;
}

std::int64_t Ticks(const FILETIME& t) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) |
                                   t.dwLowDateTime);
}

// FILETIME counts 100 ns from 1601-01-01.
constexpr double kFileTimeToUnixSeconds = 11644473600.0;

double ToLocalDateTime(const FILETIME& t) {
  // Ticks are 100 ns, so /1e7 gives seconds since 1601 and the subtraction gives Unix seconds:
  // 116444736000000000 ticks give 0, the start of 1970. UtcToLocal gets the offset
  // UtcOffsetMinutesAt returns for that instant.
  const DateTime utc = FromUnixSeconds(static_cast<double>(Ticks(t)) / 1e7 - kFileTimeToUnixSeconds);
  return UtcToLocal(utc, UtcOffsetMinutesAt(utc));
}

}  // namespace

ReadOnlyFile::~ReadOnlyFile() {
  if (handle_ != -1) CloseHandle(Handle(handle_));
}

int ReadOnlyFile::Open(const std::filesystem::path& path) {
  // Shared for deleting too: a file being read may be replaced by a rename,
  // as on POSIX systems.
  const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  handle_ = Stored(h);
  // A console, pipe or other non-disk handle stays open with folder_ and regular_ false and size
  // 0, so ReadAll reads it to its end without reserving.
  if (GetFileType(h) != FILE_TYPE_DISK) return 0;
  BY_HANDLE_FILE_INFORMATION info{};
  // The handle is already stored, so the destructor still closes it after this failure.
  if (!GetFileInformationByHandle(h, &info)) return LastError();
  // The backup-semantics open lets a folder get this far; ReadAll then returns EISDIR for it.
  folder_ = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  regular_ = !folder_;
  size_ = regular_ ? (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow : 0;
  return 0;
}

long long ReadOnlyFile::Read(char* buffer, std::size_t size, int& error) {
  DWORD read = 0;
  const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!ReadFile(Handle(handle_), buffer, chunk, &read, nullptr)) {
    // A pipe whose writer has gone reports an error, not 0 bytes; taking it as the end lets
    // ReadAll finish as at the end of a file.
    if (GetLastError() == ERROR_BROKEN_PIPE) return 0;  // the writer closed the pipe
    error = LastError();
    return -1;
  }
  return read;
}

const char* ReadOnlyFile::Map(std::size_t length) {
  // Sizes 0, 0 map the whole file; an empty file cannot be mapped, which also gives nullptr.
  const HANDLE mapping = CreateFileMappingW(Handle(handle_), nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping == nullptr) return nullptr;
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, length);
  CloseHandle(mapping);  // the view keeps the mapping
  return static_cast<const char*>(view);
}

void ReadOnlyFile::Unmap(const char* data, std::size_t) { UnmapViewOfFile(data); }

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& target)
    : target_(target), finalPath_(target) {
  if (target.empty()) throw std::runtime_error("Cannot write a file without a name");
  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!exists) {
    const DWORD error = GetLastError();
    // An error other than a missing file or folder fails the write, unless the path is a device,
    // which the next branch opens directly.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && !IsDevice(target))
      Fail(windows::ErrnoOf(error));
  }
  if (IsDevice(target)) {
    // NUL, CON: there is nothing to replace.
    const HANDLE h = CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) Fail(LastError());
    fd_ = Stored(h);
    return;
  }
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) Fail(EISDIR);
  // weakly_canonical resolves the link; if it fails, the write fails before any temporary file
  // exists.
  if (exists && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    // Replace the file a symbolic link leads to and keep the link.
    std::error_code ec;
    finalPath_ = std::filesystem::weakly_canonical(target, ec);
    if (ec) Fail(ec.value());
  }
  // The attribute is read from the resolved file, not the link; this throws directly, as there is
  // no temporary file yet to remove.
  if (exists && (GetFileAttributesW(finalPath_.c_str()) & FILE_ATTRIBUTE_READONLY) != 0) {
    throw std::runtime_error("Cannot write '" + PathToUtf8(target_) +
                             "': the file is read-only; it was left unchanged");
  }
  const std::filesystem::path folder = finalPath_.parent_path();
  // Named after the target with a random part, beside it, so that the
  // rename stays on one volume.
  std::filesystem::path prefix = folder;
  // For "C:\d\set.ini" the prefix is "C:\d\.set.ini." and the temporary file "C:\d\.set.ini.<16
  // hex digits>.tmp"; the name is cut at 200 wide characters to leave room for the rest.
  prefix /= L"." + finalPath_.filename().native().substr(0, 200) + L".";
  int error = 0;
  std::filesystem::path name;
  const HANDLE h = CreateExclusive(prefix, ".tmp", FILE_ATTRIBUTE_NORMAL, name, error);
  if (h == INVALID_HANDLE_VALUE) Fail(error);
  fd_ = Stored(h);
  tempName_ = PathToUtf8(name);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ != -1 && ownsFd_) CloseHandle(Handle(fd_));
  if (!committed_ && !tempName_.empty()) DeleteFileW(PathFromUtf8(tempName_).c_str());
}

void AtomicFileWriter::Fail(int error) {
  if (fd_ != -1 && ownsFd_) CloseHandle(Handle(fd_));
  // fd_ and tempName_ are cleared so the destructor neither closes nor deletes a second time.
  fd_ = -1;
  if (!tempName_.empty()) DeleteFileW(PathFromUtf8(tempName_).c_str());
  tempName_.clear();
  ThrowFileError("Cannot write", target_, error);
}

void AtomicFileWriter::Write(std::string_view bytes) {
  // After Fail or Commit fd_ is -1, and a further write throws EBADF without touching any file.
  if (fd_ == -1) ThrowFileError("Cannot write", target_, EBADF);
  if (const int error = WriteAll(Handle(fd_), bytes)) Fail(error);
}

void AtomicFileWriter::Commit() {
  if (committed_) return;
  if (fd_ == -1) ThrowFileError("Cannot write", target_, EBADF);
  const HANDLE h = Handle(fd_);
  // A device was opened directly: closing it completes the write.
  if (tempName_.empty()) {
    fd_ = -1;
    if (!CloseHandle(h)) Fail(LastError());
    committed_ = true;
    return;
  }
  // Flushed and closed before the rename, so the renamed file has every byte on disk; fd_ is
  // cleared first so a Fail from the close does not close the handle again.
  if (!FlushFileBuffers(h)) Fail(LastError());
  fd_ = -1;
  if (!CloseHandle(h)) Fail(LastError());
  // One rename on the volume: readers see the old file or the new one. A
  // file that another program holds open cannot be replaced while it does;
  // a reader lets go soon, so that is waited out for a while.
  const std::wstring temporary = PathFromUtf8(tempName_).native();
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExW(temporary.c_str(), finalPath_.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      break;
    const DWORD error = GetLastError();
    // Only access-denied and sharing-violation errors are retried: 201 tries, 10 ms apart, wait at
    // least 2 s before the write fails and the temporary file is removed.
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == 200)
      Fail(windows::ErrnoOf(error));
    Sleep(10);
  }
  committed_ = true;
}

SpoolFile::SpoolFile() {
  std::filesystem::path name;
  int error = 0;
  // Removed by the system when the handle closes, however the program ends.
  const HANDLE h =
      CreateExclusive(PathFromUtf8(GetTempFolder() + ".pelmorant-spool-"), "",
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, name, error);
  if (h == INVALID_HANDLE_VALUE)
    ThrowFileError("Cannot create a temporary file in", PathFromUtf8(GetTempFolder()), error);
  fd_ = Stored(h);
}

SpoolFile::~SpoolFile() {
  if (fd_ != -1) CloseHandle(Handle(fd_));
}

void SpoolFile::Write(std::string_view bytes) {
  // At the end, whatever a read moved the position to.
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(size_);
  int error = SetFilePointerEx(Handle(fd_), end, nullptr, FILE_BEGIN) ? 0 : LastError();
  if (error == 0) error = WriteAll(Handle(fd_), bytes);
  if (error != 0)
    ThrowFileError("Cannot write a temporary file in", PathFromUtf8(GetTempFolder()), error);
  // size_ grows only after a whole write succeeds, so it stays the offset of the next write and
  // the end that Read may reach.
  size_ += bytes.size();
}

std::size_t SpoolFile::ReadAt(std::size_t offset, char* buffer, std::size_t size) {
  OVERLAPPED at{};
  // The offset is split into DWORD halves: 0x100000010 gives Offset 0x10 and OffsetHigh 1.
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  DWORD read = 0;
  // Zero bytes, past the end, is an error: the Read template advances by what is returned and
  // would never end on 0.
  if (!ReadFile(Handle(fd_), buffer, static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30)),
                &read, &at) ||
      read == 0)
    ThrowFileError("Cannot read a temporary file in", PathFromUtf8(GetTempFolder()),
                   read == 0 ? EIO : LastError());
  return read;
}

void IgnoreFileSizeSignal() {}

FileLock::FileLock(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(file, ec);
  if (ec) resolved = file;
  // An unresolvable path is used as given; "C:\d\set.ini" is locked through "C:\d\.set.ini.lock"
  // in the same folder.
  name_ = resolved.parent_path() / (L"." + resolved.filename().native().substr(0, 200) + L".lock");
  // A lock file being removed by its last holder cannot be opened for a
  // moment; that is waited out, a lasting refusal is not.
  for (int refused = 0;;) {
    const HANDLE h = CreateFileW(name_.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      // Up to 2000 refusals, 1 ms apart, are retried; another error, or a refusal that outlasts
      // them, throws.
      if (GetLastError() == ERROR_ACCESS_DENIED && ++refused < 2000) {
        Sleep(1);
        continue;
      }
      ThrowFileError("Cannot lock", file, LastError());
    }
    OVERLAPPED whole{};
    // Locks the largest range, covering the whole file, and waits without a time limit until the
    // holder lets go, as LOCKFILE_FAIL_IMMEDIATELY is not given.
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
      const int error = LastError();
      CloseHandle(h);
      ThrowFileError("Cannot lock", file, error);
    }
    // The holder before removed the lock file when it let go; a lock taken
    // on that removed file excludes no one, so take the one there now.
    std::uint64_t heldVolume = 0, heldIndex = 0, namedVolume = 0, namedIndex = 0;
    const HANDLE named = OpenForQuery(name_);
    // Equal volume serial and file index mean the held handle is the file the name leads to now.
    const bool same = named != INVALID_HANDLE_VALUE && FileIdOf(h, heldVolume, heldIndex) &&
                      FileIdOf(named, namedVolume, namedIndex) && heldVolume == namedVolume &&
                      heldIndex == namedIndex;
    if (named != INVALID_HANDLE_VALUE) CloseHandle(named);
    if (same) {
      fd_ = Stored(h);
      return;
    }
    // Closing the stale handle releases its lock, and the loop opens the name again.
    CloseHandle(h);
  }
}

FileLock::~FileLock() {
  if (fd_ == -1) return;
  // Removed while it is still held, so no file is left beside the settings.
  DeleteFileW(name_.c_str());
  // Shared for deleting, the held file can be deleted while open; it stays pending until this
  // close, and an open meanwhile gets ERROR_ACCESS_DENIED, which the constructor's retry waits
  // out.
  CloseHandle(Handle(fd_));
}

bool IsRegularFileOrMissing(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // A missing path qualifies only if IsDevice also rejects it; an existing one must be neither a
    // folder nor a device.
    return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) && !IsDevice(path);
  }
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && !IsDevice(path);
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  const HANDLE first = OpenForQuery(a);
  if (first == INVALID_HANDLE_VALUE) return false;
  const HANDLE second = OpenForQuery(b);
  std::uint64_t v1 = 0, i1 = 0, v2 = 0, i2 = 0;
  // Both paths must open and share volume and file index; a non-disk first path, such as a device,
  // never matches.
  const bool same = second != INVALID_HANDLE_VALUE && GetFileType(first) == FILE_TYPE_DISK &&
                    FileIdOf(first, v1, i1) && FileIdOf(second, v2, i2) && v1 == v2 && i1 == i2;
  CloseHandle(first);
  if (second != INVALID_HANDLE_VALUE) CloseHandle(second);
  return same;
}

std::string GetTempFolder() {
  wchar_t buffer[MAX_PATH + 2] = {};
  const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
  // GetTempPathW returns the length without the terminator, 0 on failure, or the needed size when
  // the buffer is short; either failure takes the fixed folder.
  std::string folder = n > 0 && n <= MAX_PATH + 1 ? windows::Utf8(std::wstring_view(buffer, n))
                                                   : std::string("C:\\Windows\\Temp\\");
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

std::string MakeTempFileName() {
  const std::string folder = GetTempFolder();
  std::filesystem::path name;
  int error = 0;
  const HANDLE h = CreateExclusive(PathFromUtf8(folder + "pelmorant-"), "", FILE_ATTRIBUTE_NORMAL,
                                   name, error);
  if (h == INVALID_HANDLE_VALUE)
    ThrowFileError("Cannot create a temporary file in", PathFromUtf8(folder), error);
  // Only the name is returned: the empty file stays in the folder until the caller removes it.
  CloseHandle(h);
  return PathToUtf8(name);
}

std::filesystem::path MakeTempFolder(std::string_view prefix) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path folder =
        PathFromUtf8(GetTempFolder() + std::string(prefix) + RandomNamePart());
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    // A name already taken is retried with a new random part, up to 100 times; any other error
    // gives the empty path.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

void MakeFileOwnerOnly(const std::filesystem::path& file) {
  const HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return;
  }
  const int error = LastError();
  if (error != EEXIST)
    throw std::runtime_error("Cannot make '" + PathToUtf8(file) +
                             "' readable by its owner only: " + std::strerror(error));
  // An existing regular file is left as it is; a folder or device is refused.
  if (!IsRegularFileOrMissing(file))
    throw std::runtime_error("Cannot make '" + PathToUtf8(file) +
                             "' readable by its owner only: not a regular file");
}

FileStamp GetFileStamp(const std::filesystem::path& path) {
  FileStamp stamp;
  if (path.empty()) return stamp;
  const HANDLE h = OpenForQuery(path);
  if (h == INVALID_HANDLE_VALUE) return stamp;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    stamp.exists = true;
    stamp.size = (static_cast<std::uintmax_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // Nanoseconds since 1601, not 1970: 5 ticks give 500; changedNs stays 0, as this information
    // has no status change time.
    stamp.modifiedNs = Ticks(info.ftLastWriteTime) * 100;
    stamp.fileId = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  }
  CloseHandle(h);
  return stamp;
}

bool GetFileDates(const std::filesystem::path& path, FileDates& out) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  // Asked by name, with no handle opened here; false for a path GetFileAttributesExW cannot read.
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
  out.created = ToLocalDateTime(data.ftCreationTime);
  out.accessed = ToLocalDateTime(data.ftLastAccessTime);
  out.written = ToLocalDateTime(data.ftLastWriteTime);
  return true;
}

}  // namespace pelmorant
