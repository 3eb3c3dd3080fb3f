/*
 * Tests the core file helpers: splitting names and lines, reading text with decoding, replacing
 * whole files through a temporary file beside the target, making temporary files, and reading file
 * dates. The fixture gives each test a fresh folder and deletes it afterwards. Its entry count
 * shows that no temporary file is left after a success or a failure. POSIX-only cases skip on
 * Windows. Tests that change process-wide state (umask, the file-size limit, SIGXFSZ handling,
 * TMPDIR) either restore it themselves or make the change in a forked child.
 */
#include "core/files.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/datetime.h"
#include "core/text_lines.h"
#include "scoped_env.h"

namespace pelmorant {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty path from MakeTempFolder means no folder was made, so every later step would fail;
    // the test stops here instead.
    dir_ = MakeTempFolder("pm-core-");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ec;
    // Owner permissions are added back first because a test may leave the folder without write
    // permission, and then remove_all could not delete its entries. The error_code overloads keep
    // teardown from throwing.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  // A failed read returns the marker text rather than throwing, so a missing file shows up as a
  // mismatch in the expectation.
  static std::string Slurp(const fs::path& p) { return ReadFileBytes(p).value_or("<unreadable>"); }
  static void Put(const fs::path& p, const std::string& bytes) {
    // Binary mode keeps bytes such as "\r\n" unchanged on every system.
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // Everything in the folder, to see that no temporary file was left behind.
  std::size_t EntryCount() const {
    // Counts only the direct entries of dir_, without recursing.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }
  fs::path dir_;
};

// ExtractNameOnly drops the folder and the last extension. A leading dot (".profile") counts as an
// extension, which leaves an empty name. A dot inside a folder name ("dir.d/name") is not an
// extension, both "/" and "\" separate folders, and a trailing dot is removed.
TEST(FileNames, NameOnlyAndStripExtension) {
  struct Case {
    const char* path;
    const char* name;
    const char* stripped;
  };
  const Case cases[] = {
      {"/data/job.raw", "job", "/data/job"},
      {"a.txt.txt", "a", "a"},
      {"/home/u/.profile", "", "/home/u/"},
      {"C:\\Pomiary\\dzialka.rw5", "dzialka", "C:\\Pomiary\\dzialka"},
      {"dir.d/name", "name", "dir.d/name"},
      {"x.tar.gz", "x.tar", "x.tar"},
      {"plain", "plain", "plain"},
      {"dot.", "dot", "dot"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractNameOnly(c.path), c.name) << c.path;
    EXPECT_EQ(StripExtension(c.path), c.stripped) << c.path;
  }
}

// "\n", "\r\n" and a lone "\r" each end a line. A final break adds no empty line, so "\n" gives
// one empty line and "" gives none. "a\r\r\nb" is read as a lone CR followed by CRLF, which leaves
// an empty middle line.
TEST(SplitLines, AllLineBreaks) {
  struct Case {
    const char* text;
    StringList lines;
  };
  const Case cases[] = {
      {"a\nb", {"a", "b"}},       {"a\r\nb\r\n", {"a", "b"}}, {"a\rb\r", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}}, {"a\r\r\nb", {"a", "", "b"}}, {"\n", {""}},
      {"", {}},                   {"a\n\n", {"a", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST_F(FilesTest, ReadTextLinesDecodesAndNamesTheFileOnError) {
  // These bytes are not valid UTF-8. ReadTextLines is expected to decode them from a single-byte
  // code page into the UTF-8 on the next line and to drop the CRLF endings.
  Put(dir_ / "cp.txt", "\xa3\xf3" "d\x9f\r\nx\r\n");
  EXPECT_EQ(ReadTextLines(dir_ / "cp.txt"), (StringList{"\xc5\x81\xc3\xb3" "d\xc5\xba", "x"}));
  // The two readers report a missing file differently: ReadFileBytes returns an empty optional,
  // while ReadTextLines throws with the file's name in its message.
  EXPECT_FALSE(ReadFileBytes(dir_ / "missing.txt").has_value());
  try {
    ReadTextLines(dir_ / "missing.txt");
    FAIL() << "no error for a missing file";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos) << e.what();
  }
  EXPECT_THROW(ReadTextLines(dir_), std::runtime_error);  // a folder
}

// The chmod between the two writes sets a mode the first write did not create. Finding 0640
// afterwards shows that the replacement carried the old file's bits over. A count of one entry
// shows that the temporary file was renamed onto the target.
TEST_F(FilesTest, ReplacesAndKeepsPermissions) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX only: permission bits and the umask";
#else
  const fs::path target = dir_ / "report.txt";
  WriteFileReplacing(target, "first");
  EXPECT_EQ(Slurp(target), "first");
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  WriteFileReplacing(target, "second\r\n");
  EXPECT_EQ(Slurp(target), "second\r\n");
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(EntryCount(), 1u);
#endif
}

// The hidden temporary file of the target, while one is being written.
fs::path TemporaryBeside(const fs::path& folder) {
  // Returns the first ".tmp" entry of the folder, or an empty path when there is none. The caller
  // relies on the writer keeping exactly one such file there.
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".tmp") return entry.path();
  return {};
}

TEST_F(FilesTest, PrivateWhileWrittenThenTheFinalPermissions) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX only: permission bits and the umask";
#else
  struct Case {
    mode_t umask;
    unsigned existingMode;  // 0: a new file
    unsigned finalMode;
  };
  // A new file gets 0666 less the umask; for example 0666 & ~022 = 0644. An existing file keeps
  // its own mode whatever the umask is, e.g. 0644 under umask 077.
  const Case cases[] = {
      {022, 0, 0644}, {077, 0, 0600}, {002, 0, 0664},  // new: 0666 less the umask
      {077, 0644, 0644}, {022, 0660, 0660},          // existing: its own
  };
  for (const Case& c : cases) {
    const fs::path target = dir_ / "report.txt";
    // Each case starts without the target, unless the case then creates it with the given mode.
    fs::remove(target);
    if (c.existingMode != 0) {
      Put(target, "old");
      ASSERT_EQ(chmod(target.c_str(), c.existingMode), 0);
    }
    // umask returns the previous mask, which is restored only after the writer has been destroyed,
    // so the following cases start from the original mask.
    const mode_t saved = umask(c.umask);
    {
      AtomicFileWriter writer(target);
      writer.Write("secret coordinates");
      const fs::path temporary = TemporaryBeside(dir_);
      ASSERT_FALSE(temporary.empty());
      struct stat info {};
      ASSERT_EQ(stat(temporary.c_str(), &info), 0);
      // While the file is being written, its temporary file is 0600 under every umask. Other users
      // cannot read the content before Commit gives the file its final mode.
      EXPECT_EQ(info.st_mode & 07777, 0600u) << "umask " << std::oct << c.umask;
      writer.Commit();
    }
    umask(saved);
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.finalMode) << "umask " << std::oct << c.umask;
    EXPECT_EQ(Slurp(target), "secret coordinates");
    EXPECT_EQ(EntryCount(), 1u);
  }
#endif
}

