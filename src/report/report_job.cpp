#include "report/report_job.h"

#include <cstdio>
#include <exception>
#include <new>
#include <system_error>

#include "core/files.h"
#include "raw/measurement_file.h"
#include "report/environment.h"
#include "report/gps_raw_report.h"

namespace pelmorant {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(ReportErrorKind kind, std::string message, fs::path file = {},
                       long long line = 0) {
  throw ReportFailure(ReportError{kind, std::move(message), std::move(file), line});
}

fs::path Absolute(const fs::path& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  return ec ? path : absolute;
}

// Passes the notices on and keeps them for the outcome.
class RecordingEnvironment : public ReportEnvironment {
 public:
  RecordingEnvironment(const ReportEnvironment& inner, std::vector<std::string>& notices)
      : inner_(inner), notices_(notices) {}

  DateTime Now() const override { return inner_.Now(); }
  int UtcOffsetMinutes() const override { return inner_.UtcOffsetMinutes(); }
  int UtcOffsetMinutesAt(DateTime utc) const override { return inner_.UtcOffsetMinutesAt(utc); }
  std::vector<fs::path> CatalogueFolders() const override { return inner_.CatalogueFolders(); }
  void Notify(const std::string& message) const override {
    notices_.push_back(message);
    inner_.Notify(message);
  }
  std::string AskLocalizationFile(const std::string& suggestedFolder) const override {
    return inner_.AskLocalizationFile(suggestedFolder);
  }

 private:
  const ReportEnvironment& inner_;
  std::vector<std::string>& notices_;
};

// The files a run reads: the output must not be one of them.
void RefuseOutputOverInput(const fs::path& output, const ReportRequest& request,
                           const ReportInput& input) {
  std::vector<fs::path> read = request.readFiles;
  if (!input.File().empty()) {
    read.push_back(input.File());
    // The side files beside the measurement file.
    const std::string base = StripExtension(input.File().string());
    for (const char* extension : {".crd", ".sys", ".inf", ".loc"}) read.push_back(base + extension);
  }
  if (!request.attachedCoordFile.empty()) read.push_back(request.attachedCoordFile);
  if (!request.localizationFile.empty()) read.push_back(request.localizationFile);
  for (const fs::path& file : read) {
    if (SameFile(output, file))
      Fail(ReportErrorKind::kCannotWriteOutput,
           "Cannot write the report to '" + output.string() + "': it is '" + file.string() +
               "', which this report reads");
  }
}

void WriteReport(const ReportOutput& output, const StringList& lines, std::string& text) {
  std::string body;
  for (const auto& line : lines) {
    body += line;
    body += output.lineBreak;
  }
  body = Encode(body, output.encoding);
  if (!output.file.empty()) {
    try {
      WriteFileReplacing(output.file, body);
    } catch (const std::exception& e) {
      Fail(ReportErrorKind::kCannotWriteOutput, e.what(), output.file);
    }
  } else if (output.toStandardOutput) {
    if (std::fwrite(body.data(), 1, body.size(), stdout) != body.size() || std::fflush(stdout) != 0)
      Fail(ReportErrorKind::kCannotWriteOutput, "Cannot write the report to standard output");
  } else {
    text = std::move(body);
  }
}

void Run(const ReportRequest& request, const ReportEnvironment& environment,
         ReportOutcome& outcome) {
  std::shared_ptr<const ReportInput> input = request.input;
  if (!input)
    input = std::make_shared<const ReportInput>(ReportInput::Read(request.inputFile, environment));
  const std::string name =
      request.input ? input->File().string() : request.inputFile.string();

  if (!request.output.file.empty()) RefuseOutputOverInput(request.output.file, request, *input);
  if (!request.attachedCoordFile.empty() && !fs::is_regular_file(request.attachedCoordFile))
    Fail(ReportErrorKind::kCannotReadInput,
         "Cannot read '" + request.attachedCoordFile.string() + "': no such coordinate file",
         request.attachedCoordFile);

  RecordingEnvironment recording(environment, outcome.notices);
  TGpsRawReport report(request.options, recording);
  report.RawLines = input->Lines();
  report.InputIsCsv = input->IsCsv();
  report.RawFileName = input->File().string();
  if (!request.attachedCoordFile.empty())
    report.AttachedCoordFile = Absolute(request.attachedCoordFile).string();
  report.LocFileName = request.localizationFile.string();
  report.TemplateLines = request.templateLines;
  try {
    report.GenerateReport();
  } catch (const RecordError& e) {
    Fail(ReportErrorKind::kDamagedInput,
         name + ", line " + std::to_string(e.LineNumber()) + ": " + e.what(), input->File(),
         e.LineNumber());
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    Fail(ReportErrorKind::kDamagedInput, name + ": " + e.what(), input->File());
  }
  outcome.localizationFile = report.LocFileName;
  outcome.pointCount = report.MeasuredPoints.size();
  WriteReport(request.output, report.ReportLines, outcome.text);
}

}  // namespace

ReportInput ReportInput::Read(const fs::path& file, const ReportEnvironment& environment) {
  ReportInput input;
  input.file_ = Absolute(file);
  const ConversionEnvironment conversion{
      environment.CatalogueFolders(),
      [&environment](const std::string& message) { environment.Notify(message); },
      [&environment](DateTime utc) { return environment.UtcOffsetMinutesAt(utc); }};
  try {
    input.lines_ = ReadMeasurementFile(file, conversion, input.isCsv_);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    Fail(ReportErrorKind::kCannotReadInput, e.what(), file);
  }
  return input;
}

ReportInput ReportInput::FromLines(StringList lines, fs::path file, bool isCsv) {
  ReportInput input;
  input.file_ = file.empty() ? fs::path() : Absolute(file);
  input.isCsv_ = isCsv;
  input.lines_ = std::move(lines);
  return input;
}

ReportOutcome RunReportJob(const ReportRequest& request, const ReportEnvironment& environment) {
  ReportOutcome outcome;
  try {
    Run(request, environment, outcome);
  } catch (const ReportFailure& failure) {
    outcome.error = failure.Error();
  } catch (const std::bad_alloc&) {
    outcome.error = {ReportErrorKind::kOutOfMemory, "Not enough memory for this report", {}, 0};
  }
  return outcome;
}

}  // namespace pelmorant
