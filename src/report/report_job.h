// One report, start to end: the only way the front ends make a report. The
// command line, the desktop program, cloud upload and batch runs all call
// RunReportJob, so that the same request gives the same bytes everywhere.
//
// A request names the measurement file (or lines read before), the attached
// coordinate file, the template, the options and where the report goes; the
// outcome is the report (or where it was written), the notices of the run
// and, when the job could not be done, one categorised error.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "core/text.h"
#include "core/text_lines.h"
#include "report/options.h"

namespace pelmorant {

class ReportEnvironment;

// CMake says whether cairo is built in (PELMORANT_PDF); a build that does not
// say has it.
#ifndef PELMORANT_PDF
#define PELMORANT_PDF 1
#endif

// Whether this build makes PDF reports (it needs cairo, which the Windows
// build goes without), and what a request for one is told when it does not.
inline constexpr bool kPdfReports = PELMORANT_PDF != 0;
inline constexpr char kNoPdfReports[] =
    "the PDF form is not available in this build of the program; use --format txt or html";

enum class ReportErrorKind {
  kNone,
  kCannotReadInput,    // the measurement file, the attached or a side file cannot be read
  kDamagedInput,       // a record or a side file ends the run: the file and its line
  kCannotWriteOutput,  // the report cannot be written, or would replace a file the run reads
  kBadOption,          // an option value the report cannot take
  kOutOfMemory,
};

struct ReportError {
  ReportErrorKind kind = ReportErrorKind::kNone;
  std::string message;          // one line for the user, naming the file
  std::filesystem::path file;   // the file at fault, when there is one
  long long line = 0;           // its 1-based line, 0 when the fault is not on a line

  explicit operator bool() const { return kind != ReportErrorKind::kNone; }
};

// The error of a job step, thrown inside the job and by ReportInput::Read.
class ReportFailure : public std::runtime_error {
 public:
  explicit ReportFailure(ReportError error)
      : std::runtime_error(error.message), error_(std::move(error)) {}
  const ReportError& Error() const { return error_; }

 private:
  ReportError error_;
};

// A measurement file as the report reads it: the RAW lines, after the
// conversion of a CSV export or a job file. The desktop program keeps one
// between runs, so that "refresh" reports the same lines again.
class ReportInput {
 public:
  // Reads a file of any supported kind, chosen as the main window chooses:
  // ".csv" (any letter case) through the CSV converter, a ".raw" file whose
  // first line begins with "JOB," through the job-file converter (a job file
  // that cannot be converted is read as it is), anything else as it is.
  // Throws ReportFailure (kCannotReadInput) when the file cannot be read.
  // `access` says how the file comes into memory: a copy (the default) for
  // lines kept between runs, the file's pages for a single run.
  static ReportInput Read(const std::filesystem::path& file, const ReportEnvironment& environment,
                          TextLines::Access access = TextLines::Access::kCopy);
  // Lines given in memory; `file` is where side files are looked for (none
  // when empty).
  static ReportInput FromLines(StringList lines, std::filesystem::path file = {},
                               bool isCsv = false);

  // The measurement file, absolute; empty for lines without a file.
  const std::filesystem::path& File() const { return file_; }
  bool IsCsv() const { return isCsv_; }
  const std::shared_ptr<const TextLines>& Lines() const { return lines_; }
  // Why a job file was read as it is: its conversion failed (empty when it
  // did not).
  const std::string& ConversionFailure() const { return conversionFailure_; }

 private:
  std::filesystem::path file_;
  bool isCsv_ = false;
  std::shared_ptr<const TextLines> lines_;
  std::string conversionFailure_;
};

// The form of the report: fixed-width text, an HTML page, a PDF document.
enum class ReportFormat { kText, kHtml, kPdf };

// Where the report goes.
struct ReportOutput {
  // A file, replaced whole or not at all. Empty: standard output when
  // `toStandardOutput`, else the outcome's text.
  std::filesystem::path file;
  bool toStandardOutput = false;
  ReportFormat format = ReportFormat::kText;
  // The encoding and line breaks of a text report (HTML and PDF are UTF-8).
  TextEncoding encoding = TextEncoding::kUtf8;
  std::string lineBreak = "\r\n";
  // The sketch of the points as an SVG file besides the report, written
  // with it or not at all; empty: none. An HTML or PDF report holds the
  // sketch anyway.
  std::filesystem::path sketchFile;
};

struct ReportRequest {
  // The measurement file, read by the job; ignored when `input` is given.
  std::filesystem::path inputFile;
  // Lines read before (the desktop program's "refresh").
  std::shared_ptr<const ReportInput> input;
  // Catalogue coordinates for the control list; empty: none attached.
  std::filesystem::path attachedCoordFile;
  // The localization file (.loc) remembered from an earlier run of the same
  // measurement file; the run uses it when the side files beside the RAW file
  // do not name an existing one.
  std::filesystem::path localizationFile;
  // The template; no lines: "$RAPORT" alone.
  StringList templateLines;
  ReportOptions options;
  ReportOutput output;
  // Other files the caller read for this run (a template file, the settings
  // file): the report never replaces them.
  std::vector<std::filesystem::path> readFiles;
};

struct ReportOutcome {
  ReportError error;
  // The report when it was neither written to a file nor to standard output.
  std::string text;
  // The notices of the run, in order (they also went to the environment).
  std::vector<std::string> notices;
  // The localization file the run used or found; give it back in the next
  // request for the same measurement file.
  std::filesystem::path localizationFile;
  // Measured and computed points of the report (the coordinate list).
  std::size_t pointCount = 0;
  // Why the report has no sketch of the points, when it was to have one
  // (an HTML or PDF report, a sketch file): no point has plane coordinates.
  // Empty when the sketch was drawn or not asked for.
  std::string noSketch;

  bool Ok() const { return !error; }
};

// Makes one report. Never throws: every failure is in the outcome's error,
// and a report file is then left as it was.
ReportOutcome RunReportJob(const ReportRequest& request, const ReportEnvironment& environment);

}  // namespace pelmorant