TEST_F(FilesTest, ReadOnlyTargetIsRefusedNotReplaced) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX only: permission bits and symbolic links";
#else
  // Read-only for everyone (which binds the superuser here too), and
  // through a link.
  const fs::path target = dir_ / "settings.ini";
  Put(target, "kept");
  ASSERT_EQ(chmod(target.c_str(), 0444), 0);
  fs::create_symlink("settings.ini", dir_ / "link.ini");
  // The plain file and the link to it must both be refused. The message must contain "read-only"
  // and the filename that was passed (link.ini for the link).
  for (const fs::path& path : {target, dir_ / "link.ini"}) {
    try {
      WriteFileReplacing(path, "new");
      FAIL() << "a read-only file was replaced through " << path;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(path.filename().string()), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(Slurp(target), "kept");
  // Two entries remain, the file and the link; no temporary file was left.
  EXPECT_EQ(EntryCount(), 2u);
#endif
}

TEST_F(FilesTest, FileSizeLimitRemovesTheTemporaryFile) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX only: the file-size limit";
#else
  // In a child: the limit and the ignored signal are the whole process's.
  // Without IgnoreFileSizeSignal() the signal would end the child with its
  // temporary file left behind.
  const fs::path target = dir_ / "big.txt";
  Put(target, "old");
  // The file-size limit and the ignored signal apply to the whole process, so they are set only in
  // the child.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    IgnoreFileSizeSignal();
    struct rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      AtomicFileWriter writer(target);
      for (int i = 0; i < 100; ++i) writer.Write(std::string(100, 'x'));
      writer.Commit();
    } catch (const std::runtime_error& e) {
      // The exit code tells the parent the outcome: 3 for an error mentioning "File too large", 4
      // for any other error, and 5 when every write and the Commit succeeded despite the limit.
      _exit(std::string(e.what()).find("File too large") != std::string::npos ? 3 : 4);
    }
    _exit(5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by SIGXFSZ stops the test here, before its exit code is checked.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(Slurp(target), "old");
  EXPECT_EQ(EntryCount(), 1u);
#endif
}

