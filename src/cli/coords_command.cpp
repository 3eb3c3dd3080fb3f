// pelmorant coords: plane coordinates of a Polish grid system to latitude and
// longitude, or to the name of the system they belong to, one line per point,
// streaming.
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <istream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>


#include "cli/commands.h"
#include "cli/program.h"
#include "core/console.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "geodesy/catalogue.h"
#include "geodesy/coords_line.h"
#include "geodesy/geodesy.h"
#include "lang/lang.h"

namespace pelmorant::cli {
namespace {

constexpr std::size_t kMaxLineLength = kMaxCoordsLineLength;  // longer lines are bad lines
constexpr std::size_t kOutputBlock = 1 << 16;

struct CoordsArgs {
  std::string system;
  bool detect = false;
  std::string file;  // empty or "-": standard input
};

const char kDescription[] =
    "Converts plane coordinates of a Polish grid system into latitude and longitude.\n"
    "\n"
    "Each input line holds one point: x (northing) and y (easting) in metres,\n"
    "separated by blanks or a tab; the decimal separator may be a point or a comma\n"
    "(5762899,772 7500000,000). Each output line holds B (latitude) and L\n"
    "(longitude) of that point in decimal degrees with 9 decimals, on the ellipsoid\n"
    "of the system: GRS80 for 1992, 2000 and UTM, Krasovsky for 1965, 1942 and\n"
    "GUGiK-80. No datum shift is applied.\n"
    "\n"
    "With --detect each output line holds instead the name of the system whose\n"
    "extent in the catalogue proj.txt contains the point (empty when none does).\n"
    "\n"
    "Output has one line per input line, in order, so it can be pasted beside the\n"
    "input. An empty input line gives an empty output line. A line that is not two\n"
    "numbers gives an empty output line and a message with its line number on\n"
    "standard error; the other lines are still converted. So does a number that is\n"
    "not finite or beyond 100000000 m (no survey has such a coordinate). With a\n"
    "2000 zone, a point whose easting begins with the digit of another zone is\n"
    "converted and a warning names its line.";

const char kFooter[] =
    "Grid systems: 1992, 2000/5, 2000/6, 2000/7, 2000/8 (a suffix \" ETRF89\" is allowed),\n"
    "\"WGS 84 / UTM zone 34N\" (any zone; S for the southern hemisphere), 1965/1 to\n"
    "1965/5, GUGiK-80, 1942/15, 1942/18, 1942/21, 1942/24, 1942/15(6), 1942/21(6).\n"
    "\n"
    "Exit status: 0 every line converted; 1 some lines were bad, or the input, the\n"
    "output or the catalogue failed; 2 usage error (an unknown system, a wrong option).\n"
    "\n"
    "Examples:\n"
    "  echo \"459309.209 500000.000\" | pelmorant coords --system 1992\n"
    "  pelmorant coords --system 2000/7 points.txt > points_BL.txt\n"
    "  pelmorant coords --detect points.txt";

// The lines of the input, each without its end (LF, CR LF or CR), at most
// kMaxLineLength characters: of a longer line only the fact is kept.
// A file is read in blocks and its lines are views into the block; standard
// input is read character by character, so that a line typed or piped in is
// answered at once.
class BoundedLineReader {
 public:
  BoundedLineReader(std::istream& in, bool blocks) : in_(in), blocks_(blocks) {
    if (blocks_) block_.resize(kBlock + kMaxLineLength + 1);
  }

  // The next line; false at the end of the input when nothing was left.
  bool Next(std::string_view& line, bool& tooLong) {
    return blocks_ ? NextFromBlock(line, tooLong) : NextByCharacter(line, tooLong);
  }

 private:
  static constexpr std::size_t kBlock = 1 << 16;

  bool NextByCharacter(std::string_view& line, bool& tooLong) {
    line_.clear();
    tooLong = false;
    std::streambuf* buf = in_.rdbuf();
    bool any = false;
    for (;;) {
      const int c = buf->sbumpc();
      if (c == std::char_traits<char>::eof()) {
        in_.setstate(std::ios::eofbit);
        line = line_;
        return any;
      }
      any = true;
      if (c == '\n') break;
      if (c == '\r') {
        if (buf->sgetc() == '\n') buf->sbumpc();
        break;
      }
      if (line_.size() < kMaxLineLength) {
        line_.push_back(static_cast<char>(c));
      } else {
        tooLong = true;
      }
    }
    line = line_;
    return true;
  }

