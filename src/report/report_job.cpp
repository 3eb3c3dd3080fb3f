/*
 * Runs one report job. It reads the measurement lines or reuses those given, and refuses an output
 * path that is one of the files the run reads. It then picks a byte sink (a file replaced when the
 * run is complete, a spool copied to standard output at the end, or the outcome's string) and a
 * text, HTML or PDF writer, and lets the RAW report generator write through them. The sketch is
 * then built from the summary's outline. Files are committed only after generation has succeeded.
 * Every failure becomes a ReportFailure with a kind, message, file and line, which RunReportJob
 * puts in the outcome.
 */
#include "report/report_job.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <system_error>

#include "core/datetime.h"
#include "core/files.h"
#include "lang/lang.h"
#include "raw/measurement_file.h"
#include "report/environment.h"
#include "report/gps_raw_report.h"
#include "report/html_writer.h"
#if PELMORANT_PDF
#include "report/pdf_writer.h"
#endif
#include "report/report_fonts.h"
#include "report/report_writer.h"
#include "report/sketch.h"

namespace pelmorant {
namespace {

namespace fs = std::filesystem;

// All job failures go through this one exception type. The file stays empty and the line stays 0
// when the fault is not on a line of a file.
[[noreturn]] void Fail(ReportErrorKind kind, std::string message, fs::path file = {},
                       long long line = 0) {
  throw ReportFailure(ReportError{kind, std::move(message), std::move(file), line});
}

// Falls back to the path as given when it cannot be made absolute, so this step never stops a run.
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
  // Records the notice first, then passes it on, so the outcome lists notices in the order they
  // were given.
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
  // Gathers every file the run may read: the caller's files, the measurement file, the side files
  // that share its base name, the attached coordinate file and the remembered localization file.
  // For example, /d/job.raw adds /d/job.crd, /d/job.sys, /d/job.inf and /d/job.loc, whether or not
  // they exist.
  std::vector<fs::path> read = request.readFiles;
  if (!input.File().empty()) {
    read.push_back(input.File());
    // The side files beside the measurement file.
    const std::string base = StripExtension(PathToUtf8(input.File()));
    for (const char* extension : {".crd", ".sys", ".inf", ".loc"})
      read.push_back(PathFromUtf8(base + extension));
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

// "2026-03-20T10:30:00", as the PDF's properties take a date.
std::string IsoDateTime(DateTime t) {
  const DateParts p = DecodeDateTime(t);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                p.minute, p.second);
  return text;
}

// The sketch as an SVG drawing (empty when there is nothing to draw). Its
// names are measured in the fonts a viewer most likely has; without them,
// by the type size.
std::string SvgOf(const SketchModel& sketch, const SketchTexts& texts) {
  // An empty sketch skips font loading. A FontError from Load is dropped and the estimated measure
  // stands in, so a system without the fonts still gets a sketch. Other exceptions from Load go on
  // to Run's handlers.
  if (sketch.Empty()) return {};
  std::unique_ptr<ReportFonts> fonts;
  try {
    fonts = ReportFonts::Load();
  } catch (const FontError&) {
  }
  const EstimatedMeasure estimated;
  constexpr double kSketchWidthMm = 180;
  return SketchSvg(sketch, texts, fonts ? static_cast<const TextMeasure&>(*fonts) : estimated,
                   kSketchWidthMm);
}

// The sink of the report file: the temporary file of the whole-or-nothing
// write.
class AtomicFileSink : public ByteSink {
 public:
  explicit AtomicFileSink(const fs::path& file) : file_(file) {}
  // Turns write failures into WriteError, which Run maps to kCannotWriteOutput. A plain
  // runtime_error would reach Run's last handler and be reported as damaged input.
  void Write(std::string_view bytes) override {
    try {
      file_.Write(bytes);
    } catch (const std::runtime_error& e) {
      throw WriteError(e.what());
    }
  }
  // The destination stays untouched until this call, which Run makes only after the whole report
  // has been generated.
  void Commit() { file_.Commit(); }