TEST_F(FilesTest, RegularFilesAndMissingOnesMayBeSettings) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX only: pipes and devices of /dev and /proc";
#else
  Put(dir_ / "plain.ini", "");
  ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  // A missing path counts as acceptable. A pipe, a folder and a character device do not.
  EXPECT_TRUE(IsRegularFileOrMissing(dir_ / "plain.ini"));
  EXPECT_TRUE(IsRegularFileOrMissing(dir_ / "missing.ini"));
  EXPECT_FALSE(IsRegularFileOrMissing(dir_ / "pipe"));
  EXPECT_FALSE(IsRegularFileOrMissing(dir_));
  EXPECT_FALSE(IsRegularFileOrMissing("/dev/null"));
#endif
}

TEST_F(FilesTest, ReplacesTheFileBehindASymlink) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX only: permission bits and symbolic links";
#else
  Put(dir_ / "real.txt", "old");
  fs::create_symlink("real.txt", dir_ / "link.txt");
  // Writing through the link must leave the link in place and replace the content of the file it
  // points to.
  WriteFileReplacing(dir_ / "link.txt", "new");
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
  EXPECT_EQ(Slurp(dir_ / "real.txt"), "new");
#endif
}

// A name with Polish letters, replaced whole, read back by every reader; the
// bytes are written as they are (no CR added before a LF on any system).
TEST_F(FilesTest, AFileNamedInPolishIsReplacedAndReadBack) {
  const fs::path target = dir_ / PathFromUtf8("raport żółw.txt");
  WriteFileReplacing(target, "old\r\n");
  WriteFileReplacing(target, "nowy\r\nżółw\n");
  EXPECT_EQ(Slurp(target), "nowy\r\nżółw\n");
  EXPECT_EQ(EntryCount(), 1u) << "a temporary file was left behind";
  EXPECT_EQ(PathToUtf8(target.filename()), "raport żółw.txt");
  EXPECT_EQ(ReadTextLines(target), (StringList{"nowy", "żółw"}));
  // Reading by copy and reading through a mapping must give the same lines.
  for (const auto access : {TextLines::Access::kCopy, TextLines::Access::kMap}) {
    const TextLines lines = TextLines::ReadFile(target, access);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "żółw");
  }
  // The path built by PathFromUtf8 and the one built from a u8 literal must name the same file.
  EXPECT_TRUE(SameFile(target, dir_ / u8"raport żółw.txt"));
  FileDates dates;
  EXPECT_TRUE(GetFileDates(target, dates));
}

TEST_F(FilesTest, FailureLeavesNothingBehind) {
  // The folder does not exist, so the temporary file cannot be created either.
  const fs::path nowhere = dir_ / "no-such-folder" / "out.txt";
  try {
    WriteFileReplacing(nowhere, "x");
    FAIL() << "no error for a missing folder";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("out.txt"), std::string::npos) << e.what();
  }
  // Zero entries: neither the target nor a temporary file was created.
  EXPECT_EQ(EntryCount(), 0u);
}

TEST_F(FilesTest, FailedWriteKeepsTheOldFile) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX only: the file-size limit";
#else
  const fs::path target = dir_ / "keep.txt";
  Put(target, "old contents");
  // A file-size limit makes the write itself fail half-way (EFBIG).
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
  // process. The old handler is put back below.
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // A limit of 4 bytes stops the temporary file part way through the new contents.
  small.rlim_cur = 4;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  EXPECT_THROW(WriteFileReplacing(target, "much longer new contents"), std::runtime_error);
  // The limit is restored right after the call, so later tests run without it.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(Slurp(target), "old contents");
  EXPECT_EQ(EntryCount(), 1u);
#endif
}

TEST_F(FilesTest, UnwritableFolderKeepsTheOldFile) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX only: permission bits and the umask";
#else
  // The superuser ignores folder permissions, so the expected failure would not happen.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const fs::path target = dir_ / "keep.txt";
  Put(target, "old");
  // Without write permission on the folder, no temporary file can be created beside the target, so
  // the replacement has to fail. Permissions are restored before the file is read back.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THROW(WriteFileReplacing(target, "new"), std::runtime_error);
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(Slurp(target), "old");
  EXPECT_EQ(EntryCount(), 1u);
#endif
}

TEST_F(FilesTest, DevicesAndPipesAreWrittenDirectly) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX only: pipes and devices of /dev and /proc";
#else
  // A character device is written directly rather than replaced, so /dev/null is still a device
  // afterwards.
  WriteFileReplacing("/dev/null", "discarded");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a FIFO for writing blocks until a reader opens it, so the reader runs on its own
  // thread. join waits until it has read everything.
  std::thread reader([&] { received = Slurp(fifo); });
  WriteFileReplacing(fifo, "through the pipe");
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(EntryCount(), 1u);
#endif
}

