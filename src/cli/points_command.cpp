// pelmorant points FILE: shows the points of a coordinate file the way the
// report reads an attached coordinate file, so that a surveyor can check how
// the file was understood before attaching it.
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/program.h"
#include "core/numbers.h"
#include "core/text.h"
#include "points/geo_table.h"
#include "points/point_file.h"

namespace pelmorant::cli {

namespace {


constexpr int kNrWidth = 20;     // the point table keeps 20 characters of a number
constexpr int kCodeWidth = 14;   // and 10 of a code; field programs write longer ones
constexpr int kNumberWidth = 15;
constexpr int kDecimals = 4;     // tenths of a millimetre: GSI and binary files carry them

constexpr char kFormatsHelp[] =
    "Formats, chosen by the file's extension:\n"
    "  P89, CGO, PKT, PNG, CRD, DAT  binary point files of field and office programs\n"
    "  TXT        columns of number, code, X, Y, H in the usual orders, separated by\n"
    "             blanks, tabs, ';' or ','; either ',' or '.' as decimal separator\n"
    "  RAW, RW5   survey records DE, SP and GS (PN, N, E, EL and the code after --);\n"
    "             records wrapped in comment lines (--GS,...) are not points\n"
    "  GSI        Leica GSI-8 and GSI-16 words 11 (number), 81 (E), 82 (N), 83 (H)\n"
    "  any other  read as TXT columns, or as the TNG layout (B,, and C,NRI= lines)\n"
    "             when its section [OPCJE] has a WersjaFormatu entry\n"
    "\n"
    "Output: number, code, X (northing), Y (easting) and H in metres, one point a\n"
    "line, \"-\" where the file gives no value; then the number of points read.\n"
    "\n"
    "Exit status: 0 the file was read to its end; 1 the file cannot be read, holds\n"
    "no points of any known format, or is damaged: reading stopped early (where and\n"
    "why is printed to stderr; the points before the damage are shown), or the output\n"
    "could not be written; 2 usage error (a wrong option or value, nothing done).\n";

// The rows of the point table, written into one buffer that goes out in
// large pieces.
class PointTable {
 public:
  // Rows still buffered when the table is destroyed, including while an exception unwinds, are
  // written then.
  ~PointTable() { Flush(); }

  void Row(std::string_view nr, std::string_view code, std::string_view x, std::string_view y,
           std::string_view h) {
    AppendPadded(out_, nr, kNrWidth);
    out_ += "  ";
    AppendPadded(out_, code, kCodeWidth);
    out_ += "  ";
    // Numeric columns pass their width negated, unlike the number and code columns.
    AppendPadded(out_, x, -kNumberWidth);
    out_ += "  ";
    AppendPadded(out_, y, -kNumberWidth);
    out_ += "  ";
    AppendPadded(out_, h, -kNumberWidth);
    out_ += '\n';
    // Writes once the buffer holds 64 KiB, so memory stays near one piece plus one row.
    if (out_.size() >= kPiece) Flush();
  }

  void Point(std::string_view nr, std::string_view code, double x, double y, double h) {
    // Coordinate returns views into these stack buffers, and Printable may return views into nr_
    // and code_; Row copies all five into out_ before any of them is reused or goes out of scope.
    char xs[kFixedCapacity], ys[kFixedCapacity], hs[kFixedCapacity];
    Row(Printable(nr, nr_), Printable(code, code_), Coordinate(x, xs), Coordinate(y, ys),
        Coordinate(h, hs));
  }

  void Flush() {
    std::cout.write(out_.data(), static_cast<std::streamsize>(out_.size()));
    out_.clear();
  }

 private:
  static constexpr std::size_t kPiece = 1 << 16;

  // The text with control characters shown as "?", "-" for none.
  static std::string_view Printable(std::string_view text, std::string& buffer) {
    // A missing number or code shows as "-", so every row keeps five fields.
    if (text.empty()) return "-";
    if (!HasControlBytes(text)) return text;
    buffer.assign(text);
    // Example: a code "A\tB" becomes "A?B"; text without control bytes is returned without a copy.
    for (char& c : buffer)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return buffer;
  }

  static std::string_view Coordinate(double v, char* buffer) {
    // A coordinate for which HasValue is false shows as "-"; every other coordinate gets 4
    // decimals.
    if (!HasValue(v)) return "-";
    return {buffer, FormatFixed(v, kDecimals, buffer)};
  }

