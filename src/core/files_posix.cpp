// The POSIX side of the file layer: reading, safe replacing writes, locks,
// file dates and temporary files.
#include "core/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "core/datetime.h"
#include "core/files_common.h"

namespace pelmorant {

namespace {

using files_detail::RandomNamePart;
using files_detail::ThrowFileError;

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Returns the error of close(), 0 when it succeeded.
  int Close() {
    if (fd_ < 0) return 0;
    const int result = ::close(Fd(fd_));
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Writes all of `bytes`; returns 0 or the error number.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// The process's file-creation mask. Read from /proc where it is shown, as
// setting the mask to learn it would race with files created by other
// threads meanwhile.
mode_t CurrentUmask() {
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status))
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(status);
    if (found) return static_cast<mode_t>(mask);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// Creates `prefix` + random part + `suffix` exclusively; returns the
// descriptor and fills `name`, or -1 with errno set.
int CreateExclusive(const std::string& prefix, const std::string& suffix, mode_t mode,
                    std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = prefix + RandomNamePart() + suffix;
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// A path that names a stream of this process or of the system rather than a
// file of its own (/dev/stdout, /dev/fd/1, /proc/self/fd/1): written in place
// even when it leads to a regular file, so the output lands where the stream
// goes.
bool IsStreamPath(const std::filesystem::path& path) {
  const std::string text = path.lexically_normal().string();
  return text.rfind("/dev/", 0) == 0 || text.rfind("/proc/", 0) == 0;
}

// The descriptor a path names when it is one of this process's own streams
// (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N); -1 otherwise.
int OwnStreamDescriptor(const std::filesystem::path& path) {
  const std::string text = path.lexically_normal().string();
  if (text == "/dev/stdout") return 1;
  if (text == "/dev/stderr") return 2;
  for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (text.rfind(prefix, 0) != 0 || text.size() == prefix.size() || text.size() > prefix.size() + 6) {
      continue;
    }
    int fd = 0;
    for (std::size_t i = prefix.size(); i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      fd = fd * 10 + (text[i] - '0');
    }
    return fd;
  }
  return -1;
}

double ToLocalDateTime(const struct timespec& ts) {
  std::tm local{};
  const std::time_t seconds = ts.tv_sec;
  const long offset = localtime_r(&seconds, &local) ? local.tm_gmtoff : 0;
  return FromUnixSeconds(static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9 +
                         static_cast<double>(offset));
}

}  // namespace

ReadOnlyFile::~ReadOnlyFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

int ReadOnlyFile::Open(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  handle_ = fd;
  struct stat info {};
  if (::fstat(fd, &info) != 0) return errno;
  folder_ = S_ISDIR(info.st_mode);
  regular_ = S_ISREG(info.st_mode);
  size_ = regular_ ? static_cast<std::uint64_t>(info.st_size) : 0;
  return 0;
}

long long ReadOnlyFile::Read(char* buffer, std::size_t size, int& error) {
  for (;;) {
    const ssize_t n = ::read(static_cast<int>(handle_), buffer, size);
    if (n >= 0) return n;
    if (errno != EINTR) {
      error = errno;
      return -1;
    }
  }
}

const char* ReadOnlyFile::Map(std::size_t length) {
  void* map =
      ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, static_cast<int>(handle_), 0);
  return map == MAP_FAILED ? nullptr : static_cast<const char*>(map);
}

