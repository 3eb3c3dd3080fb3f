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
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace pelmorant {

class TextLines {
 public:
  TextLines() = default;

  // Reads and indexes a file. Throws std::runtime_error naming the file when
  // it cannot be read (a folder, a missing file, a file of 4 GiB or more).
  static TextLines ReadFile(const std::filesystem::path& path);
  // Decodes and indexes bytes held in memory.
  static TextLines FromBytes(std::string_view bytes);
  // The lines as they are, joined.
  static TextLines FromLines(const StringList& lines);

  std::size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t start = starts_[i];
    std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : size_;
    const char* text = data_.get();
    // Less the line break that ends the line: LF, CR LF or CR.
    if (end > start && text[end - 1] == '\n') {
      --end;
      if (end > start && text[end - 1] == '\r') --end;
    } else if (end > start && text[end - 1] == '\r') {
      --end;
    }
    return {text + start, end - start};
  }
  // The whole decoded text.
  std::string_view Text() const { return {data_.get(), size_}; }

 private:
  // The buffer is malloc'ed, so that growing it for decoding can keep it in
  // place.
  struct FreeBytes {
    void operator()(char* p) const;
  };
  using Bytes = std::unique_ptr<char, FreeBytes>;

  // Takes `size` bytes at data (room for `capacity`) and decodes them in
  // place when they are not UTF-8, then indexes the lines.
  void Adopt(Bytes data, std::size_t size, std::size_t capacity);
  // Finds the line starts; true when the text holds a byte above ASCII.
  bool Index();

  Bytes data_;
  std::size_t size_ = 0;
  std::size_t begin_ = 0;  // after a byte-order mark
  // Offset of the first byte of every line. The end of a line is the start
  // of the next one less its line break.
  std::vector<std::uint32_t> starts_;
};

}  // namespace pelmorant