  std::string out_;
  std::string nr_, code_;
};

std::string Plural(std::size_t n, const char* one, const char* many) {
  // Example: 1 gives "1 point", while 0 and 2 give "0 points" and "2 points".
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

struct PointsArgs {
  std::string file;
  std::string format;  // empty: by extension
};

int RunPoints(const PointsArgs& args) {
  const std::string prefix = "pelmorant points: ";
  std::optional<PointFormat> forced;
  if (!args.format.empty()) {
    // The option validator admits only the listed names, in any case. TNG is mapped by name, and
    // the others are mapped as if they were extensions.
    const std::string upper = ToUpperAscii(args.format);
    forced = upper == "TNG" ? std::optional(PointFormat::kTng) : PointFormatFromExtension(upper);
  }

  std::size_t withoutNumber = 0;
  bool headerShown = false;
  PointTable table;
  const auto print = [&](std::string_view nr, std::string_view code, double x, double y, double h) {
    // The heading is written before the first point only, so a file with no points prints none.
    if (!headerShown) {
      table.Row("Nr", "Code", "X", "Y", "H");
      headerShown = true;
    }
    // Points without a number are counted here for the summary but are still shown.
    if (nr.empty()) ++withoutNumber;
    table.Point(nr, code, x, y, h);
  };
  // print is called once for each point read; the report says how reading ended and which format
  // was used.
  const PointReadReport report =
      forced ? ReadPointFileAs(args.file, *forced, print) : ReadPointFile(args.file, print);
  // The table is written before the summary and before any message on standard error, so the
  // output keeps its order.
  table.Flush();

  // A file that cannot be opened gets no summary at all.
  if (report.stop == PointReadStop::kCannotOpen) {
    std::cout.flush();
    std::cerr << prefix << "error: cannot read '" << args.file << "': " << report.stopDetail << '\n';
    return kExitFailed;
  }

  // For these formats the skipped units are reported as records, otherwise as lines.
  const bool binary = report.format == PointFormat::kP89 || report.format == PointFormat::kCgo ||
                      report.format == PointFormat::kPng || report.format == PointFormat::kCrd ||
                      report.format == PointFormat::kDat;
  std::cout << "File:    " << args.file << '\n';
  std::cout << "Format:  " << PointFormatName(report.format) << " ("
            << PointFormatDescription(report.format) << ")";
  if (!report.formatFromExtension) {
    // Example: "pts.xyz" reads "chosen because the extension .xyz is not one of a point file", and
    // "pts" reads "a name without extension".
    const std::string ext = PointFileExtension(args.file);
    std::cout << ", chosen because " << (ext.empty() ? std::string("a name without extension")
                                                     : "the extension ." + ext)
              << " is not one of a point file";
  }
  std::cout << '\n';
  std::cout << Plural(report.pointCount, "point", "points") << " read";
  if (withoutNumber > 0)
    std::cout << "; " << withoutNumber << " without a number, which the point table leaves out";
  std::cout << ".\n";
  if (report.skippedCount > 0)
    std::cout << Plural(report.skippedCount, binary ? "record" : "line",
                        binary ? "records" : "lines")
              << " gave no point (the first: " << (binary ? "record " : "line ")
              << report.firstSkipped << ").\n";
  if (!report.note.empty()) std::cout << "Note: " << report.note << ".\n";
  std::cout.flush();

  // Only a fallback read that found nothing is an error here; a known extension with zero points
  // goes on to the completeness test and can still end with 0.
  if (!report.formatFromExtension && report.pointCount == 0) {
    std::cerr << prefix << "error: '" << args.file
              << "' is not a known point file: its extension is none of P89, CGO, PKT, PNG, "
                 "CRD, DAT, TXT, RAW, RW5, GSI and it holds no points as columns\n";
    return kExitFailed;
  }
  // A read stopped early still returns 1, though its points and summary were already written.
  if (!report.Complete()) {
    std::cerr << prefix << "warning: reading of '" << args.file << "' stopped early at byte "
              << report.stopOffset << ": " << report.stopDetail << "; the "
              << Plural(report.pointCount, "point", "points") << " before it are shown\n";
    return kExitFailed;
  }
  return 0;
}

}  // namespace

void AddPointsCommand(CLI::App& app, Context& ctx) {
  // The arguments are shared with the callback, which keeps them alive after this function
  // returns; ctx is captured by reference and must outlive parsing.
  auto args = std::make_shared<PointsArgs>();
  CLI::App* sub = app.add_subcommand(
      "points",
      "Show the points of a coordinate file (the catalogue attached to a report) the way\n"
      "Pelmorant reads them, to check that the file is understood.");
  sub->add_option("FILE", args->file, "coordinate file: .p89 .cgo .pkt .png .crd .dat .txt "
                                      ".raw .rw5 .gsi or columns of another extension")
      ->required()
      ->check(kNonEmptyFileName);
  sub->add_option("--format", args->format,
                  "read the file as this format whatever its extension: P89, CGO, PKT, PNG, "
                  "CRD, DAT, TXT, TNG, RAW, RW5 or GSI")
      ->check(CLI::IsMember({"P89", "CGO", "PKT", "PNG", "CRD", "DAT", "TXT", "TNG", "RAW", "RW5",
                             "GSI"},
                            CLI::ignore_case));
  sub->footer(kFormatsHelp);
  // The command's status is left in ctx for the caller to return.
  sub->callback([args, &ctx] { ctx.exitCode = RunPoints(*args); });
}

}  // namespace pelmorant::cli
