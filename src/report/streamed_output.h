// The bytes of a streamed report form (text, HTML): text is appended to a
// buffer that goes to the sink in large blocks, encoded on the way out. A
// placeholder leaves a hole: the text after it waits on the side (in memory,
// or in an unnamed temporary file) until Finish fills the holes in order and
// writes the rest, so the report never has to be held whole.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/encoding.h"

namespace pelmorant {

class ByteSink;

class StreamedOutput {
 public:
  // The text after a hole waits in memory with `spoolInMemory`, else in an
  // unnamed temporary file.
  StreamedOutput(ByteSink& sink, TextEncoding encoding, bool spoolInMemory);
  ~StreamedOutput();
  StreamedOutput(const StreamedOutput&) = delete;
  StreamedOutput& operator=(const StreamedOutput&) = delete;

  // The UTF-8 text not yet written; the writer appends to it, then calls
  // Written().
  std::string& Buffer() {
    buffer_.reserve(kBlock + kBlock / 2);
    return buffer_;
  }
  void Written() {
    if (buffer_.size() >= kBlock) Flush();
  }
  // A hole for the text of placeholder `id`, filled at Finish.
  void Hole(std::size_t id);
  // Writes out everything: each hole is filled by `fill` (which appends to
  // the buffer), then the text that followed it. Afterwards the buffer goes
  // straight to the sink again.
  void Finish(const std::function<void(std::size_t id)>& fill);
  // Writes the buffer out now.
  void Flush();
  // Writes the buffer, then `utf8`, out now (a writer with its own block
  // hands it over this way).
  void Write(std::string_view utf8);
  // Characters that the encoding cannot represent (written as "?").
  std::size_t Unrepresentable() const { return unrepresentable_; }

  // Text is written to the sink in blocks of about this size.
  static constexpr std::size_t kBlock = 1 << 17;

 private:
  class Spool;
  void WriteEncoded(ByteSink& target, std::string_view utf8);

  ByteSink& sink_;
  TextEncoding encoding_;
  bool spoolIsMemory_;
  std::string buffer_;   // UTF-8 not yet written
  std::string encoded_;  // the buffer in the output encoding
  std::size_t unrepresentable_ = 0;
  // Once a hole is left, the text after it goes to the spool.
  std::unique_ptr<Spool> spool_;
  struct PendingHole {
    std::size_t id;
    std::size_t spoolOffset;
  };
  std::vector<PendingHole> holes_;
};

}  // namespace pelmorant
