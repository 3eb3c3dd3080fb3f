// How a report is written: the layout operations of the report (lines,
// items, table titles, rows of fixed-width cells) go through the
// ReportWriter interface, so the same run can be rendered in other forms
// than plain text. The text writer streams into a byte sink; template lines
// that wait for values known only at the end of the run are held back as
// placeholders and filled in when the run ends, the text around them is kept
// on the side meanwhile, so the report never has to be held whole.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/encoding.h"
#include "report/streamed_output.h"

namespace pelmorant {

// The report could not be written where it goes (a full disk, a closed
// pipe): not a fault of the input.
class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where the bytes of a report go.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Throws WriteError when the bytes cannot be written.
  virtual void Write(std::string_view bytes) = 0;
};

class StringSink : public ByteSink {
 public:
  explicit StringSink(std::string& text) : text_(text) {}
  void Write(std::string_view bytes) override { text_.append(bytes); }

 private:
  std::string& text_;
};

// A C stream (standard output); a failed write throws.
class StreamSink : public ByteSink {
 public:
  StreamSink(std::FILE* stream, std::string name) : stream_(stream), name_(std::move(name)) {}
  void Write(std::string_view bytes) override;

 private:
  std::FILE* stream_;
  std::string name_;
};

class ReportWriter {
 public:
  virtual ~ReportWriter() = default;

  // A line of text: a template line, a message.
  virtual void Line(std::string_view text) = 0;
  virtual void EmptyLine() = 0;
  // The heading of a section of items ("Odbiornik GPS").
  virtual void Heading(std::string_view text) = 0;
  // An item of a section: " caption: value".
  virtual void Item(std::string_view caption, std::string_view value) = 0;
  // A section of one line: "caption: value".
  virtual void Note(std::string_view caption, std::string_view value) = 0;

  // The title of the table that follows (bold where the form has bold).
  virtual void Title(std::string_view text) = 0;
  // A table; its first row is the header. A table ends at TableEnd or with
  // whatever else comes next.
  virtual void TableStart() = 0;
  virtual void RowStart() = 0;
  // A cell |width| characters wide: the text padded on the right for a
  // positive width, on the left (a number) for a negative one, then one
  // blank; width 0 gives the text as it is (the last column). A longer text
  // is never cut.
  virtual void Cell(std::string_view text, int width) = 0;
  // A cell whose text is printable ASCII, such as a formatted number, so
  // that no character of it needs a check.
  virtual void AsciiCell(std::string_view text, int width) { Cell(text, width); }
  virtual void RowEnd() = 0;
  virtual void TableEnd() = 0;

  // A template line whose text is known only when the run ends.
  virtual void Placeholder(std::size_t id) = 0;
  // Ends the report: the placeholders are filled in order, `fill` writing
  // the text of one through this writer, and everything is written out.
  virtual void Finish(const std::function<void(std::size_t id)>& fill) = 0;
  // True until something has been written.
  virtual bool Empty() const = 0;
};

// Keeps writer operations to replay them later: a block of the report that
// waits until the record loop knows whether it is to be written.
class RecordedOutput : public ReportWriter {
 public:
  void Line(std::string_view text) override { Add(kLine, text); }
  void EmptyLine() override { Add(kEmptyLine, {}); }
  void Heading(std::string_view text) override { Add(kHeading, text); }
  void Item(std::string_view caption, std::string_view value) override {
    Add(kItem, caption, 0, value);
  }
  void Note(std::string_view caption, std::string_view value) override {
    Add(kNote, caption, 0, value);
  }
  void Title(std::string_view text) override { Add(kTitle, text); }
  void TableStart() override { Add(kTableStart, {}); }
  void RowStart() override { Add(kRowStart, {}); }
  void Cell(std::string_view text, int width) override { Add(kCell, text, width); }
  void RowEnd() override { Add(kRowEnd, {}); }
  void TableEnd() override { Add(kTableEnd, {}); }
  void Placeholder(std::size_t id) override { Add(kPlaceholder, {}, static_cast<int>(id)); }
  // A recorded block is replayed, not finished.
  void Finish(const std::function<void(std::size_t id)>&) override {}
  bool Empty() const override { return ops_.empty(); }

