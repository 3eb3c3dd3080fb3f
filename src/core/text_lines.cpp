#include "core/text_lines.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <iterator>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "core/byte_scan.h"
#include "core/encoding.h"
#include "core/files.h"

namespace pelmorant {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Line starts are kept as 32-bit offsets.
constexpr std::size_t kLargestText = std::numeric_limits<std::uint32_t>::max();

[[noreturn]] void ThrowReadError(const std::filesystem::path& path, const std::string& why) {
  throw std::runtime_error("Cannot read '" + PathToUtf8(path) + "': " + why);
}

// malloc'ed so that growing the buffer for decoding can keep it in place.
char* Allocate(std::size_t size) {
  char* p = static_cast<char*>(std::malloc(size == 0 ? 1 : size));
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

TextLines& TextLines::operator=(TextLines&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mappedLength_ = std::exchange(other.mappedLength_, 0);
    begin_ = other.begin_;
    starts_ = std::move(other.starts_);
  }
  return *this;
}

TextLines::~TextLines() { Release(); }

void TextLines::Release() {
  if (mappedLength_ != 0)
    ReadOnlyFile::Unmap(data_, mappedLength_);
  else
    std::free(data_);
  data_ = nullptr;
  mappedLength_ = 0;
}

TextLines TextLines::ReadFile(const std::filesystem::path& path, Access access) {
  ReadOnlyFile file;
  if (const int error = file.Open(path)) ThrowReadError(path, std::strerror(error));
  if (file.IsFolder()) ThrowReadError(path, std::strerror(EISDIR));
  if (file.IsRegular() && file.Size() >= kLargestText)
    ThrowReadError(path, "the file is larger than 4 GiB");

  TextLines lines;
  if (access == Access::kMap && file.IsRegular() && file.Size() > 0) {
    const auto length = static_cast<std::size_t>(file.Size());
    if (const char* map = file.Map(length)) {
      lines.Adopt(const_cast<char*>(map), length, length, true);
      return lines;
    }
    // A file system that cannot map files is read the ordinary way.
  }

  // The size of a regular file is known; anything else (a pipe) is read in
  // growing steps.
  std::size_t capacity =
      file.IsRegular() ? static_cast<std::size_t>(file.Size()) + 1 : std::size_t{1} << 16;
  char* data = Allocate(capacity);
  std::size_t size = 0;
  try {
    for (;;) {
      if (size == capacity) {
        capacity *= 2;
        if (capacity > kLargestText) ThrowReadError(path, "the file is larger than 4 GiB");
        char* grown = static_cast<char*>(std::realloc(data, capacity));
        if (grown == nullptr) throw std::bad_alloc();
        data = grown;
      }
      int error = 0;
      const long long n = file.Read(data + size, capacity - size, error);
      if (n < 0) ThrowReadError(path, std::strerror(error));
      if (n == 0) break;
      size += static_cast<std::size_t>(n);
    }
  } catch (...) {
    std::free(data);
    throw;
  }
  lines.Adopt(data, size, capacity, false);
  return lines;
}

TextLines TextLines::FromBytes(std::string_view bytes) {
  if (bytes.size() > kLargestText) throw std::runtime_error("the text is larger than 4 GiB");
  char* data = Allocate(bytes.size());
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  TextLines lines;
  lines.Adopt(data, bytes.size(), bytes.size(), false);
  return lines;
}

TextLines TextLines::FromLines(const StringList& lines) {
  std::string text;
  std::size_t size = 0;
  for (const auto& line : lines) size += line.size() + 1;
  text.reserve(size);
  for (const auto& line : lines) {
    text += line;
    text += '\n';
  }
  return FromBytes(text);
}

void TextLines::Adopt(char* data, std::size_t size, std::size_t capacity, bool mapped) {
  data_ = data;
  size_ = size;
  mappedLength_ = mapped ? size : 0;
  // The line breaks are found in the same pass that tells whether the text
  // is plain ASCII, which needs no further check to be taken as UTF-8. A
  // byte-order mark (UTF-8 text only) is not part of the first line.
  begin_ = Text().substr(0, kUtf8Bom.size()) == kUtf8Bom ? kUtf8Bom.size() : 0;
  if (!Index() || IsValidUtf8(Text())) return;
  // Windows-1250: decoded in place, from the end of a buffer grown to the
  // decoded length; the bytes of a mapped file are copied there first.
  const std::size_t decoded = Cp1250ToUtf8Size(Text());
  if (decoded > kLargestText) throw std::runtime_error("the text is larger than 4 GiB");
  if (mapped) {
    char* copy = Allocate(decoded);
    std::memcpy(copy + (decoded - size), data_, size);
    Release();
    data_ = copy;
  } else {
    if (decoded > capacity) {
      char* grown = static_cast<char*>(std::realloc(data_, decoded));
      if (grown == nullptr) throw std::bad_alloc();
      data_ = grown;
    }
    std::memmove(data_ + (decoded - size), data_, size);
  }
  Cp1250ToUtf8InPlace(data_, decoded, size);
  size_ = decoded;
  begin_ = 0;
  Index();
}

std::optional<std::size_t> TextLines::LineStartingAt(std::size_t offset) const {
  const auto it = std::lower_bound(starts_.begin(), starts_.end(), offset);
  if (it == starts_.end() || *it != offset) return std::nullopt;
  return static_cast<std::size_t>(it - starts_.begin());
}

bool TextLines::Index() {
  starts_.clear();
  const char* text = data_;
  std::size_t i = begin_;
  if (i >= size_) return false;
  starts_.reserve(size_ / 32 + 1);
  starts_.push_back(static_cast<std::uint32_t>(i));
  // The whole blocks by the vector scan, its finds gathered in a piece of
  // room at a time; then the rest one byte at a time.
  scan::LineScan state;
  std::uint32_t found[1024];
  for (;;) {
    std::size_t written = 0;
    i = scan::FindLineStarts(text, size_, i, state, found, std::size(found), written);
    starts_.insert(starts_.end(), found, found + written);
    if (i + scan::kBlock > size_) break;
  }
  unsigned char high = state.high ? 0x80 : 0;
  // From the last byte the scan read on: a line break there decides whether
  // the next byte begins a line. A byte ends a line break unless it is a CR
  // that an LF follows.
  if (i > begin_) --i;
  for (; i < size_; ++i) {
    const char c = text[i];
    high |= static_cast<unsigned char>(c);
    const bool breakEnds = c == '\n' || (c == '\r' && (i + 1 == size_ || text[i + 1] != '\n'));
    if (breakEnds && i + 1 < size_) starts_.push_back(static_cast<std::uint32_t>(i + 1));
  }
  return (high & 0x80) != 0;
}

}  // namespace pelmorant
