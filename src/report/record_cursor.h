// The record loop's position in the lines of the measurement file: the line
// being handled (as the line normalization left it), the line handled before
// it and the raw line after it, with look-back and look-ahead to any raw
// line. A line is copied only when the normalization rewrites it.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/text_lines.h"

namespace pelmorant {

class RecordCursor {
 public:
  explicit RecordCursor(const TextLines& lines) : lines_(lines) {}

  // Back before the first line. The line handled last stays the previous
  // line of the first step, as in a second report body of one run.
  void Reset() {
    index_ = -1;
    reprocess_ = false;
  }

  // The next step of the record loop: the next line, or the same raw line
  // again when a normalization asked for it. False after the last line.
  bool Advance() {
    const long long count = static_cast<long long>(lines_.size());
    if (index_ >= count - 1) return false;
    if (!reprocess_) ++index_;
    prev_ = line_;
    // The line after the last step's line is already cut out.
    line_ = index_ == nextIndex_ ? next_ : lines_[static_cast<std::size_t>(index_)];
    // At the last line the line after it stays the one the step before saw.
    if (index_ + 1 < count) {
      nextIndex_ = index_ + 1;
      next_ = lines_[static_cast<std::size_t>(nextIndex_)];
      // The text a few dozen lines on is asked for early: the look-ahead of
      // a stored point and the loop after it would otherwise wait for it at
      // every page of memory.
      const std::string_view text = lines_.Text();
      const auto at = static_cast<std::size_t>(next_.data() - text.data()) + 2048;
      if (at < text.size()) __builtin_prefetch(text.data() + at);
    }
    return true;
  }

  long long Index() const { return index_; }
  std::size_t Count() const { return lines_.size(); }
  std::string_view Line() const { return line_; }
  std::string_view Prev() const { return prev_; }
  std::string_view Next() const { return next_; }
  // Any line of the file as it is.
  std::string_view Raw(std::size_t i) const { return lines_[i]; }

  // The current line becomes the parts joined. The parts may be views into
  // the current line.
  void Replace(std::initializer_list<std::string_view> parts) {
    std::string& target = FreeBuffer();
    target.clear();
    for (const std::string_view part : parts) target.append(part);
    line_ = target;
  }
  // The current line without its first `n` characters (bytes).
  void DropPrefix(std::size_t n) { line_.remove_prefix(n); }

  // Handle the same raw line once more in the next step.
  void RequestReprocess() { reprocess_ = true; }
  bool Reprocessing() const { return reprocess_; }
  void ClearReprocess() { reprocess_ = false; }

 private:
  // A buffer that holds neither the current nor the previous line.
  std::string& FreeBuffer() {
    for (std::string& buffer : buffers_) {
      const auto holds = [&buffer](std::string_view view) {
        return !view.empty() && view.data() >= buffer.data() &&
               view.data() < buffer.data() + buffer.size() + 1;
      };
      if (!holds(line_) && !holds(prev_)) return buffer;
    }
    return buffers_[0];  // unreachable: three buffers, two lines
  }

  const TextLines& lines_;
  long long index_ = -1;
  long long nextIndex_ = -1;  // the raw line next_ holds
  bool reprocess_ = false;
  std::string_view line_, prev_, next_;
  std::array<std::string, 3> buffers_;
};

}  // namespace pelmorant
