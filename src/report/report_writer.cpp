#include "report/report_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <variant>

#include "core/files.h"
#include "core/text.h"

namespace pelmorant {
namespace {

// Text is written to the sink in blocks of about this size.
constexpr std::size_t kBlock = 1 << 17;

}  // namespace

void StreamSink::Write(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size())
    throw WriteError("Cannot write the report to " + name_ + ": " + std::strerror(errno));
}

void RecordedOutput::ReplayInto(ReportWriter& writer) const {
  for (const Op& op : ops_) {
    switch (op.kind) {
      case kLine: writer.Line(op.text); break;
      case kEmptyLine: writer.EmptyLine(); break;
      case kHeading: writer.Heading(op.text); break;
      case kItem: writer.Item(op.text, op.value); break;
      case kNote: writer.Note(op.text, op.value); break;
      case kTitle: writer.Title(op.text); break;
      case kTableStart: writer.TableStart(); break;
      case kRowStart: writer.RowStart(); break;
      case kCell: writer.Cell(op.text, op.number); break;
      case kRowEnd: writer.RowEnd(); break;
      case kTableEnd: writer.TableEnd(); break;
      case kPlaceholder: writer.Placeholder(static_cast<std::size_t>(op.number)); break;
    }
  }
}

// The text after the first placeholder, until the run ends: in memory when
// the report is kept in memory anyway, else in an unnamed temporary file.
class TextReportWriter::Spool : public ByteSink {
 public:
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

TextReportWriter::TextReportWriter(ByteSink& sink, TextEncoding encoding, std::string lineBreak,
                                   bool spoolInMemory)
    : sink_(sink),
      encoding_(encoding),
      lineBreak_(std::move(lineBreak)),
      spoolIsMemory_(spoolInMemory) {
  block_ = std::make_unique<char[]>(kCapacity);
}

TextReportWriter::~TextReportWriter() = default;

bool TextReportWriter::Reserve(std::size_t size) {
  if (used_ + size <= kCapacity) return true;
  Flush();
  return size <= kCapacity;
}

void TextReportWriter::Append(std::string_view text) {
  if (text.empty()) return;  // an empty view may hold no address to copy from
  if (!Reserve(text.size())) {
    WriteEncoded(spool_ ? static_cast<ByteSink&>(*spool_) : sink_, text);
    return;
  }
  std::memcpy(block_.get() + used_, text.data(), text.size());
  used_ += text.size();
}

void TextReportWriter::Line(std::string_view text) {
  AppendShown(text);
  EndLine();
}

void TextReportWriter::EmptyLine() { EndLine(); }

void TextReportWriter::Item(std::string_view caption, std::string_view value) {
  Append(" ");
  Note(caption, value);
}

void TextReportWriter::Note(std::string_view caption, std::string_view value) {
  AppendShown(caption);
  Append(": ");
  AppendShown(value);
  EndLine();
}

// Control bytes of a text from a file (a NUL in a name) are shown as the
// replacement character; tabs and line breaks of a line stay.
void TextReportWriter::AppendShown(std::string_view text) {
  if (HasControlBytes(text))
    Append(ShowControlBytes(text, true));
  else
    Append(text);
}

void TextReportWriter::Cell(std::string_view text, int width) {
  const TextShape shape = ShapeOf(text);
  if (shape.control) {
    // In a cell even a tab or a line break would break the columns.
    const std::string shown = ShowControlBytes(text, false);
    PaddedCell(shown, CharCount(shown), width);
    return;
  }
  PaddedCell(text, shape.chars, width);
}

void TextReportWriter::AsciiCell(std::string_view text, int width) {
  PaddedCell(text, text.size(), width);
}

void TextReportWriter::PaddedCell(std::string_view text, std::size_t length, int width) {
  if (width == 0) {
    Append(text);
    return;
  }
  const std::size_t inner = static_cast<std::size_t>(width < 0 ? -width : width) - 1;
  const std::size_t pad = inner > length ? inner - length : 0;
  if (!Reserve(text.size() + pad + 1)) {
    // A cell longer than a block: piece by piece.
    if (width < 0) Append(std::string(pad, ' '));
    Append(text);
    if (width > 0) Append(std::string(pad, ' '));
    Append(" ");
    return;
  }
  char* p = block_.get() + used_;
  if (width < 0) p = std::fill_n(p, pad, ' ');
  p = std::copy(text.begin(), text.end(), p);
  if (width > 0) p = std::fill_n(p, pad, ' ');
  *p++ = ' ';
  used_ = static_cast<std::size_t>(p - block_.get());
}

void TextReportWriter::EndLine() {
  Append(lineBreak_);
  empty_ = false;
  if (used_ >= kBlock) Flush();
}

void TextReportWriter::Placeholder(std::size_t id) {
  Flush();
  if (!spool_) spool_ = std::make_unique<Spool>(spoolIsMemory_);
  holes_.push_back({id, spool_->Size()});
  empty_ = false;
}

void TextReportWriter::Flush() {
  if (used_ == 0) return;
  const std::string_view text(block_.get(), used_);
  used_ = 0;
  if (spool_)
    WriteEncoded(*spool_, text);
  else
    WriteEncoded(sink_, text);
}

void TextReportWriter::WriteEncoded(ByteSink& target, std::string_view utf8) {
  if (encoding_ == TextEncoding::kUtf8) {
    target.Write(utf8);
    return;
  }
  encoded_.clear();
  unrepresentable_ += Utf8ToCp1250Append(utf8, encoded_);
  target.Write(encoded_);
}

void TextReportWriter::Finish(const std::function<void(std::size_t id)>& fill) {
  Flush();
  if (!spool_) return;
  // From here on everything is written to the sink itself: the text of each
  // placeholder, then the spooled text that followed it.
  std::unique_ptr<Spool> spool = std::move(spool_);
  for (std::size_t i = 0; i < holes_.size(); ++i) {
    fill(holes_[i].id);
    Flush();
    const std::size_t end = i + 1 < holes_.size() ? holes_[i + 1].spoolOffset : spool->Size();
    spool->CopyTo(sink_, holes_[i].spoolOffset, end);
  }
  holes_.clear();
}

}  // namespace pelmorant
