// A text file read once into one buffer and indexed as lines, without a copy
// per line.
//
// The bytes are decoded to UTF-8 only when they are not valid UTF-8 already
// (then they are Windows-1250, decoded in place); a leading byte-order mark
// is dropped. Lines end at LF, CR LF or CR; a final line break adds no empty
// line. A line is handed out as a view into the buffer, valid as long as the
// TextLines object lives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace pelmorant {

class TextLines {
 public:
  TextLines() = default;
  TextLines(TextLines&& other) noexcept { *this = std::move(other); }
  TextLines& operator=(TextLines&& other) noexcept;
  ~TextLines();

  // How a file's bytes come into memory.
  enum class Access {
    kCopy,  // read into a buffer of the program's own
    // The file's pages are mapped, not copied: much less work for a file
    // read once and let go. The file must not be cut short while the lines
    // are in use (that would end the process), so a caller that keeps the
    // lines for long copies them.
    kMap,
  };

  // Reads and indexes a file. Throws std::runtime_error naming the file when
  // it cannot be read (a folder, a missing file, a file of 4 GiB or more).
  static TextLines ReadFile(const std::filesystem::path& path, Access access = Access::kCopy);
  // Decodes and indexes bytes held in memory.
  static TextLines FromBytes(std::string_view bytes);
  // The lines as they are, joined.
  static TextLines FromLines(const StringList& lines);

  std::size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t start = starts_[i];
    std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : size_;
    const char* text = data_;
    // Less the line break that ends the line: LF, CR LF or CR.
    if (end > start && text[end - 1] == '\n') {
      --end;
      if (end > start && text[end - 1] == '\r') --end;
    } else if (end > start && text[end - 1] == '\r') {
      --end;
    }
    return {text + start, end - start};
  }
  // The line that begins at byte `offset` of the text, if one does.
  std::optional<std::size_t> LineStartingAt(std::size_t offset) const;
  // The whole decoded text.
  std::string_view Text() const { return {data_, size_}; }

 private:
  // Takes `size` bytes at `data`: a buffer of `capacity` bytes from malloc
  // (so that growing it for decoding can keep it in place), or with
  // `mapped` the file's pages. Decodes them when they are not UTF-8 and
  // indexes the lines.
  void Adopt(char* data, std::size_t size, std::size_t capacity, bool mapped);
  // Finds the line starts; true when the text holds a byte above ASCII.
  bool Index();
  void Release();

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t mappedLength_ = 0;  // the mapping's length; 0 for a malloc'ed buffer
  std::size_t begin_ = 0;  // after a byte-order mark
  // Offset of the first byte of every line. The end of a line is the start
  // of the next one less its line break.
  std::vector<std::uint32_t> starts_;
};

}  // namespace pelmorant
