#include "report/report_writer.h"

#include <cerrno>
#include <cstring>

#include "core/text.h"

namespace pelmorant {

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

TextReportWriter::TextReportWriter(ByteSink& sink, TextEncoding encoding, std::string lineBreak,
                                   bool spoolInMemory)
    : out_(sink, encoding, spoolInMemory), buffer_(out_.Buffer()), lineBreak_(std::move(lineBreak)) {}

void TextReportWriter::Line(std::string_view text) {
  buffer_.append(text);
  EndLine();
}

void TextReportWriter::EmptyLine() { EndLine(); }

void TextReportWriter::Item(std::string_view caption, std::string_view value) {
  buffer_.push_back(' ');
  Note(caption, value);
}

void TextReportWriter::Note(std::string_view caption, std::string_view value) {
  buffer_.append(caption);
  buffer_.append(": ");
  buffer_.append(value);
  EndLine();
}

void TextReportWriter::Cell(std::string_view text, int width) {
  if (width == 0) {
    buffer_.append(text);
    return;
  }
  const std::size_t inner = static_cast<std::size_t>(width < 0 ? -width : width) - 1;
  const std::size_t length = CharCount(text);
  const std::size_t pad = inner > length ? inner - length : 0;
  if (width < 0) buffer_.append(pad, ' ');
  buffer_.append(text);
  if (width > 0) buffer_.append(pad, ' ');
  buffer_.push_back(' ');
}

void TextReportWriter::EndLine() {
  buffer_.append(lineBreak_);
  empty_ = false;
  out_.Written();
}

void TextReportWriter::Placeholder(std::size_t id) {
  out_.Hole(id);
  empty_ = false;
}

void TextReportWriter::Finish(const std::function<void(std::size_t id)>& fill) {
  out_.Finish(fill);
}

}  // namespace pelmorant