void ReadOnlyFile::Unmap(const char* data, std::size_t length) {
  ::munmap(const_cast<char*>(data), length);
}

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& target)
    : target_(target), finalPath_(target) {
  if (target.empty()) throw std::runtime_error("Cannot write a file without a name");
  struct stat info {};
  const bool exists = ::stat(target.c_str(), &info) == 0;
  if (!exists && errno != ENOENT) Fail(errno);
  if (exists && !S_ISREG(info.st_mode)) {
    // A device, a pipe, a socket: there is nothing to replace.
    fd_ = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) Fail(errno);
    return;
  }
  struct stat linkInfo {};
  if (::lstat(target.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
    if (exists && IsStreamPath(target)) {
      // Standard output sent to a file: write through the process's own
      // descriptor so the text lands at its position, not over it.
      if (const int own = OwnStreamDescriptor(target); own >= 0 && ::fcntl(own, F_GETFD) != -1) {
        fd_ = own;
        ownsFd_ = false;
        return;
      }
      fd_ = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
      if (fd_ < 0) Fail(errno);
      return;
    }
    // Replace the file the link leads to and keep the link.
    std::error_code ec;
    finalPath_ = std::filesystem::weakly_canonical(target, ec);
    if (ec) Fail(ec.value());
  }
  if (exists) {
    // A file that may not be written is not replaced either, although the
    // folder would allow the rename; no write bit at all counts as read-only
    // for the superuser too.
    if ((info.st_mode & 0222) == 0 || ::access(finalPath_.c_str(), W_OK) != 0) {
      const int error = (info.st_mode & 0222) == 0 ? EACCES : errno;
      if (error == EACCES || error == EPERM || error == EROFS) {
        throw std::runtime_error("Cannot write '" + target_.string() +
                                 "': the file is read-only; it was left unchanged");
      }
      Fail(error);
    }
    finalMode_ = info.st_mode & 07777;
    keepOwner_ = true;
    ownerId_ = info.st_uid;
    groupId_ = info.st_gid;
  } else {
    finalMode_ = 0666 & ~CurrentUmask();
  }

  const std::filesystem::path folder = finalPath_.parent_path();
  // Hidden, named after the target (cut so that the name stays within the
  // file-name limit), with a random part. Readable by the owner only while
  // it is written: the bytes may not be meant for everyone.
  const std::string base = finalPath_.filename().string().substr(0, 200);
  const std::string prefix =
      (folder.empty() ? std::string() : folder.string() + "/") + "." + base + ".";
  fd_ = CreateExclusive(prefix, ".tmp", 0600, tempName_);
  if (fd_ < 0) Fail(errno);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0 && ownsFd_) ::close(Fd(fd_));
  if (!committed_ && !tempName_.empty()) ::unlink(tempName_.c_str());
}

void AtomicFileWriter::Fail(int error) {
  if (fd_ >= 0 && ownsFd_) ::close(Fd(fd_));
  fd_ = -1;
  if (!tempName_.empty()) ::unlink(tempName_.c_str());
  tempName_.clear();
  ThrowFileError("Cannot write", target_, error);
}

void AtomicFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0) ThrowFileError("Cannot write", target_, EBADF);
  if (const int error = WriteAll(Fd(fd_), bytes)) Fail(error);
}