  bool NextFromBlock(std::string_view& line, bool& tooLong) {
    tooLong = false;
    for (;;) {
      const char* b = block_.data();
      std::size_t i = pos_;
      while (i < end_ && b[i] != '\n' && b[i] != '\r') ++i;
      if (i < end_) {
        // A CR at the end of the block: an LF may follow in the next one.
        if (b[i] == '\r' && i + 1 == end_ && !atEnd_) {
          Refill();
          continue;
        }
        std::size_t next = i + 1;
        if (b[i] == '\r' && next < end_ && b[next] == '\n') ++next;
        tooLong = skipping_ || i - pos_ > kMaxLineLength;
        line = tooLong ? std::string_view() : std::string_view(b + pos_, i - pos_);
        skipping_ = false;
        pos_ = next;
        return true;
      }
      if (atEnd_) {
        if (pos_ == end_ && !skipping_) return false;
        tooLong = skipping_ || end_ - pos_ > kMaxLineLength;
        line = tooLong ? std::string_view() : std::string_view(b + pos_, end_ - pos_);
        skipping_ = false;
        pos_ = end_;
        return true;
      }
      Refill();
    }
  }

  // Keeps the unfinished line at the start of the block (or only the fact
  // that it is too long) and reads more after it.
  void Refill() {
    const std::size_t rest = end_ - pos_;
    if (rest > kMaxLineLength) {
      skipping_ = true;
      pos_ = end_ = 0;
    } else {
      std::memmove(block_.data(), block_.data() + pos_, rest);
      pos_ = 0;
      end_ = rest;
    }
    const std::streamsize got =
        in_.rdbuf()->sgetn(block_.data() + end_, static_cast<std::streamsize>(block_.size() - end_));
    if (got <= 0) {
      atEnd_ = true;
      in_.setstate(std::ios::eofbit);
    } else {
      end_ += static_cast<std::size_t>(got);
    }
  }

