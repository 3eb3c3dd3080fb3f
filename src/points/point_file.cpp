// The entry point of the point-file readers: the format by extension, the
// INI test for other extensions, the reading of the file and the delivery
// rule shared by every format.
#include "points/point_file.h"

#include "core/files.h"

#include <cerrno>
#include <cmath>
#include <fstream>
#include <cstring>
#include <filesystem>

#include "core/encoding.h"
#include "core/text.h"
#include "points/point_readers.h"

namespace pelmorant {

namespace {

struct FormatInfo {
  PointFormat format;
  std::string_view name;
  std::string_view description;
};

// Rows of format name and description; Info looks a row up by its format, so the row order matters
// only for the fallback.
constexpr FormatInfo kFormats[] = {
    {PointFormat::kP89, "P89", "35-byte records: number, X, Y, H"},
    {PointFormat::kCgo, "CGO/PKT", "41-byte records: number, X, Y, H, code"},
    {PointFormat::kPng, "PNG", "40-byte records: code, number, X, Y, H"},
    {PointFormat::kCrd, "CRD", "104-byte header, 66-byte records: X, Y, H, code, number"},
    {PointFormat::kDat, "DAT", "header record, 109-byte records: number, X, Y"},
    {PointFormat::kTxt, "TXT", "free-form columns"},
    {PointFormat::kTng, "TNG", "free-form columns in \"B,,\" and \"C,NRI=\" line pairs"},
    {PointFormat::kRaw, "RAW/RW5", "survey records DE, SP and GS"},
    {PointFormat::kGsi, "GSI", "word-index blocks: words 11, 81, 82, 83"},
};

const FormatInfo& Info(PointFormat format) {
  for (const FormatInfo& info : kFormats)
    if (info.format == format) return info;
  // Row 5 is the TXT row.
  return kFormats[5];  // not reached: every format has a row
}

struct ExtensionRow {
  std::string_view extension;
  PointFormat format;
};

// Extensions are matched without regard to case; kTng has no extension and is reached only through
// the INI test.
constexpr ExtensionRow kExtensions[] = {
    {"P89", PointFormat::kP89}, {"CGO", PointFormat::kCgo}, {"PKT", PointFormat::kCgo},
    {"PNG", PointFormat::kPng}, {"CRD", PointFormat::kCrd}, {"DAT", PointFormat::kDat},
    {"TXT", PointFormat::kTxt}, {"RAW", PointFormat::kRaw}, {"RW5", PointFormat::kRaw},
    {"GSI", PointFormat::kGsi},
};

// Only ASCII letters a to z are folded; every other byte, UTF-8 ones included, must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char ca = a[i], cb = b[i];
    if (ca >= 'a' && ca <= 'z') ca = static_cast<char>(ca - 'a' + 'A');
    if (cb >= 'a' && cb <= 'z') cb = static_cast<char>(cb - 'a' + 'A');
    if (ca != cb) return false;
  }
  return true;
}

void StopCannotOpen(PointReadReport& report, std::string reason) {
  report.stop = PointReadStop::kCannotOpen;
  report.stopDetail = std::move(reason);
}

// Binary formats are read from the raw bytes; the other formats are decoded to text first.
bool IsBinary(PointFormat format) {
  switch (format) {
    case PointFormat::kP89:
    case PointFormat::kCgo:
    case PointFormat::kPng:
    case PointFormat::kCrd:
    case PointFormat::kDat: return true;
    default: return false;
  }
}

void ReadBinary(std::string_view bytes, PointFormat format, PointDelivery& out) {
  switch (format) {
    case PointFormat::kP89: ReadP89Records(bytes, out); break;
    case PointFormat::kCgo: ReadCgoRecords(bytes, out); break;
    case PointFormat::kPng: ReadPngRecords(bytes, out); break;
    case PointFormat::kCrd: ReadCrdPoints(bytes, out); break;
    case PointFormat::kDat: ReadDatRecords(bytes, out); break;
    default: break;
  }
}

void ReadText(std::string_view text, PointFormat format, PointDelivery& out) {
  switch (format) {
    case PointFormat::kTxt: ReadTxtLines(text, out); break;
    case PointFormat::kTng: ReadTngLines(text, out); break;
    case PointFormat::kRaw: ReadSurveyRecords(text, out); break;
    case PointFormat::kGsi: ReadGsiLines(text, out); break;
    default: break;
  }
}

}  // namespace

std::string_view PointFormatName(PointFormat format) { return Info(format).name; }

std::string_view PointFormatDescription(PointFormat format) { return Info(format).description; }

// The comparison ignores case, so "p89" finds kP89 as well as "P89".
std::optional<PointFormat> PointFormatFromExtension(std::string_view extension) {
  for (const ExtensionRow& row : kExtensions)
    if (EqualsIgnoringCase(row.extension, extension)) return row.format;
  return std::nullopt;
}

std::string PointFileExtension(std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  // A name that ends in "." gives an empty extension, which matches no row.
  return ToUpperAscii(name.substr(dot + 1));
}

PointFormat ChooseFreeFormVariant(std::string_view text) {
  bool inOptions = false;
  PointFormat result = PointFormat::kTxt;
  bool decided = false;
  ForEachLine(text, [&](std::string_view rawLine, std::size_t) {
    // ForEachLine cannot stop early, so once the key has decided, every later line is passed over.
    if (decided) return;
    const std::string_view line = TrimView(rawLine);
    if (line.empty()) return;
    if (line.front() == '[') {
      // A "[" line without "]" leaves the current section unchanged; the text between the brackets
      // is trimmed before it is compared.
      const std::size_t close = line.find(']');
      if (close != std::string_view::npos)
        inOptions = EqualsIgnoringCase(TrimView(line.substr(1, close - 1)), "OPCJE");
      return;
    }
    // Keys before any section, or in other sections, are ignored.
    if (!inOptions) return;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || !EqualsIgnoringCase(TrimView(line.substr(0, eq)), "WersjaFormatu"))
      return;
    decided = true;  // the first entry of the key counts, as in an INI reader
    // An empty value still decides: "WersjaFormatu=" followed later by "WersjaFormatu=2" gives
    // TXT.
    if (!TrimView(line.substr(eq + 1)).empty()) result = PointFormat::kTng;
  });
  return result;
}

