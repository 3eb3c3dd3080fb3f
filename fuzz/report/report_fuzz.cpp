// Fuzzes whole report jobs: the measurement file, its side files (.crd,
// .sys, .inf, .loc), an attached coordinate file and the template, with the
// option values, the report's form and encoding chosen by the input.
//
// An input is sections separated by the line "=====":
//   0  control bytes: one per stored option, then the form, the encoding,
//      the template, the measurement file's extension and the attached
//      file's extension (missing bytes count as 0)
//   1  the measurement file
//   2  .crd  3  .sys  4  .inf  5  .loc   (beside the measurement file)
//   6  the attached coordinate file
//   7  the template's lines, when the control bytes ask for them
// An empty or missing section is a file that does not exist (the
// measurement file is always written).
//
// A job never throws and never crashes; what it cannot do is its outcome's
// error. Beyond the sanitizers, the target checks what a report promises:
// every failure has a message, nothing fails to be written to memory, and
// the same request made twice gives the same report.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"
#include "core/files.h"
#include "core/text.h"
#include "report/environment.h"
#include "report/options.h"
#include "report/report_job.h"
#include "../scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using pelmorant::fuzz::PutFile;
using pelmorant::fuzz::ScratchFolder;

class FuzzEnvironment : public pelmorant::ReportEnvironment {
 public:
  pelmorant::DateTime Now() const override { return pelmorant::EncodeDate(2026, 3, 20); }
  int UtcOffsetMinutes() const override { return -60; }
  std::vector<fs::path> CatalogueFolders() const override { return {PELMORANT_DATA_DIR}; }
  void Notify(const std::string&) const override {}
};

constexpr std::string_view kSeparator = "\n=====\n";
constexpr std::size_t kSections = 8;

// The texts a numeric or text edit is given: ordinary, odd and hostile ones.
constexpr std::array<std::string_view, 12> kEditTexts = {
    "0,05", "0.5", "1e9", "1e-12", "0", "-3", "abc", "", "'", "nan", "inf", "100000"};
constexpr std::array<std::string_view, 4> kInputExtensions = {".raw", ".rw5", ".csv", ".RAW"};
constexpr std::array<std::string_view, 8> kAttachedExtensions = {".txt", ".p89", ".png", ".crd",
                                                                 ".dat", ".raw", ".gsi", ".tng"};
// The templates of the field: the tags alone, in the middle of text, twice,
// and the coordinate list without the report.
const std::array<pelmorant::StringList, 4> kTemplates = {{
    {"$DATAR $DATAP", "$EUPOS_INFO", "$RAPORT", "$RT?", "$WYKAZ_WSP"},
    {"Raport: $DATAR", "$REPORT", "Wykaz:", "$COORD_LIST", "$RT1 $RT2"},
    {"$WYKAZ_WSP"},
    {"$RAPORT", "$RAPORT", "$WYKAZ_WSP", "$WYKAZ_WSP"},
}};

struct Sections {
  std::array<std::string_view, kSections> text;
  std::array<bool, kSections> present{};
};

Sections Split(std::string_view data) {
  Sections s;
  for (std::size_t i = 0; i < kSections; ++i) {
    const std::size_t end = data.find(kSeparator);
    s.text[i] = data.substr(0, end);
    s.present[i] = !s.text[i].empty();
    if (end == std::string_view::npos) break;
    data.remove_prefix(end + kSeparator.size());
  }
  return s;
}

// Writes `text` as `file`, or removes `file` when the section is missing.
void Place(const fs::path& file, const Sections& s, std::size_t section) {
  std::error_code ec;
  fs::remove(file, ec);
  if (s.present[section]) PutFile(file, s.text[section]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Sections s = Split(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string_view control = s.text[0];
  std::size_t next = 0;
  const auto take = [&]() -> unsigned {
    return next < control.size() ? static_cast<unsigned char>(control[next++]) : 0u;
  };

  pelmorant::ReportRequest request;
  pelmorant::ReportOptions& options = request.options;
  for (const pelmorant::OptionDescriptor& d : pelmorant::StoredOptions()) {
    const unsigned b = take();
    std::string text;
    switch (d.kind) {
      case pelmorant::ControlKind::kCheckBox:
      case pelmorant::ControlKind::kRadioButton: text = b & 1 ? "1" : "0"; break;
      case pelmorant::ControlKind::kSpinEdit:
        text = std::to_string(d.minValue + static_cast<int>(b) % (d.maxValue - d.minValue + 1));
        break;
      case pelmorant::ControlKind::kNumericEdit:
      case pelmorant::ControlKind::kEdit: text = kEditTexts[b % kEditTexts.size()]; break;
    }
    // A text the control refuses leaves its default, as --set would.
    std::string error;
    if (b != 0) pelmorant::SetOptionFromText(options, d, text, error);
  }
  pelmorant::ApplyDependentRules(options);

  // PDF is left out: its writer lays out the same operations as HTML, and
  // loading its fonts would take most of each run.
  const unsigned form = take();
  request.output.format = form % 4 == 3 ? pelmorant::ReportFormat::kHtml : pelmorant::ReportFormat::kText;
  request.output.encoding = take() & 1 ? pelmorant::TextEncoding::kCp1250 : pelmorant::TextEncoding::kUtf8;
  request.output.lineBreak = form & 4 ? "\n" : "\r\n";
  const unsigned templateChoice = take() % (kTemplates.size() + 1);
  const std::string_view inputExtension = kInputExtensions[take() % kInputExtensions.size()];
  const std::string_view attachedExtension = kAttachedExtensions[take() % kAttachedExtensions.size()];

  const fs::path& folder = ScratchFolder::Path();
  static const std::array<fs::path, 4> kAllInputs = {folder / "job.raw", folder / "job.rw5",
                                                     folder / "job.csv", folder / "job.RAW"};
  for (const fs::path& f : kAllInputs) {
    std::error_code ec;
    fs::remove(f, ec);
  }
  request.inputFile = folder / ("job" + std::string(inputExtension));
  PutFile(request.inputFile, s.text[1]);
  Place(folder / "job.crd", s, 2);
  Place(folder / "job.sys", s, 3);
  Place(folder / "job.inf", s, 4);
  Place(folder / "job.loc", s, 5);
  if (s.present[6]) {
    request.attachedCoordFile = folder / ("catalogue" + std::string(attachedExtension));
    PutFile(request.attachedCoordFile, s.text[6]);
  }
  request.templateLines = templateChoice < kTemplates.size()
                              ? kTemplates[templateChoice]
                              : pelmorant::SplitLines(s.text[7]);

  FuzzEnvironment env;
  const pelmorant::ReportOutcome first = pelmorant::RunReportJob(request, env);
  if (!first.Ok()) {
    if (first.error.message.empty()) __builtin_trap();
    if (first.error.kind == pelmorant::ReportErrorKind::kCannotWriteOutput) __builtin_trap();
    return 0;
  }
  // A quarter of the runs are made twice: nothing of a run may stay behind
  // to change the next one.
  if ((form & 24) == 0) {
    const pelmorant::ReportOutcome second = pelmorant::RunReportJob(request, env);
    if (!second.Ok() || second.text != first.text) __builtin_trap();
  }

  if (request.attachedCoordFile.empty()) return 0;
  std::error_code ec;
  fs::remove(request.attachedCoordFile, ec);
  return 0;
}
