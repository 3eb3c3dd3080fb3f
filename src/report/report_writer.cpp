/*
 * Writes report output. StreamSink turns a short fwrite into a WriteError, and RecordedOutput
 * replays its kept operations into another writer. TextReportWriter gathers UTF-8 in a fixed block
 * and hands it to StreamedOutput when an append would overflow it, after a line once kBlock bytes
 * are held, before a placeholder, and at Finish. Flushing before each hole and after each fill
 * keeps the text in report order.
 */
#include "report/report_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/text.h"

namespace pelmorant {

void StreamSink::Write(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size())
    throw WriteError("Cannot write the report to " + name_ + ": " + std::strerror(errno));
}

// Operations go out in the order they were kept; a placeholder's id was kept in number and is cast
// back.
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
    : out_(sink, encoding, spoolInMemory),
      lineBreak_(std::move(lineBreak)),
      block_(std::make_unique_for_overwrite<char[]>(kCapacity)) {}

// For example, with 262000 bytes used, 200 more do not fit, so the block is flushed and true is
// returned. A size above kCapacity returns false after the flush.
bool TextReportWriter::Reserve(std::size_t size) {
  if (used_ + size <= kCapacity) return true;
  Flush();
  return size <= kCapacity;
}

void TextReportWriter::Append(std::string_view text) {
  if (text.empty()) return;  // an empty view may hold no address to copy from
  // Reserve has already flushed the block, so text sent straight to out_ stays in order.
  if (!Reserve(text.size())) {
    out_.Write(text);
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
  CopyShort(p, text.data(), text.size());
  p += text.size();
  if (width > 0) p = std::fill_n(p, pad, ' ');
  *p++ = ' ';
  used_ = static_cast<std::size_t>(p - block_.get());
}

void TextReportWriter::EndLine() {
  Append(lineBreak_);
  empty_ = false;
  // A block is handed on at a line end once kBlock bytes are held.
  if (used_ >= StreamedOutput::kBlock) Flush();
}

void TextReportWriter::Placeholder(std::size_t id) {
  // The block is flushed first, so the hole sits after the text written before it.
  Flush();
  out_.Hole(id);
  empty_ = false;
}

void TextReportWriter::Flush() {
  if (used_ == 0) return;
  out_.Write(std::string_view(block_.get(), used_));
  used_ = 0;
}

void TextReportWriter::Finish(const std::function<void(std::size_t id)>& fill) {
  Flush();
  // Each fill is flushed at once, so its text lands in its own hole.
  out_.Finish([&](std::size_t id) {
    fill(id);
    Flush();
  });
}

}  // namespace pelmorant