bool IsDeliverable(const PointCandidate& point) {
  // A candidate with any coordinate is delivered, even without a number or code.
  if (point.x != kNoValue || point.y != kNoValue || point.h != kNoValue) return true;
  if (point.nr.empty() && point.code.empty()) return false;
  // The number is lower-cased first, so "NR" and "Numer" without coordinates are dropped as well.
  const std::string lower = ToLowerAscii(point.nr);
  return lower != "numer" && lower != "nr";  // column-header lines
}

void PointDelivery::Offer(PointCandidate& point, std::size_t unit) {
  // A number that overflowed or came from damaged data is no coordinate.
  for (double* v : {&point.x, &point.y, &point.h})
    if (!std::isfinite(*v)) *v = kNoValue;
  // This test runs after the non-finite values are cleared, so a candidate whose only coordinates
  // were infinite or NaN counts as having none.
  if (!IsDeliverable(point)) {
    Skip(unit);
    return;
  }
  // pointCount counts the candidates handed to the sink, whatever the sink then does with them.
  ++report_.pointCount;
  sink_(point.nr, point.code, point.x, point.y, point.h);
}

void PointDelivery::Skip(std::size_t unit) {
  // The post-increment tests the old count, so only the first skipped unit is recorded.
  if (report_.skippedCount++ == 0) report_.firstSkipped = unit;
}

bool ReadWholeFile(const std::string& fileName, std::string& bytes, PointReadReport& report) {
  const std::filesystem::path path = PathFromUtf8(fileName);
  std::error_code ec;
  // The folder test comes first because opening a folder as a stream need not fail; the error_code
  // form keeps is_directory from throwing.
  if (std::filesystem::is_directory(path, ec)) {
    StopCannotOpen(report, "it is a folder, not a file");
    return false;
  }
  // errno is cleared so that a stale value from earlier calls is not reported as the reason.
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    StopCannotOpen(report, errno != 0 ? std::strerror(errno) : "it cannot be opened");
    return false;
  }
  bytes.clear();
  // The size is used only to reserve memory; when it cannot be found, reading still goes on.
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec) bytes.reserve(static_cast<std::size_t>(size));
  char buffer[1 << 16];
  // On the last, partial chunk, read returns false but gcount is above 0, so that chunk is
  // appended before the eof break.
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
    if (file.eof()) break;
  }
  // bad marks a read error; reaching the end sets only eof and fail, which are not errors here.
  if (file.bad()) {
    StopCannotOpen(report, errno != 0 ? std::strerror(errno) : "it cannot be read to its end");
    return false;
  }
  return true;
}

PointReadReport ReadPointData(std::string_view bytes, PointFormat format, const PointSink& onPoint) {
  PointReadReport report;
  report.format = format;
  PointDelivery out(onPoint, report);
  if (IsBinary(format))
    ReadBinary(bytes, format, out);
  else
    ReadText(DecodeInput(bytes), format, out);
  return report;
}

PointReadReport ReadPointFileAs(const std::string& fileName, PointFormat format,
                                const PointSink& onPoint) {
  std::string bytes;
  PointReadReport report;
  report.format = format;
  // On failure the report keeps the given format and the cannot-open stop; otherwise ReadPointData
  // builds a fresh report.
  if (!ReadWholeFile(fileName, bytes, report)) return report;
  return ReadPointData(bytes, format, onPoint);
}

PointReadReport ReadPointFile(const std::string& fileName, const PointSink& onPoint) {
  if (const auto format = PointFormatFromExtension(PointFileExtension(fileName)))
    return ReadPointFileAs(fileName, *format, onPoint);

  PointReadReport report;
  // The flag is set before reading, so a file that cannot be opened also carries it, and
  // PointReadProblem then calls it no point file, because that check comes before the Complete
  // check.
  report.formatFromExtension = false;
  std::string bytes;
  if (!ReadWholeFile(fileName, bytes, report)) return report;
  const std::string text = DecodeInput(bytes);
  // The raw bytes are not needed once they are decoded.
  bytes = std::string();
  report.format = ChooseFreeFormVariant(text);
  PointDelivery out(onPoint, report);
  ReadText(text, report.format, out);
  return report;
}

std::string PointReadProblem(const PointReadReport& report, std::string_view fileName) {
  const std::string name(fileName);
  // A file with an unknown extension that gave no points is reported as no point file, whether or
  // not it could be opened.
  if (!report.formatFromExtension && report.pointCount == 0)
    return "'" + name +
           "' is not a known point file: its extension is none of P89, CGO, PKT, PNG, CRD, DAT, "
           "TXT, RAW, RW5, GSI and it holds no points as columns";
  if (!report.Complete()) {
    // Text readers set stopLine; binary readers leave it at 0 and give stopOffset instead, for
    // example "byte 350".
    const std::string where = report.stopLine > 0 ? "line " + std::to_string(report.stopLine)
                                                  : "byte " + std::to_string(report.stopOffset);
    return "reading of '" + name + "' stopped early at " + where + ": " + report.stopDetail +
           "; the " + std::to_string(report.pointCount) +
           (report.pointCount == 1 ? " point" : " points") + " before it are used";
  }
  // An empty result means there is nothing to report.
  return {};
}

}  // namespace pelmorant