  void ReplayInto(ReportWriter& writer) const;
  void Clear() { ops_.clear(); }

 private:
  enum OpKind {
    kLine, kEmptyLine, kHeading, kItem, kNote, kTitle, kTableStart, kRowStart, kCell, kRowEnd,
    kTableEnd, kPlaceholder,
  };
  struct Op {
    OpKind kind;
    std::string text;
    int number = 0;  // the width of a cell, the id of a placeholder
    std::string value;
  };
  void Add(OpKind kind, std::string_view text, int number = 0, std::string_view value = {}) {
    ops_.push_back({kind, std::string(text), number, std::string(value)});
  }

  std::vector<Op> ops_;
};

// A writer that keeps nothing: the run whose text is not wanted.
class DiscardingWriter : public ReportWriter {
 public:
  void Line(std::string_view) override { empty_ = false; }
  void EmptyLine() override { empty_ = false; }
  void Heading(std::string_view) override { empty_ = false; }
  void Item(std::string_view, std::string_view) override { empty_ = false; }
  void Note(std::string_view, std::string_view) override { empty_ = false; }
  void Title(std::string_view) override { empty_ = false; }
  void TableStart() override {}
  void RowStart() override {}
  void Cell(std::string_view, int) override {}
  void RowEnd() override { empty_ = false; }
  void TableEnd() override {}
  void Placeholder(std::size_t) override { empty_ = false; }
  void Finish(const std::function<void(std::size_t id)>&) override {}
  bool Empty() const override { return empty_; }

 private:
  bool empty_ = true;
};

// The report as fixed-width text, streamed into a sink in large blocks,
// encoded on the way out.
class TextReportWriter : public ReportWriter {
 public:
  // The text after a placeholder waits in memory with `spoolInMemory`, else
  // in an unnamed temporary file.
  TextReportWriter(ByteSink& sink, TextEncoding encoding, std::string lineBreak,
                   bool spoolInMemory);

  void Line(std::string_view text) override;
  void EmptyLine() override;
  void Heading(std::string_view text) override { Line(text); }
  void Item(std::string_view caption, std::string_view value) override;
  void Note(std::string_view caption, std::string_view value) override;
  void Title(std::string_view text) override { Line(text); }
  void TableStart() override {}
  void RowStart() override {}
  void Cell(std::string_view text, int width) override;
  void AsciiCell(std::string_view text, int width) override;
  void RowEnd() override { EndLine(); }
  void TableEnd() override {}
  void Placeholder(std::size_t id) override;
  bool Empty() const override { return empty_; }

  void Finish(const std::function<void(std::size_t id)>& fill) override;
  // Characters that the chosen encoding cannot represent (written as "?").
  std::size_t Unrepresentable() const { return out_.Unrepresentable(); }

 private:
  void EndLine();
  // Writes the block out (through the streamed output) and empties it.
  void Flush();
  // Room for `size` more bytes in the block, written out first when full;
  // false when `size` is more than a block holds (then the caller writes
  // the text through Append, which handles any length).
  bool Reserve(std::size_t size);
  void Append(std::string_view text);
  void AppendShown(std::string_view text);
  // A cell of `text`, `length` characters long, without control bytes.
  void PaddedCell(std::string_view text, std::size_t length, int width);

  StreamedOutput out_;
  std::string lineBreak_;
  // UTF-8 not yet handed to out_: used_ bytes of a block of kCapacity. The
  // text writer fills its own block because a cell is then one bounds check
  // and a copy, not a string append per piece.
  static constexpr std::size_t kCapacity = std::size_t{1} << 18;
  std::unique_ptr<char[]> block_;
  std::size_t used_ = 0;
  bool empty_ = true;
};

}  // namespace pelmorant