TEST_F(FilesTest, OwnStreamIsWrittenAtItsPosition) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX only: pipes and devices of /dev and /proc";
#else
  if (!fs::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc";
  // As with "--output /dev/stdout > file": the text follows what the stream
  // already holds and the file is not replaced.
  const fs::path file = dir_ / "stream.txt";
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "before|", 7), 7);
  struct stat before {};
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  // The /proc path refers to this process's open descriptor. The text lands at that descriptor's
  // current offset, after "before|", and the next write on fd continues after it.
  WriteFileReplacing("/proc/self/fd/" + std::to_string(fd), "written|");
  ASSERT_EQ(write(fd, "after", 5), 5);
  close(fd);
  EXPECT_EQ(Slurp(file), "before|written|after");
  struct stat after {};
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  // The same inode shows that the file was written in place, not swapped for a renamed temporary
  // file.
  EXPECT_EQ(after.st_ino, before.st_ino);
#endif
}

TEST_F(FilesTest, TempFilesAreNewAndPrivate) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX only: TMPDIR names the temporary folder";
#else
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  // With TMPDIR set to dir_, GetTempFolder returns that folder with a trailing "/". With TMPDIR
  // empty, it falls back to "/tmp/".
  setenv("TMPDIR", dir_.c_str(), 1);
  EXPECT_EQ(GetTempFolder(), dir_.string() + "/");
  const std::string a = MakeTempFileName();
  const std::string b = MakeTempFileName();
  setenv("TMPDIR", "", 1);
  EXPECT_EQ(GetTempFolder(), "/tmp/");
  // TMPDIR is restored, or unset if it was not set before, before any expectation can end the
  // test.
  if (old) {
    setenv("TMPDIR", saved.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_NE(a, b);
  // MakeTempFileName creates the file itself: an empty regular file with mode 0600 inside the
  // chosen folder.
  EXPECT_EQ(fs::path(a).parent_path(), dir_);
  struct stat info {};
  ASSERT_EQ(stat(a.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_size, 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
#endif
}

TEST_F(FilesTest, FileDatesInLocalTime) {
  FileDates dates;
  FileDates missing;
  {
    // Two hours east of UTC, all year round.
#ifdef _WIN32
    const test::ScopedTimeZone zone("South Africa Standard Time");
#else
    // POSIX TZ syntax: the angle brackets quote the zone's name, and "-2" means two hours ahead of
    // UTC, because POSIX reverses the sign.
    const test::ScopedTimeZone zone("<+02>-2");
#endif
    ASSERT_TRUE(zone.Selected());
    const fs::path file = dir_ / "dated.txt";
    Put(file, "x");
    const std::time_t written = 1709208000;  // 2024-02-29 12:00:00 UTC
#ifdef _WIN32
    const auto fileTime = [](std::time_t t) {
      // A FILETIME counts 100-nanosecond ticks. The seconds are shifted by the offset between the
      // two epochs and multiplied by 10^7, then split into low and high 32-bit halves.
      const unsigned long long ticks = (static_cast<unsigned long long>(t) + 11644473600ULL) * 10000000ULL;
      return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    };
    const FILETIME accessedAt = fileTime(written - 60), writtenAt = fileTime(written);
    const HANDLE h = CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(h, nullptr, &accessedAt, &writtenAt));
    CloseHandle(h);
#else
    // times[0] is the access time and times[1] the modification time. Access is set one minute
    // earlier so the two fields can be told apart.
    const struct timespec times[2] = {{written - 60, 0}, {written, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
#endif
    EXPECT_TRUE(GetFileDates(file, dates));
    // The sentinel 7 checks that a failed GetFileDates leaves the structure untouched.
    missing.written = 7;
    EXPECT_FALSE(GetFileDates(dir_ / "missing", missing));
  }
  // 1e-6 of a day is about 0.086 s.
  const double tol = 1e-6;  // days, under 0.1 s
  // Dates are day numbers in local time. 12:00 UTC plus two hours gives 14:00, and the access time
  // one minute earlier gives 13:59.
  EXPECT_NEAR(dates.written, EncodeDate(2024, 2, 29) + EncodeTime(14, 0, 0), tol);
  EXPECT_NEAR(dates.accessed, EncodeDate(2024, 2, 29) + EncodeTime(13, 59, 0), tol);
  // The test does not set the creation time, so only a lower bound is checked.
  EXPECT_GT(dates.created, EncodeDate(2020, 1, 1));
  EXPECT_EQ(missing.written, 7);
}

}  // namespace
}  // namespace pelmorant
