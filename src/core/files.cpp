// File helpers that are the same on every system: names, whole-file reading
// through ReadOnlyFile, and the conversions between paths and UTF-8.
#include "core/files.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>

#include "core/encoding.h"
#include "core/files_common.h"

namespace pelmorant {

namespace files_detail {

// Two draws, the first shifted 32 bits up, are mixed into one value whose nibbles are written
// lowest first, so a value ending in 0xAB gives a part starting "ba".
std::string RandomNamePart() {
  std::random_device device;
  const unsigned long long value =
      (static_cast<unsigned long long>(device()) << 32) ^ static_cast<unsigned long long>(device());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string part(16, '0');
  for (std::size_t i = 0; i < part.size(); ++i) part[i] = kHex[(value >> (4 * i)) & 0xF];
  return part;
}

// The path goes through PathToUtf8, so wide Windows names read correctly, and the reason is
// std::strerror of the errno-style number.
void ThrowFileError(const char* what, const std::filesystem::path& path, int error) {
  throw std::runtime_error(std::string(what) + " '" + PathToUtf8(path) + "': " +
                           std::strerror(error));
}

}  // namespace files_detail

namespace {

using files_detail::ThrowFileError;

bool IsPathDelimiter(char c) { return c == '/' || c == '\\'; }

// The index just past the last '/' or '\\', both taken on every system: "dir/a.txt" gives 4,
// "a.txt" gives 0.
std::size_t NameStart(std::string_view path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsPathDelimiter(path[i - 1])) return i;
  }
  return 0;
}

// The whole file into `bytes`; 0 or the error number.
int ReadAll(const std::filesystem::path& path, std::string& bytes) {
  ReadOnlyFile file;
  if (const int error = file.Open(path)) return error;
  if (file.IsFolder()) return EISDIR;
  // A pipe or device has no known size and is read to its end without reserving.
  if (file.IsRegular()) bytes.reserve(static_cast<std::size_t>(file.Size()));
  char buffer[65536];
  int error = 0;
  for (;;) {
    const long long n = file.Read(buffer, sizeof buffer, error);
    if (n < 0) return error;
    if (n == 0) return 0;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

std::filesystem::path PathFromUtf8(std::string_view utf8) {
#ifdef _WIN32
  return std::filesystem::path(
      std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
#else
  return std::filesystem::path(utf8);
#endif
}

std::string PathToUtf8(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
#else
  return path.native();
#endif
}

std::string ExtractNameOnly(std::string_view path) {
  const std::string_view name = path.substr(NameStart(path));
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::string(name);
  const std::string_view extension = name.substr(dot);
  // The name is cut where the last extension's text first appears: "x.tar.gz" gives "x.tar", but
  // "a.gz.tar.gz" gives "a".
  return std::string(name.substr(0, name.find(extension)));
}

std::string StripExtension(std::string_view path) {
  // Only the name part is searched for dots, so "d.x/y.txt" gives "d.x/y".
  std::string result(path.substr(0, NameStart(path)));
  result += ExtractNameOnly(path);
  return result;
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
  std::string bytes;
  // Any error, a folder included, gives std::nullopt; the error number is dropped.
  if (ReadAll(path, bytes) != 0) return std::nullopt;
  return bytes;
}

StringList SplitLines(std::string_view text) {
  StringList lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.emplace_back(text.substr(start, i - start));
    // A CR directly followed by LF ends one line, not two: "a\r\n\nb" gives "a", "", "b".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

StringList ReadTextLines(const std::filesystem::path& path) {
  std::string bytes;
  if (const int error = ReadAll(path, bytes)) ThrowFileError("Cannot read", path, error);
  return SplitLines(DecodeInput(bytes));
}

void WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes) {
  AtomicFileWriter file(path);
  // If Write or Commit throws, the writer's destructor removes the temporary file and the target
  // keeps its old content.
  file.Write(bytes);
  file.Commit();
}

}  // namespace pelmorant