 private:
  AtomicFileWriter file_;
};

// A report kept in an unnamed temporary file until it is complete.
class SpoolSink : public ByteSink {
 public:
  // Maps write failures to WriteError for the same reason as the file sink.
  void Write(std::string_view bytes) override {
    try {
      spool_.Write(bytes);
    } catch (const std::runtime_error& e) {
      throw WriteError(e.what());
    }
  }
  // Reads the spool back from its start into the given sink. Errors from that sink pass through
  // unchanged.
  void CopyTo(ByteSink& sink) {
    spool_.Read(0, spool_.Size(), [&sink](std::string_view bytes) { sink.Write(bytes); });
  }

 private:
  SpoolFile spool_;
};

void Run(const ReportRequest& request, const ReportEnvironment& environment,
         ReportOutcome& outcome) {
  std::shared_ptr<const ReportInput> input = request.input;
  if (!input)
    // Read for this run only: the file's pages are used as they are.
    input = std::make_shared<const ReportInput>(
        ReportInput::Read(request.inputFile, environment, TextLines::Access::kMap));
  // Messages name the reused input by its absolute path, or the requested file by the path as the
  // caller gave it.
  const std::string name = request.input ? input->File().string() : request.inputFile.string();
  const ReportOutput& output = request.output;
  // From here on, notices also land in outcome.notices. Those given while ReportInput::Read ran
  // above went to the environment only.
  RecordingEnvironment recording(environment, outcome.notices);
  if (!input->ConversionFailure().empty())
    recording.Notify(name + ": the job file cannot be converted, " + input->ConversionFailure() +
                     "; its lines are reported as they are");

  // Both outputs are checked before any sink is opened, so a refused path is never touched.
  if (!output.file.empty()) RefuseOutputOverInput(output.file, request, *input);
  if (!output.sketchFile.empty()) RefuseOutputOverInput(output.sketchFile, request, *input);
  if (!request.attachedCoordFile.empty() && !fs::is_regular_file(request.attachedCoordFile))
    Fail(ReportErrorKind::kCannotReadInput,
         "Cannot read '" + request.attachedCoordFile.string() + "': no such coordinate file",
         request.attachedCoordFile);

  TGpsRawReport report;
  report.RawLines = input->Lines();
  report.InputIsCsv = input->IsCsv();
  report.RawFileName = input->File().string();
  if (!request.attachedCoordFile.empty())
    report.AttachedCoordFile = Absolute(request.attachedCoordFile).string();
  report.LocFileName = request.localizationFile.string();
  // Both drawn forms, and a separate sketch file, need the outline of the points. A text report
  // without a sketch file does not record it.
  const bool sketched = output.format != ReportFormat::kText || !output.sketchFile.empty();
  report.RecordOutline = sketched;

  // The report is streamed into its destination; a file is put in place
  // only when the run is complete.
  std::unique_ptr<AtomicFileSink> fileSink;
  std::unique_ptr<SpoolSink> standardOutputSpool;
  std::unique_ptr<ByteSink> sink;
  // Exactly one of fileSink, standardOutputSpool and sink is set, and target refers to it.
  if (!output.file.empty()) {
    try {
      fileSink = std::make_unique<AtomicFileSink>(output.file);
    } catch (const std::runtime_error& e) {
      Fail(ReportErrorKind::kCannotWriteOutput, e.what(), output.file);
    }
  } else if (output.toStandardOutput) {
    // Standard output cannot take back what a failed run wrote: the report
    // waits in a temporary file until it is complete.
    try {
      standardOutputSpool = std::make_unique<SpoolSink>();
    } catch (const std::runtime_error& e) {
      Fail(ReportErrorKind::kCannotWriteOutput, e.what());
    }
  } else {
    sink = std::make_unique<StringSink>(outcome.text);
  }
  ByteSink& target = fileSink ? static_cast<ByteSink&>(*fileSink)
                    : standardOutputSpool ? static_cast<ByteSink&>(*standardOutputSpool)
                                          : *sink;
  const bool inMemory = !fileSink && !output.toStandardOutput;
  const std::string shownName =
      input->File().empty() ? std::string("Raport") : input->File().filename().string();
  const DateTime now = environment.Now();
  std::unique_ptr<TextReportWriter> text;
  std::unique_ptr<HtmlReportWriter> html;
#if PELMORANT_PDF
  std::unique_ptr<PdfReportWriter> pdf;
#endif
  // Only one writer is made. The PDF writer takes no sink here: Render writes the whole document
  // after generation, and it is always reached because a PDF report sets sketched.
  switch (output.format) {
    case ReportFormat::kText:
      text = std::make_unique<TextReportWriter>(target, output.encoding, output.lineBreak, inMemory);
      break;
    case ReportFormat::kHtml:
      html = std::make_unique<HtmlReportWriter>(
          target, inMemory,
          HtmlDocumentInfo{shownName, FormatShortDate(now), LanguageName() == "English" ? "en" : "pl"});
      break;
    case ReportFormat::kPdf:
#if PELMORANT_PDF
      pdf = std::make_unique<PdfReportWriter>(PdfDocumentInfo{shownName, FormatShortDate(now), IsoDateTime(now)});
#else
      // Fails before any byte is written; the file sink made above is never committed.
      Fail(ReportErrorKind::kBadOption, kNoPdfReports);
#endif
      break;
  }
#if PELMORANT_PDF
  ReportWriter& writer = text ? static_cast<ReportWriter&>(*text)
                         : html ? static_cast<ReportWriter&>(*html)
                                : static_cast<ReportWriter&>(*pdf);
#else
  ReportWriter& writer = text ? static_cast<ReportWriter&>(*text) : static_cast<ReportWriter&>(*html);
#endif

  RunSummary summary;
  std::unique_ptr<AtomicFileSink> sketchSink;
  // Everything that writes the report or the sketch runs here, so each exception maps to one kind.
  // ReportFailure passes as it is, and RecordError becomes kDamagedInput with its line. Write and
  // font errors become kCannotWriteOutput. bad_alloc goes on to RunReportJob, and any other
  // exception counts as damaged input.
  try {
    summary = report.GenerateReport(request.options, request.templateLines, recording, writer);
    if (sketched) {
      const SketchModel sketch = BuildSketch(summary.outline, request.options.EditCtrlPtSuffix);
      const SketchTexts texts = SketchTexts::FromMessages();
      // Sets the reason for a missing sketch even when the HTML or PDF report is still written.
      if (sketch.Empty())
        outcome.noSketch = Msg("msgSketchNone",
                               "Szkic pomiarowy nie powstał: punkty nie mają współrzędnych płaskich.");
      // Makes the SVG only when an HTML page embeds it or a sketch file is asked for. The PDF
      // draws the sketch model itself.
      const std::string svg = html || !output.sketchFile.empty() ? SvgOf(sketch, texts) : std::string();
      if (html) html->Close(texts.title, svg, outcome.noSketch);
#if PELMORANT_PDF
      if (pdf) pdf->Render(target, sketch, texts, outcome.noSketch);
#endif
      // With an empty sketch no sketch sink is made, so an existing sketch file is left as it was.
      if (!sketch.Empty() && !output.sketchFile.empty()) {
        // Written whole with the report, or not at all.
        try {
          sketchSink = std::make_unique<AtomicFileSink>(output.sketchFile);
        } catch (const std::runtime_error& e) {
          Fail(ReportErrorKind::kCannotWriteOutput, e.what(), output.sketchFile);
        }
        sketchSink->Write(svg);
      }
    }
  } catch (const ReportFailure&) {
    throw;
  } catch (const RecordError& e) {
    Fail(ReportErrorKind::kDamagedInput,
         name + ", line " + std::to_string(e.LineNumber()) + ": " + e.what(), input->File(),
         e.LineNumber());
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const WriteError& e) {
    Fail(ReportErrorKind::kCannotWriteOutput, e.what(), output.file);
  } catch (const FontError& e) {
    Fail(ReportErrorKind::kCannotWriteOutput, e.what(), output.file);
  } catch (const std::exception& e) {
    Fail(ReportErrorKind::kDamagedInput, name + ": " + e.what(), input->File());
  }
  try {
    // Runs only after generation has succeeded. The report file is committed first, then the
    // sketch file.
    if (fileSink) fileSink->Commit();
  } catch (const std::runtime_error& e) {
    Fail(ReportErrorKind::kCannotWriteOutput, e.what(), output.file);
  }
  try {
    if (sketchSink) sketchSink->Commit();
  } catch (const std::runtime_error& e) {
    Fail(ReportErrorKind::kCannotWriteOutput, e.what(), output.sketchFile);
  }
  // Standard output gets bytes only now, so a failed run writes nothing there. The flush reports
  // errors that buffered writes held back.
  if (standardOutputSpool) {
    try {
      StreamSink standardOutput(stdout, "standard output");
      standardOutputSpool->CopyTo(standardOutput);
    } catch (const std::runtime_error& e) {
      Fail(ReportErrorKind::kCannotWriteOutput, e.what());
    }
    if (std::fflush(stdout) != 0)
      Fail(ReportErrorKind::kCannotWriteOutput,
           std::string("Cannot write the report to standard output: ") + std::strerror(errno));
  }
  // What the user should hear of besides the report.
  if (summary.recordCount == 0)
    recording.Notify(name + ": the file holds no RAW record; the report holds only the template");
  if (summary.valuesLeftOut > 0)
    recording.Notify(name + ": " + std::to_string(summary.valuesLeftOut) +
                     (summary.valuesLeftOut == 1 ? " value" : " values") +
                     " beyond any survey's range left out of the report");
  if (summary.attachedFile)
    if (const std::string problem =
            PointReadProblem(*summary.attachedFile, request.attachedCoordFile.string());
        !problem.empty())
      recording.Notify("the attached coordinate file: " + problem);
  // Only the text writer counts characters with no Windows-1250 form.
  if (const std::size_t missing = text ? text->Unrepresentable() : 0; missing > 0)
    recording.Notify(std::to_string(missing) +
                     (missing == 1 ? " character has" : " characters have") +
                     " no form in Windows-1250 and " + (missing == 1 ? "was" : "were") +
                     " written as '?'");
  // Returns LocFileName as the run left it, for the caller to give back in the next request.
  outcome.localizationFile = PathFromUtf8(report.LocFileName);
  outcome.pointCount = summary.pointCount;
}

}  // namespace

// The conversion environment passes catalogue folders, notices and UTC offsets on to the given
// environment. Any exception other than bad_alloc becomes kCannotReadInput, naming the path as
// requested. bad_alloc passes on so that RunReportJob reports it as out of memory.
ReportInput ReportInput::Read(const fs::path& file, const ReportEnvironment& environment,
                              TextLines::Access access) {
  ReportInput input;
  input.file_ = Absolute(file);
  const ConversionEnvironment conversion{
      environment.CatalogueFolders(),
      [&environment](const std::string& message) { environment.Notify(message); },
      [&environment](DateTime utc) { return environment.UtcOffsetMinutesAt(utc); }};
  try {
    MeasurementFile read = ReadMeasurementFile(file, conversion, access);
    input.isCsv_ = read.isCsv;
    input.conversionFailure_ = std::move(read.conversionFailure);
    input.lines_ = std::make_shared<const TextLines>(std::move(read.lines));
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    Fail(ReportErrorKind::kCannotReadInput, e.what(), file);
  }
  return input;
}

// An empty file stays empty, so File() reports lines without a file. RefuseOutputOverInput then
// adds neither a measurement file nor side files. No conversion failure is recorded.
ReportInput ReportInput::FromLines(StringList lines, fs::path file, bool isCsv) {
  ReportInput input;
  input.file_ = file.empty() ? fs::path() : Absolute(file);
  input.isCsv_ = isCsv;
  input.lines_ = std::make_shared<const TextLines>(TextLines::FromLines(lines));
  return input;
}

// ReportFailure becomes the outcome's error, and bad_alloc becomes kOutOfMemory. Notices and any
// text gathered before the failure stay in the outcome.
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