  std::istream& in_;
  bool blocks_;
  std::string line_;   // by character: the line
  std::string block_;  // in blocks: the block and the positions in it
  std::size_t pos_ = 0, end_ = 0;
  bool atEnd_ = false;
  bool skipping_ = false;  // the line begun before is too long
};

bool IsInteractive(bool fromStdin) {
  if (!fromStdin) return false;
  return IsTerminal(0);
}

// A UTM name must give a whole zone number from 1 to 60; the grid routine
// itself accepts anything that contains "UTM".
bool IsUsableUtmZone(const GridSystemParams& params) {
  const double zone = (params.CentralMeridian + 183) / 6;
  return zone >= 1 && zone <= 60 && zone == std::floor(zone);
}

std::string KnownSystemsText() {
  std::string text;
  for (std::string_view name : BuiltInSystemNames()) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

int RunCoords(const CoordsArgs& args, const Context& ctx) {
  Geodesy geodesy;
  if (!args.detect) {
    if (!geodesy.SetSourceSystem(args.system) ||
        (Contains(args.system, "UTM") && !IsUsableUtmZone(geodesy.Source()))) {
      return UsageError("unknown grid system \"" + args.system + "\"; known systems: " +
                        KnownSystemsText() + " (any UTM zone as \"WGS 84 / UTM zone NN\" with N or S)");
    }
  }

  const std::filesystem::path programFolder = ProgramFolder(ctx.programPath);
  std::optional<ProjectionCatalogue> catalogue;
  if (args.detect) {
    InitLanguage(programFolder);
    catalogue.emplace(ProjectionFileFolders(programFolder),
                      [](const std::string& message) { Fail(message); });
    if (!catalogue->LocateProjectionFile()) return kExitFailed;
  }

  const bool fromStdin = args.file.empty() || args.file == "-";
  std::ifstream file;
  if (!fromStdin) {
    // A folder opens like a file here and fails only at the first read.
    if (std::error_code ec; std::filesystem::is_directory(PathFromUtf8(args.file), ec))
      return Fail("cannot read the points file \"" + args.file + "\": it is a folder");
    errno = 0;
    file.open(PathFromUtf8(args.file), std::ios::binary);
    if (!file) {
      const int error = errno;
      return Fail("cannot read the points file \"" + args.file + "\"" +
                  (error != 0 ? ": " + std::string(std::strerror(error)) : std::string()));
    }
  }
  std::istream& in = fromStdin ? std::cin : file;
  const std::string where = fromStdin ? std::string() : args.file + ", ";
  const bool flushEachLine = IsInteractive(fromStdin);

  // The zone a 2000 system expects in the leading digit of an easting.
  const int expectedZone =
      !args.detect && StartsWith(args.system, "2000/")
          ? static_cast<int>(std::lround((geodesy.Source().FalseEasting - 500000) / 1e6))
          : 0;

  // Output lines wait in `pending` and go out in blocks, and before any
  // message so that a message follows the lines before it.
  std::string pending;
  pending.reserve(kOutputBlock + kMaxLineLength);
  auto flushPending = [&] {
    std::cout.write(pending.data(), static_cast<std::streamsize>(pending.size()));
    pending.clear();
  };

  std::size_t badLines = 0;
  auto bad = [&](std::size_t lineNumber, const std::string& what) {
    flushPending();
    Fail(where + "line " + std::to_string(lineNumber) + ": " + what);
    pending += '\n';
    ++badLines;
  };

  BoundedLineReader reader(in, !fromStdin);
  std::string_view line;
  bool tooLong = false;
  for (std::size_t lineNumber = 1; reader.Next(line, tooLong); ++lineNumber) {
    if (!std::cout) break;  // the output failed: the end says so
    if (lineNumber == 1 && StartsWith(line, "\xEF\xBB\xBF")) line.remove_prefix(3);  // UTF-8 mark
    if (tooLong) {
      bad(lineNumber, "longer than " + std::to_string(kMaxLineLength) + " characters");
      continue;
    }
    const CoordsLine point = ParseCoordsLine(line);
    if (point.kind == CoordsLineKind::kEmpty) {
      pending += '\n';
    } else if (point.kind == CoordsLineKind::kBad) {
      bad(lineNumber, point.error);
    } else if (args.detect) {
      const std::string name = catalogue->FindSystemByExtent(point.northingM, point.eastingM);
      pending += name;
      pending += '\n';
      if (name.empty()) {
        flushPending();
        std::cerr << "pelmorant: " << where << "line " << lineNumber
                  << ": no system of the catalogue contains this point\n";
      }
    } else if (!AppendLatLonText(geodesy, point.northingM, point.eastingM, pending)) {
      bad(lineNumber, "the point lies too far outside " + args.system + " to convert");
    } else {
      pending += '\n';
      if (const int zone = Pl2000ZoneOfEasting(point.eastingM);
          expectedZone != 0 && zone != 0 && zone != expectedZone) {
        flushPending();
        std::cerr << "pelmorant: warning: " << where << "line " << lineNumber << ": the easting "
                  << FloatToFixed(point.eastingM, 3) << " belongs to zone 2000/" << zone
                  << ", not to " << args.system << "\n";
      }
    }
    if (flushEachLine) {
      flushPending();
      std::cout.flush();
    } else if (pending.size() >= kOutputBlock) {
      flushPending();
    }
  }
  flushPending();
  std::cout.flush();

  if (in.bad()) {
    return Fail("reading " + (fromStdin ? std::string("standard input") : "\"" + args.file + "\"") +
                " failed");
  }
  if (badLines > 0) {
    Fail(std::to_string(badLines) + (badLines == 1 ? " line was" : " lines were") +
         " not converted");
    return kExitFailed;
  }
  return kExitDone;
}

}  // namespace

void AddCoordsCommand(CLI::App& app, Context& ctx) {
  auto args = std::make_shared<CoordsArgs>();
  CLI::App* cmd = app.add_subcommand("coords", "Convert grid coordinates (x y) to latitude and longitude");
  cmd->footer(std::string(kDescription) + "\n\n" + kFooter);
  CLI::Option* system =
      cmd->add_option("-s,--system", args->system, "Grid system of the input points, e.g. 1992 or 2000/7");
  CLI::Option* detect = cmd->add_flag(
      "--detect", args->detect, "Write the name of the system each point belongs to (from proj.txt)");
  system->excludes(detect);
  cmd->add_option("file", args->file, "File of points, one \"x y\" a line; standard input when absent or -");
  cmd->callback([args, cmd, &ctx] {
    if (!args->detect && args->system.empty()) {
      throw CLI::ValidationError("coords: give the grid system with --system NAME, or use --detect");
    }
    if (args->file.empty() && cmd->count("file") > 0)
      throw CLI::ValidationError("coords: the file name is empty (- reads standard input)");
    try {
      ctx.exitCode = RunCoords(*args, ctx);
    } catch (const std::exception& e) {
      // The catalogue became unreadable while the points were read.
      std::cout.flush();
      ctx.exitCode = Fail(e.what());
    }
  });
}

}  // namespace pelmorant::cli