void AtomicFileWriter::Commit() {
  if (committed_) return;
  if (fd_ < 0) ThrowFileError("Cannot write", target_, EBADF);
  if (tempName_.empty()) {
    if (ownsFd_) {
      const int result = ::close(Fd(fd_));
      fd_ = -1;
      if (result != 0) Fail(errno);
    }
    committed_ = true;
    return;
  }
  if (keepOwner_) {
    // Keeping the owner works only for a privileged user and is not needed
    // otherwise; the owner first, as changing it clears set-id bits.
    if (::fchown(Fd(fd_), static_cast<uid_t>(ownerId_), static_cast<gid_t>(groupId_)) != 0) {
    }
  }
  if (::fchmod(Fd(fd_), static_cast<mode_t>(finalMode_)) != 0) Fail(errno);
  if (::fsync(Fd(fd_)) != 0) Fail(errno);
  const int result = ::close(Fd(fd_));
  fd_ = -1;
  if (result != 0) Fail(errno);
  if (::rename(tempName_.c_str(), finalPath_.c_str()) != 0) Fail(errno);
  committed_ = true;
  // Make the rename itself durable; a failure here loses nothing written.
  const std::filesystem::path folder = finalPath_.parent_path();
  FileDescriptor dir(
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

SpoolFile::SpoolFile() {
  std::string name;
  fd_ = CreateExclusive(GetTempFolder() + ".pelmorant-spool-", "", 0600, name);
  if (fd_ < 0) ThrowFileError("Cannot create a temporary file in", GetTempFolder(), errno);
  ::unlink(name.c_str());
}

SpoolFile::~SpoolFile() {
  if (fd_ >= 0) ::close(Fd(fd_));
}

void SpoolFile::Write(std::string_view bytes) {
  if (const int error = WriteAll(Fd(fd_), bytes))
    ThrowFileError("Cannot write a temporary file in", GetTempFolder(), error);
  size_ += bytes.size();
}

std::size_t SpoolFile::ReadAt(std::size_t offset, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::pread(Fd(fd_), buffer, size, static_cast<off_t>(offset));
    if (n > 0) return static_cast<std::size_t>(n);
    if (n < 0 && errno == EINTR) continue;
    ThrowFileError("Cannot read a temporary file in", GetTempFolder(), n < 0 ? errno : EIO);
  }
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

FileLock::FileLock(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(file, ec);
  if (ec) resolved = file;
  const std::filesystem::path folder = resolved.parent_path();
  name_ = (folder.empty() ? std::string() : folder.string() + "/") + "." +
          resolved.filename().string().substr(0, 200) + ".lock";
  for (;;) {
    fd_ = ::open(name_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) ThrowFileError("Cannot lock", file, errno);
    int result = 0;
    while ((result = ::flock(Fd(fd_), LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
      const int error = errno;
      ::close(Fd(fd_));
      fd_ = -1;
      ThrowFileError("Cannot lock", file, error);
    }
    // The holder before removed the lock file when it let go; a lock taken
    // on that removed file excludes no one, so take the one there now.
    struct stat held {}, named {};
    if (::fstat(Fd(fd_), &held) == 0 && ::stat(name_.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
      return;
    ::close(Fd(fd_));
  }
}

FileLock::~FileLock() {
  if (fd_ < 0) return;
  // Removed while it is still held, so no file is left beside the settings;
  // a process waiting on it then sees that it is gone and starts again.
  ::unlink(name_.c_str());
  ::close(Fd(fd_));
}

bool IsRegularFileOrMissing(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR;
  return S_ISREG(info.st_mode);
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat first {}, second {};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string GetTempFolder() {
  const char* env = std::getenv("TMPDIR");
  std::string folder = env && *env ? env : "/tmp";
  if (folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

std::filesystem::path MakeTempFolder(std::string_view prefix) {
  std::string pattern = GetTempFolder() + std::string(prefix) + "XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

void MakeFileOwnerOnly(const std::filesystem::path& file) {
  const auto fail = [&file](const char* reason) {
    throw std::runtime_error("Cannot make '" + file.string() +
                             "' readable by its owner only: " + reason);
  };
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return;
  }
  if (errno != EEXIST) fail(std::strerror(errno));
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) fail(std::strerror(errno));
  // A device or a pipe named as the settings file keeps its own permissions.
  if (!S_ISREG(info.st_mode)) fail("not a regular file");
  if ((info.st_mode & 07777) != (S_IRUSR | S_IWUSR) && ::chmod(file.c_str(), S_IRUSR | S_IWUSR) != 0)
    fail(std::strerror(errno));
}

FileStamp GetFileStamp(const std::filesystem::path& path) {
  FileStamp stamp;
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return stamp;
  stamp.exists = true;
  stamp.size = static_cast<std::uintmax_t>(st.st_size);
  stamp.modifiedNs = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  stamp.changedNs = st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
  stamp.fileId = static_cast<std::uint64_t>(st.st_ino);
  return stamp;
}

std::string MakeTempFileName() {
  const std::string folder = GetTempFolder();
  std::string name;
  // Owner-only: the folder is shared with other users.
  FileDescriptor fd(CreateExclusive(folder + "pelmorant-", "", 0600, name));
  if (fd.get() < 0) ThrowFileError("Cannot create a temporary file in", folder, errno);
  return name;
}

bool GetFileDates(const std::filesystem::path& path, FileDates& out) {
  // Opened for reading like any file whose dates the report shows; a pipe
  // must not block the open.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return false;
  struct statx info {};
  if (::statx(fd.get(), "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
    return false;
  }
  const auto toTimespec = [](const struct statx_timestamp& t) {
    struct timespec ts {};
    ts.tv_sec = static_cast<std::time_t>(t.tv_sec);
    ts.tv_nsec = static_cast<long>(t.tv_nsec);
    return ts;
  };
  // Without a birth time the last status change stands in for creation.
  const bool hasBirth = (info.stx_mask & STATX_BTIME) != 0;
  out.created = ToLocalDateTime(toTimespec(hasBirth ? info.stx_btime : info.stx_ctime));
  out.accessed = ToLocalDateTime(toTimespec(info.stx_atime));
  out.written = ToLocalDateTime(toTimespec(info.stx_mtime));
  return true;
}

}  // namespace pelmorant
