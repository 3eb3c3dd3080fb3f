// Point files: coordinate files of field and office programs, read into
// points (number, code, x, y, h) by one reader per format behind one entry
// point keyed by the file name's extension.
//
// Units: x is the northing and y the easting in metres, h the height in
// metres. A coordinate the file does not give is kNoValue (core/numbers.h).
// Numbers and codes are UTF-8: text files are decoded with DecodeInput, the
// names of binary records the same way.
//
// Readers are tolerant: they deliver every point up to the first error and
// never throw on bad input. A binary file that ends inside a record (or
// inside its header) delivers the whole records before it; the report says
// where and why reading stopped. Nothing is read past the end of the data,
// and no length byte is trusted beyond the size of its field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pelmorant {

enum class PointFormat {
  kP89,  // .P89: 35-byte records, number and X, Y, H
  kCgo,  // .CGO and .PKT: 41-byte records, the P89 layout and a code
  kPng,  // .PNG: 40-byte records, code, number, X, Y, H
  kCrd,  // .CRD: 104-byte header, 66-byte records, X, Y, H, code, number
  kDat,  // .DAT: 109-byte records after a header record, number, X, Y
  kTxt,  // .TXT: free-form columns
  kTng,  // TNG variant of free-form columns ("B,," and "C,NRI=" lines)
  kRaw,  // .RAW and .RW5: survey records DE, SP and GS
  kGsi,  // .GSI: word-index lines (words 11, 81, 82, 83)
};

// Short name of a format for messages: "P89", "CGO/PKT", "TXT" ...
std::string_view PointFormatName(PointFormat format);
// What the format is, in a few words: "free-form columns" ...
std::string_view PointFormatDescription(PointFormat format);
// The format of an upper-case extension ("P89", "PKT", "RW5" ...);
// std::nullopt for any other extension, which is read as TXT or TNG after
// the INI test (ChooseFreeFormVariant).
std::optional<PointFormat> PointFormatFromExtension(std::string_view extension);
// The characters after the last "." of the file-name part of `fileName`,
// upper-cased (ASCII); empty when the name has no ".".
std::string PointFileExtension(std::string_view fileName);
// The INI test for files of another extension: TNG when section "OPCJE" has
// a non-empty key "WersjaFormatu" (section and key names in any letter case),
// otherwise TXT. `text` is the decoded file.
PointFormat ChooseFreeFormVariant(std::string_view text);

// Receives one point. Number and code may be empty; coordinates in metres or
// kNoValue. The views are valid only during the call.
using PointSink = std::function<void(std::string_view nr, std::string_view code, double x,
                                     double y, double h)>;

// Why reading ended before the end of the data.
enum class PointReadStop {
  kNone,        // the whole file was read
  kCannotOpen,  // the file could not be read at all (missing, a folder, no permission)
  kCutHeader,   // the file ends inside the file header or header record
  kCutRecord,   // the file ends inside a fixed-length record
};

// What a reader did: the format it used, how many points it delivered, and
// where and why it stopped when it stopped early.
struct PointReadReport {
  PointFormat format = PointFormat::kTxt;
  // False when the extension is not one of a point file: the INI test chose
  // TXT or TNG.
  bool formatFromExtension = true;
  std::size_t pointCount = 0;    // points delivered
  std::size_t skippedCount = 0;  // lines or records that held no point
  std::size_t firstSkipped = 0;  // 1-based line or record number of the first of them, 0 = none
  PointReadStop stop = PointReadStop::kNone;
  std::size_t stopLine = 0;      // text formats: 1-based line where reading stopped
  std::size_t stopRecord = 0;    // binary formats: 1-based number of the record cut short
  std::uint64_t stopOffset = 0;  // binary formats: byte offset where that record (or header) begins
  std::string stopDetail;        // why, in words: "the file ends 12 bytes into a 35-byte record"
  // What a user may want to know about lines the format does not read, in
  // words; empty when nothing is worth saying.
  std::string note;

  bool Complete() const { return stop == PointReadStop::kNone; }
};

// What a user should hear of a read that did not go through: the file is no
// point file, or reading stopped early (where and why). Empty when the read
// went to the end.
std::string PointReadProblem(const PointReadReport& report, std::string_view fileName);

// Reads the whole file and calls onPoint once per point, in file order. The
// format follows the extension (PointFileExtension); any other extension is
// read as TXT or TNG after the INI test. `fileName` is used unchanged.
PointReadReport ReadPointFile(const std::string& fileName, const PointSink& onPoint);
// The same with the format given (an extension is then not looked at; kTxt
// and kTng are read as given, without the INI test).
PointReadReport ReadPointFileAs(const std::string& fileName, PointFormat format,
                                const PointSink& onPoint);
// Reads points from the bytes of a file already in memory.
PointReadReport ReadPointData(std::string_view bytes, PointFormat format,
                              const PointSink& onPoint);

}  // namespace pelmorant
