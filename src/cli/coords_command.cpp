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

// Reads one line of at most kMaxLineLength characters into `line` (without
// its end: LF, CR LF or CR). The rest of a longer line is skipped and
// `tooLong` set. False at the end of the input when nothing was read.
bool ReadBoundedLine(std::istream& in, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  std::streambuf* buf = in.rdbuf();
  bool any = false;
  for (;;) {
    const int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return any;
    }
    any = true;
    if (c == '\n') return true;
    if (c == '\r') {
      if (buf->sgetc() == '\n') buf->sbumpc();
      return true;
    }
    if (line.size() < kMaxLineLength) {
      line.push_back(static_cast<char>(c));
    } else {
      tooLong = true;
    }
  }
}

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

  std::size_t badLines = 0;
  auto bad = [&](std::size_t lineNumber, const std::string& what) {
    Fail(where + "line " + std::to_string(lineNumber) + ": " + what);
    std::cout << '\n';
    ++badLines;
  };

  std::string line;
  std::string out;
  bool tooLong = false;
  for (std::size_t lineNumber = 1; ReadBoundedLine(in, line, tooLong); ++lineNumber) {
    if (!std::cout) break;  // the output failed: the end says so
    if (lineNumber == 1 && StartsWith(line, "\xEF\xBB\xBF")) line.erase(0, 3);  // UTF-8 mark
    if (tooLong) {
      bad(lineNumber, "longer than " + std::to_string(kMaxLineLength) + " characters");
      continue;
    }
    const CoordsLine point = ParseCoordsLine(line);
    if (point.kind == CoordsLineKind::kEmpty) {
      std::cout << '\n';
      continue;
    }
    if (point.kind == CoordsLineKind::kBad) {
      bad(lineNumber, point.error);
      continue;
    }

    if (args.detect) {
      out = catalogue->FindSystemByExtent(point.northingM, point.eastingM);
      if (out.empty()) {
        std::cerr << "pelmorant: " << where << "line " << lineNumber
                  << ": no system of the catalogue contains this point\n";
      }
    } else {
      out = LatLonText(geodesy, point.northingM, point.eastingM);
      if (out.empty()) {
        bad(lineNumber, "the point lies too far outside " + args.system + " to convert");
        continue;
      }
      if (const int zone = Pl2000ZoneOfEasting(point.eastingM);
          expectedZone != 0 && zone != 0 && zone != expectedZone) {
        std::cerr << "pelmorant: warning: " << where << "line " << lineNumber << ": the easting "
                  << FloatToFixed(point.eastingM, 3) << " belongs to zone 2000/" << zone
                  << ", not to " << args.system << "\n";
      }
    }
    out += '\n';
    std::cout << out;
    if (flushEachLine) std::cout.flush();
  }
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
