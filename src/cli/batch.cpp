/*
 * Turns the inputs into a list of measurement files, names a report in the output folder for each,
 * and runs one request per file, copied from the prototype, through RunReportBatch. Its progress
 * callback redraws a single terminal line, which is erased before any result is printed. Standard
 * output then gets a table with one row per file, each warning in full, and a count of the reports
 * written. The status is 0 only when no outcome failed.
 */
#include "cli/batch.h"


#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <system_error>

#include "cli/program.h"
#include "core/console.h"
#include "core/files.h"
#include "core/text.h"
#include "report/report_batch.h"

namespace pelmorant::cli {
namespace {

namespace fs = std::filesystem;

bool IsMeasurementFile(const fs::path& file) {
  // The extension is compared after lowering, so "JOB.RW5" and "job.rw5" both count; a file
  // without an extension never does.
  const std::string extension = ToLowerAscii(file.extension().string());
  return extension == ".raw" || extension == ".rw5" || extension == ".csv";
}

// The files named, a folder standing for its measurement files in name
// order. A name that is no file stays, for its job to say so.
std::vector<fs::path> ExpandInputs(const std::vector<std::string>& inputs) {
  std::vector<fs::path> files;
  for (const std::string& text : inputs) {
    const fs::path input = PathFromUtf8(text);
    std::error_code ec;
    // An error from is_directory reads as false, so a missing name is kept as a file and its job
    // reports it; a folder that cannot be listed adds nothing.
    if (!fs::is_directory(input, ec)) {
      files.emplace_back(input);
      continue;
    }
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(input, ec))
      if (entry.is_regular_file(ec) && IsMeasurementFile(entry.path())) found.push_back(entry.path());
    // Files are sorted per folder only: they come in name order within a folder, while the inputs
    // keep the order given.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

const char* ExtensionOf(ReportFormat format) {
  switch (format) {
    case ReportFormat::kHtml: return ".html";
    case ReportFormat::kPdf: return ".pdf";
    case ReportFormat::kText: break;
  }
  return ".txt";
}

// Each report named after its file; files of one name with different
// extensions keep their extensions in the reports' names.
std::vector<fs::path> OutputNames(const std::vector<fs::path>& files, const fs::path& folder,
                                  ReportFormat format) {
  // Stems are counted over all inputs. Example: a.raw and a.csv share the stem "a" with a count of
  // 2, so their HTML reports are a.raw.html and a.csv.html, while a lone b.rw5 gives b.html.
  std::map<fs::path, int> stems;
  for (const fs::path& f : files) ++stems[f.stem()];
  std::vector<fs::path> outputs;
  for (const fs::path& f : files) {
    const fs::path name = stems[f.stem()] > 1 ? f.filename() : f.stem();
    outputs.push_back(folder / PathFromUtf8(PathToUtf8(name) + ExtensionOf(format)));
  }
  return outputs;
}

// The error without the name of the file, which the table gives.
std::string ErrorText(const ReportOutcome& outcome, const fs::path& file) {
  const std::string& message = outcome.error.message;
  const std::string name = file.string();
  // Drops the name, its separator and one more character. Example: "job.raw: bad header" with the
  // name "job.raw" gives "bad header"; the size test keeps at least one character after them.
  if (message.size() > name.size() + 2 && message.starts_with(name) &&
      (message[name.size()] == ',' || message[name.size()] == ':'))
    return message.substr(name.size() + 2);
  return message;
}

std::string Padded(std::string_view text, std::size_t width, bool right) {
  const std::size_t length = CharCount(text);
  // Widths are measured with CharCount, not in bytes; text longer than the width is kept whole,
  // with no fill.
  const std::string fill(width > length ? width - length : 0, ' ');
  return right ? fill + std::string(text) : std::string(text) + fill;
}

// "[done/total] file" on one line of the terminal, rewritten in place.
class ProgressLine {
 public:
  // Draws only when descriptor 2 is a terminal, so redirected error output never receives carriage
  // returns or escape codes.
  ProgressLine() : shown_(IsTerminal(2)) {}
  void Show(const BatchProgress& p) {
    if (!shown_) return;
    if (p.current) current_ = p.current->inputFile.filename().string();
    std::string name = current_;
    constexpr std::size_t kLongest = 60;
    if (CharCount(name) > kLongest) name = "..." + name.substr(name.size() - kLongest);
    // The carriage return and erase-line sequence clear the previous text, so a shorter name
    // leaves none of a longer one behind.
    std::fprintf(stderr, "\r\033[K[%zu/%zu] %s", p.done, p.total, name.c_str());
    std::fflush(stderr);
  }
  void Clear() {
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
  }

 private:
  bool shown_;
  std::string current_;
};

}  // namespace

int RunReportBatchCommand(const std::vector<std::string>& inputs, const std::string& outDir,
                          const ReportRequest& prototype, const ReportEnvironment& environment,
                          unsigned jobs) {
  const std::vector<fs::path> files = ExpandInputs(inputs);
  if (files.empty()) return Fail("no .raw, .rw5 or .csv files in " + inputs.front());
  std::error_code ec;
  const fs::path outFolder = PathFromUtf8(outDir);
  fs::create_directories(outFolder, ec);
  // An existing folder is accepted; anything at the path that is not a folder ends the command.
  if (ec || !fs::is_directory(outFolder))
    return Fail("Cannot make the folder '" + outDir + "': " + ec.message());

  const std::vector<fs::path> outputs = OutputNames(files, outFolder, prototype.output.format);
  // Every request is the prototype with only its input and output file replaced, index for index
  // with files and outputs.
  std::vector<ReportRequest> requests(files.size(), prototype);
  for (std::size_t i = 0; i < files.size(); ++i) {
    requests[i].inputFile = files[i];
    requests[i].output.file = outputs[i];
  }

  ProgressLine progress;
  const std::vector<ReportOutcome> outcomes =
      RunReportBatch(requests, environment, jobs,
                     [&progress](const BatchProgress& p) { progress.Show(p); });
  // The progress line is erased before the table, so the table starts at the beginning of a clean
  // line.
  progress.Clear();

  // The closing table: one row a file.
  std::size_t nameWidth = 4, failed = 0;
  // The name column is at least 4 wide, the width of its heading "file".
  for (const fs::path& f : files) nameWidth = std::max(nameWidth, CharCount(f.filename().string()));
  std::cout << Padded("file", nameWidth, false) << "  points  warnings  error\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    const ReportOutcome& o = outcomes[i];
    std::cout << Padded(files[i].filename().string(), nameWidth, false) << "  "
              << Padded(o.Ok() ? std::to_string(o.pointCount) : "-", 6, true) << "  "
              << Padded(std::to_string(o.notices.size()), 8, true);
    if (!o.Ok()) {
      ++failed;
      std::cout << "  " << ErrorText(o, files[i]);
    }
    std::cout << '\n';
  }
  // The warnings in full, under the table.
  // A notice that begins with the file's path has it replaced by the name.
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Example: for C:/jobs/a.raw, the notice "C:/jobs/a.raw: no fix" prints as "a.raw: no fix".
    const std::string path = files[i].string() + ": ";
    for (std::string_view notice : outcomes[i].notices) {
      if (notice.starts_with(path)) notice.remove_prefix(path.size());
      std::cout << files[i].filename().string() << ": " << notice << '\n';
    }
  }
  std::cout << files.size() - failed << " of " << files.size() << " reports written to " << outDir
            << '\n';
  std::cout.flush();
  // The failure count goes to Fail, whose value becomes the exit status.
  if (failed > 0)
    return Fail(std::to_string(failed) + " of " + std::to_string(files.size()) +
                " files could not be reported (see the table)");
  return 0;
}

}  // namespace pelmorant::cli
