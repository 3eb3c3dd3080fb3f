#include <filesystem>
#include <cstdio>
#include <iostream>
#include <memory>

#include "cli/batch.h"
#include "cli/commands.h"
#include "cli/program.h"
#include "core/console.h"
#include "core/datetime.h"
#include "core/encoding.h"
#include "core/files.h"
#include "lang/lang.h"
#include "report/environment.h"
#include "report/options.h"
#include "report/report_job.h"
#include "settings/options_store.h"
#include "settings/templates.h"

namespace pelmorant::cli {
namespace {

struct ReportArgs {
  std::vector<std::string> files;
  std::string output;
  std::string format;  // txt, html, pdf; empty: from the output's extension
  std::string sketch;  // the SVG file of the sketch
  std::string outDir;  // many reports: the folder they go to
  unsigned jobs = 0;   // reports made at once; 0: one per core
  std::string templateFile;
  std::string attach;
  std::vector<std::string> sets;
  std::string settingsFile;
  int templateNumber = 0;  // 0: the current template of the settings
  std::string encoding = "utf8";
  std::string today;  // fixed report date for reproducible runs (tests)
  std::string locFile;  // answer to the question for a missing localization file
  std::string timeZone;  // the zone in which times are shown; the system's when empty
};

// The system's answers; the localization file asked for is the one of --loc
// (none without it).
class CommandLineEnvironment : public SystemEnvironment {
 public:
  CommandLineEnvironment(const std::filesystem::path& programFolder, std::string locFile)
      : SystemEnvironment(programFolder), locFile_(std::move(locFile)) {}
  std::string AskLocalizationFile(const std::string&) const override { return locFile_; }

 private:
  std::string locFile_;
};

class FixedDateEnvironment : public CommandLineEnvironment {
 public:
  FixedDateEnvironment(const std::filesystem::path& programFolder, std::string locFile,
                       DateTime today)
      : CommandLineEnvironment(programFolder, std::move(locFile)), today_(today) {}
  DateTime Now() const override { return today_; }
  // The zone's offset on that day, so the run does not depend on the season
  // in which it is repeated.
  int UtcOffsetMinutes() const override { return UtcOffsetMinutesAt(today_); }

