/*
 * Text from the buffer or from Write is encoded and goes to the sink until the first Hole; from
 * then on it goes to a Spool, and each hole records the spool's size at that moment. Finish calls
 * `fill` for each hole in order, sends what it appended straight to the sink, then copies the
 * spooled bytes up to the next hole's offset.
 */
#include "report/streamed_output.h"

#include <stdexcept>
#include <variant>

#include "core/files.h"
#include "report/report_writer.h"

namespace pelmorant {

// The text after the first hole, until the run ends: in memory when the
// report is kept in memory anyway, else in an unnamed temporary file.
class StreamedOutput::Spool : public ByteSink {
 public:
  // A failure to create the temporary file reaches the caller as a WriteError.
  explicit Spool(bool inMemory) {
    if (inMemory) {
      store_.emplace<std::string>();
      return;
    }
    try {
      store_.emplace<std::unique_ptr<SpoolFile>>(std::make_unique<SpoolFile>());
    } catch (const std::runtime_error& e) {
      throw WriteError(e.what());
    }
  }
  void Write(std::string_view bytes) override {
    if (auto* text = std::get_if<std::string>(&store_)) {
      text->append(bytes);
      return;
    }
    try {
      std::get<std::unique_ptr<SpoolFile>>(store_)->Write(bytes);
    } catch (const std::runtime_error& e) {
      throw WriteError(e.what());
    }
  }
  std::size_t Size() const {
    if (auto* text = std::get_if<std::string>(&store_)) return text->size();
    return std::get<std::unique_ptr<SpoolFile>>(store_)->Size();
  }
  void CopyTo(ByteSink& sink, std::size_t from, std::size_t to) {
    if (auto* text = std::get_if<std::string>(&store_)) {
      sink.Write(std::string_view(*text).substr(from, to - from));
      return;
    }
    try {
      std::get<std::unique_ptr<SpoolFile>>(store_)->Read(
          from, to, [&sink](std::string_view bytes) { sink.Write(bytes); });
    } catch (const WriteError&) {
      throw;
    } catch (const std::runtime_error& e) {
      throw WriteError(e.what());
    }
  }

 private:
  std::variant<std::string, std::unique_ptr<SpoolFile>> store_;
};

StreamedOutput::StreamedOutput(ByteSink& sink, TextEncoding encoding, bool spoolInMemory)
    : sink_(sink), encoding_(encoding), spoolIsMemory_(spoolInMemory) {}

StreamedOutput::~StreamedOutput() = default;

void StreamedOutput::Hole(std::size_t id) {
  // Flushing first puts the text buffered before the hole ahead of it, so the recorded offset is
  // where the hole's text belongs.
  Flush();
  if (!spool_) spool_ = std::make_unique<Spool>(spoolIsMemory_);
  holes_.push_back({id, spool_->Size()});
}

void StreamedOutput::Flush() {
  if (buffer_.empty()) return;
  if (spool_)
    WriteEncoded(*spool_, buffer_);
  else
    WriteEncoded(sink_, buffer_);
  buffer_.clear();
}

void StreamedOutput::Write(std::string_view utf8) {
  Flush();
  if (spool_)
    WriteEncoded(*spool_, utf8);
  else
    WriteEncoded(sink_, utf8);
}

void StreamedOutput::WriteEncoded(ByteSink& target, std::string_view utf8) {
  if (encoding_ == TextEncoding::kUtf8) {
    target.Write(utf8);
    return;
  }
  encoded_.clear();
  // `encoded_` is reused for each write, and the count of characters the encoding cannot represent
  // only grows.
  unrepresentable_ += Utf8ToCp1250Append(utf8, encoded_);
  target.Write(encoded_);
}

void StreamedOutput::Finish(const std::function<void(std::size_t id)>& fill) {
  Flush();
  if (!spool_) return;
  // From here on everything is written to the sink itself: the text of each
  // hole, then the spooled text that followed it.
  std::unique_ptr<Spool> spool = std::move(spool_);
  for (std::size_t i = 0; i < holes_.size(); ++i) {
    fill(holes_[i].id);
    Flush();
    // With holes at spool offsets 0 and 40 and 90 bytes spooled, the first hole is followed by
    // bytes 0–40 and the second by 40–90.
    const std::size_t end = i + 1 < holes_.size() ? holes_[i + 1].spoolOffset : spool->Size();
    spool->CopyTo(sink_, holes_[i].spoolOffset, end);
  }
  holes_.clear();
}

}  // namespace pelmorant
