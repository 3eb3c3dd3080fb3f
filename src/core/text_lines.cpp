#include "core/text_lines.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  unsigned char high = 0;  // the high bits of every byte seen, or-ed
  if (i >= size_) return false;
  starts_.reserve(size_ / 32 + 1);
  starts_.push_back(static_cast<std::uint32_t>(i));
  // A line break is LF, CR LF or a CR alone; the next line starts after it.
  const auto lineBreakAt = [&](std::size_t at) {
    std::size_t next = at + 1;
    if (text[at] == '\r' && next < size_ && text[next] == '\n') ++next;
    if (next < size_) starts_.push_back(static_cast<std::uint32_t>(next));
    return next;
  };
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  __m128i highBits = _mm_setzero_si128();
  while (i + 16 <= size_) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    highBits = _mm_or_si128(highBits, chunk);
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, cr))));
    if (mask == 0) {
      i += 16;
      continue;
    }
    const std::size_t base = i;
    while (mask != 0) {
      const std::size_t at = base + static_cast<std::size_t>(__builtin_ctz(mask));
      mask &= mask - 1;
      if (at < i) continue;  // the LF of a CR LF already taken
      i = lineBreakAt(at);
    }
    // A CR LF split across two chunks: the LF was taken with its CR.
    i = std::max(i, base + 16);
  }
  if (_mm_movemask_epi8(highBits) != 0) high = 0x80;
#endif
  for (; i < size_; ++i) {
    high |= static_cast<unsigned char>(text[i]);
    if (text[i] == '\n' || text[i] == '\r') i = lineBreakAt(i) - 1;
  }
  // Bytes skipped over by a CR LF at a chunk's end were LFs: ASCII.
  return (high & 0x80) != 0;
}

}  // namespace pelmorant