 private:
  DateTime today_;
};

// The form of the report: as --format says, else as the output file's
// extension says (.html, .htm, .pdf), else text.
ReportFormat FormatOf(const ReportArgs& args) {
  if (args.format == "html") return ReportFormat::kHtml;
  if (args.format == "pdf") return ReportFormat::kPdf;
  if (args.format == "txt") return ReportFormat::kText;
  const std::string extension = ToLowerAscii(PathToUtf8(PathFromUtf8(args.output).extension()));
  if (extension == ".html" || extension == ".htm") return ReportFormat::kHtml;
  if (extension == ".pdf") return ReportFormat::kPdf;
  return ReportFormat::kText;
}

// Usage the options cannot express: one line, exit code 2.
int Usage(const std::string& message) {
  return UsageError(message + " (see pelmorant report --help)");
}

int RunReport(const ReportArgs& args, const Context& ctx, const CLI::App& cmd) {
  const bool batch = !args.outDir.empty();
  if (!batch && args.files.size() > 1) return Usage("several files are reported with --out-dir DIR");
  if (!batch && std::filesystem::is_directory(PathFromUtf8(args.files[0])))
    return Usage("a folder is reported with --out-dir DIR");
  if (batch && !args.output.empty()) return Usage("-o names one report; with --out-dir the names are made");
  if (batch && !args.sketch.empty()) return Usage("--sketch takes one input file, not --out-dir");
  if (!batch && cmd.count("--jobs") > 0) return Usage("--jobs goes with --out-dir");
  const ReportFormat format = FormatOf(args);
  if (format == ReportFormat::kPdf && !kPdfReports) return UsageError(kNoPdfReports);
  if (format != ReportFormat::kText && cmd.count("--encoding") > 0)
    return Usage("--encoding applies to text reports; HTML and PDF are UTF-8");
  if (format == ReportFormat::kPdf && args.output.empty() && !batch && IsTerminal(1))
    return Usage("a PDF report goes to a file (-o FILE) or to a pipe, not to the terminal");

  // The options and the template of the settings file, as the desktop
  // program left them; a report only reads the file, it never writes it.
  const auto settingsFile = SettingsFileFor(args.settingsFile, ctx.programPath);
  if (!args.settingsFile.empty() && !std::filesystem::is_regular_file(settingsFile)) {
    return Fail("Cannot read '" + args.settingsFile + "': " +
                (IsRegularFileOrMissing(settingsFile) ? "no such settings file"
                                                      : "the settings file is not a regular file"));
  }
  ReportSettings settings = LoadReportSettings(settingsFile, FirstStartWrites::kInMemory);

  // GPS times are shown in the zone of --tz, else of the setting, else the
  // system's.
  std::string zone = args.timeZone;
  if (zone.empty()) zone = settings.settings.ReadString("Report", "TimeZone", "");
  if (!zone.empty() && !UseTimeZone(zone))
    return Fail("unknown time zone \"" + zone + "\" (" + TimeZoneNameHint() + ")" +
                (args.timeZone.empty() ? " in the settings file, [Report] TimeZone" : ""));

  ReportRequest request;
  request.inputFile = PathFromUtf8(args.files[0]);
  request.options = settings.options;
  // The stored template's number chooses nothing in a run of its own; the
  // template of this run is --template.
  for (const std::string& set : args.sets) {
    const OptionDescriptor* option = FindOption(set.substr(0, set.find('=')));
    if (option != nullptr && std::string_view(option->name) == "EditReportTemplate")
      return UsageError("--set EditReportTemplate only changes the stored template's number "
                        "(pelmorant options --set ... --save); for this report use --template N");
  }
  if (!ApplyOptionSettings(args.sets, request.options)) return kExitUsage;
  request.templateLines = std::move(settings.templateLines);
  if (args.templateNumber > 0)
    request.templateLines = LoadTemplate(settings.settings, args.templateNumber);
  if (!args.templateFile.empty()) {
    try {
      request.templateLines = ReadTextLines(PathFromUtf8(args.templateFile));
    } catch (const std::exception& e) {
      return Fail(e.what());
    }
    request.readFiles.push_back(PathFromUtf8(args.templateFile));
  }
  if (std::filesystem::exists(settingsFile)) request.readFiles.push_back(settingsFile);
  request.attachedCoordFile = PathFromUtf8(args.attach);
  request.output.file = PathFromUtf8(args.output);
  request.output.toStandardOutput = args.output.empty();
  request.output.encoding =
      args.encoding == "cp1250" ? TextEncoding::kCp1250 : TextEncoding::kUtf8;
  // Standard output takes the platform's line breaks; a file, those of the
  // field software's own reports.
  request.output.lineBreak = args.output.empty() ? "\n" : "\r\n";
  request.output.format = format;
  request.output.sketchFile = PathFromUtf8(args.sketch);

  const auto programFolder = ProgramFolder(ctx.programPath);
  std::string locFile;
  if (!args.locFile.empty()) {
    if (!std::filesystem::is_regular_file(PathFromUtf8(args.locFile)))
      return Fail("Cannot read '" + args.locFile + "': no such localization file");
    locFile = PathToUtf8(std::filesystem::absolute(PathFromUtf8(args.locFile)));
  }
  std::unique_ptr<SystemEnvironment> env;
  if (!args.today.empty()) {
    int y = 0, m = 0, d = 0;
    if (std::sscanf(args.today.c_str(), "%d-%d-%d", &y, &m, &d) != 3)
      return UsageError("--today takes a date as YYYY-MM-DD, not \"" + args.today + "\"");
    env = std::make_unique<FixedDateEnvironment>(programFolder, locFile, EncodeDate(y, m, d));
  } else {
    env = std::make_unique<CommandLineEnvironment>(programFolder, locFile);
  }

  if (batch) {
    // Text reports in files have the field software's line breaks.
    request.output.lineBreak = "\r\n";
    request.output.toStandardOutput = false;
    return RunReportBatchCommand(args.files, args.outDir, request, *env, args.jobs);
  }
  const ReportOutcome outcome = RunReportJob(request, *env);
  if (!outcome.Ok()) {
    Fail(outcome.error.message);
    return outcome.error.kind == ReportErrorKind::kBadOption ? kExitUsage : kExitFailed;
  }
  // A sketch asked for and not drawn is a failure of the command, though
  // the report is written.
  if (!args.sketch.empty() && !outcome.noSketch.empty())
    return Fail("no sketch in '" + args.sketch + "': " + outcome.noSketch);
  return kExitDone;
}

}  // namespace

void AddReportCommand(CLI::App& app, Context& ctx) {
  auto args = std::make_shared<ReportArgs>();
  auto* cmd = app.add_subcommand(
      "report",
      "Write the survey report of a RAW file (.raw, .rw5), of a CSV point export (.csv)\n"
      "or of a job file (.raw whose first line begins with JOB,).\n"
      "Without -o the report goes to standard output. --format html or pdf (or -o X.html,\n"
      "-o X.pdf) makes a page or a printable document with a sketch of the points;\n"
      "with --out-dir DIR many files are reported at once.");
  cmd->add_option("FILE", args->files,
                  "Measurement file of the field software (RAW, CSV or job file); with --out-dir "
                  "any number of them, or folders (their .raw, .rw5 and .csv files)")
      ->required()
      ->check(kNonEmptyFileName)
      ->type_name("");
  cmd->add_option("-o,--output", args->output,
                  "Write the report to this file (CR LF line ends); an existing file is replaced "
                  "only when the report is complete")
      ->check(kNonEmptyFileName)
      ->type_name("OUT");
  cmd->add_option("--format", args->format,
                  "Form of the report: txt (fixed-width text), html (one self-contained page) or "
                  "pdf (A4 pages); default: from the extension of -o, else txt")
      ->check(CLI::IsMember({"txt", "html", "pdf"}))
      ->type_name("FORM");
  cmd->add_option("--sketch", args->sketch,
                  "Also write the sketch of the points (SVG) to this file; HTML and PDF reports "
                  "hold it anyway")
      ->type_name("FILE.svg");
  cmd->add_option("--out-dir", args->outDir,
                  "Report every FILE into this folder, named after it (.txt, .html or .pdf), in "
                  "parallel; a closing table lists each file's points, warnings and error")
      ->type_name("DIR");
  cmd->add_option("--jobs", args->jobs, "Reports made at once with --out-dir (default: one per core)")
      ->type_name("N")
      ->check(CLI::Range(1u, 256u));
  cmd->add_option("--template-file", args->templateFile,
                  "Report template from a text file, in place of the stored one: its line $RAPORT is replaced by the report "
                  "(placeholders $DATAR, $DATAP, $WYKAZ_WSP, $EUPOS_INFO, $RT? ...)")
      ->check(kNonEmptyFileName)
      ->type_name("F");
  cmd->add_option("--attach", args->attach,
                  "Coordinate file of catalogue points (TXT, P89, PNG, CRD, DAT, RAW, GSI ...): "
                  "control shots named with the suffix (default ') are compared with it")
      ->check(kNonEmptyFileName)
      ->type_name("COORDS");
  cmd->add_option("--loc", args->locFile,
                  "Localization file (.loc) to use when the one named by the side files beside "
                  "the RAW file (.sys, .inf) is missing")
      ->check(kNonEmptyFileName)
      ->type_name("FILE");
  cmd->add_option("--tz", args->timeZone,
                  "Time zone in which GPS times and dates are shown, an IANA name such as "
                  "Europe/Warsaw (default: [Report] TimeZone of the settings file, else the "
                  "system's zone)")
      ->type_name("ZONE");
  cmd->add_option("--settings", args->settingsFile,
                  "Settings file to take the options and templates from (default: the user's, "
                  "shared with the desktop program; see 'pelmorant options')")
      ->check(kNonEmptyFileName)
      ->type_name("FILE");
  cmd->add_option("--template", args->templateNumber,
                  "Number of a stored report template (see 'pelmorant templates')")
      ->type_name("N")
      ->check(CLI::Range(1, 100));
  cmd->add_option("--set", args->sets,
                  "Set a report option for this run only, e.g. --set CheckBoxDate=1 "
                  "(see 'pelmorant options' for the names); nothing is saved")
      ->type_name("NAME=VALUE")
      ->allow_extra_args(false);  // one value each time, so a FILE may follow
  cmd->add_option("--encoding", args->encoding, "Encoding of the written report")
      ->check(CLI::IsMember({"utf8", "cp1250"}))
      ->capture_default_str();
  cmd->add_option("--today", args->today, "Report date to use instead of today (YYYY-MM-DD)")
      ->group("");
  cmd->footer(kExitStatusHelp);
  cmd->callback([args, &ctx, cmd] { ctx.exitCode = RunReport(*args, ctx, *cmd); });
}

}  // namespace pelmorant::cli
