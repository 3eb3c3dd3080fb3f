#include "report/equipment.h"

#include "core/numbers.h"
#include "lang/lang.h"
#include "report/report_run.h"
#include "report/value_format.h"

namespace pelmorant {
namespace {

// Comment sections share one block: a new line continues it, anything else
// starts a new section first.
void OpenCorrectionLines(ReportRun& run) {
  if (run.report.OpenTable != kCorrectionLines) run.EndSection();
  run.report.OpenTable = kCorrectionLines;
}

// Offsets written in millimetres (above 1) are turned into metres.
std::string OffsetInMetres(std::string value) {
  const double v = ParseNumber(value);
  return v > 1 ? FloatToFixed(v / 1000, 4) : value;
}

std::string AfterFirstColon(const std::string& line) {
  const auto colon = line.find(':');
  return colon == std::string::npos ? std::string() : Trim(std::string_view(line).substr(colon + 1));
}

void QuotedStreamName(ReportRun& run) {
  const std::string& line = run.Line;
  const auto first = line.find('\'');
  if (first == std::string::npos) return;
  const auto next = line.find('\'', first + 1);
  if (next == std::string::npos || next < first + 3) return;
  const std::string name = line.substr(first + 1, next - first - 1);
  if (Contains(name, "VRS") || Contains(name, "FKP") || Contains(name, "MAC"))
    run.equipment.correctionStream = name;
}

void RtkMethod(ReportRun& run) {
  if (!StartsWith(run.Line, "--RTK Method:")) return;
  auto& eq = run.equipment;
  const std::string text = "," + run.Line;
  const std::string format = run.GetRecordField(text, "--RTK Method: ");
  const std::string stream = run.GetRecordField(text, " Network: ");
  if (format != eq.lastRtkMethod) {
    OpenCorrectionLines(run);
    eq.lastRtkMethod = format;
    run.AddTitle("msgRtkMethod", "Format poprawek", format);
  }
  if (stream != eq.correctionStream) {
    OpenCorrectionLines(run);
    eq.correctionStream = stream;
    run.AddTitle("msgSNT", "Strumień poprawek", stream);
  }
}

void SoftwareName(ReportRun& run) {
  auto& name = run.equipment.softwareName;
  if (!name.empty()) return;
  const std::string& line = run.Line;
  if (Contains(line, "SurvCE Version ") || Contains(line, "FieldGenius v") ||
      StartsWith(line, "--FAST Survey Version"))
    name = line.substr(2);
  else if (StartsWith(line, "--wersja programu: "))
    name = "Survey Pro" + line.substr(18);
}

void GeoidFile(ReportRun& run) {
  if (!StartsWith(run.Line, "--Plik odstepów geoidy:") &&
      !StartsWith(run.Line, "--Geoid Separation File:"))
    return;
  const std::string value = AfterFirstColon(run.Line);
  if (value == run.equipment.lastGeoidFile) return;
  OpenCorrectionLines(run);
  run.equipment.lastGeoidFile = value;
  run.AddTitle("msgVAGN", "Plik geoidy", value);
}

void UserSystem(ReportRun& run) {
  if (!StartsWith(run.Line, "--Uzytkownika:") && !StartsWith(run.Line, "--User Defined: ")) return;
  const std::string value = AfterFirstColon(run.Line);
  if (value == run.equipment.lastUserSystem) return;
  OpenCorrectionLines(run);
  run.equipment.lastUserSystem = value;
  run.AddTitle("msgCS", "Układ współrzędnych", value);
}

void EquipmentComment(ReportRun& run) {
  if (!StartsWith(run.Line, "--Sprzet:") && !StartsWith(run.Line, "--Equipment: ")) return;
  const std::string text = ReplacedAll("," + run.Line, " SN:", ",SN");
  std::string type = run.GetRecordField(text, "--Sprzet:");
  if (type.empty()) type = run.GetRecordField(text, "--Equipment:");
  run.equipment.receiverType = Trim(type);
  run.equipment.receiverSerial = run.GetRecordField(text, "SN");
}

void AntennaComment(ReportRun& run) {
  if (!run.opt.CheckBoxEQ) return;
  if (!StartsWith(run.Line, "--Antenna Type:") && !StartsWith(run.Line, "--Antenna:")) return;
  auto& eq = run.equipment;
  const std::string text = "," + run.Line;
  std::string antenna = run.GetRecordField(text, "--Antenna Type:");
  if (antenna.empty()) antenna = run.GetRecordField(text, "--Antenna:");
  for (const char* noise : {"NONE", "[", "]", "Desc="}) ReplaceAll(antenna, noise, "");
  antenna = Trim(antenna);

  std::string l1 = run.GetRecordField(text, "L1");
  if (l1.empty()) l1 = run.GetRecordField(text, "NGS_L1");
  eq.l1Offset = OffsetInMetres(l1);
  std::string l2 = run.GetRecordField(text, "L2");
  if (l2.empty()) l2 = run.GetRecordField(text, "NGS_L2");
  l2 = OffsetInMetres(l2);

  // The section, its offsets included, is written once per antenna.
  if (antenna == eq.lastAntenna) return;
  eq.lastAntenna = antenna;
  run.EndSection();
  run.AddLine(Msg("msgEQ", "Odbiornik GPS"));
  if (!eq.receiverType.empty()) run.AddItem("msgEQRX", "Typ odbiornika", eq.receiverType);
  if (!eq.receiverSerial.empty()) run.AddItem("msgEQRS", "Numer seryjny odbiornika", eq.receiverSerial);
  run.AddItem("msgEQAT", "Typ anteny", antenna);
  if (ParseNumber(eq.l1Offset) != 0)
    run.AddItem("msgEQVO", "Przesunięcie L1", FormatNumberText(eq.l1Offset, 0, 3));
  if (ParseNumber(l2) != 0) run.AddItem("msgEQHO", "Przesunięcie L2", FormatNumberText(l2, 0, 3));
  if (!eq.softwareName.empty())
    run.AddItem("msgIntSoftName", "Nazwa oprogramowania wewnętrznego", eq.softwareName);
}

}  // namespace

void HandleRawAntennaHeight(ReportRun& run) {
  run.equipment.rawAntennaHeight = run.GetRecordField(run.Line, "RA");
}

void HandleEquipment(ReportRun& run) {
  auto& eq = run.equipment;
  const auto field = [&](std::string_view code) { return run.GetRecordField(run.Line, code); };
  const std::string serial = field("RS");
  if (serial.empty() || serial == eq.receiverSerial) return;
  eq.receiverType = field("RX");
  eq.receiverSerial = serial;
  eq.l1Offset = field("VO");
  if (const auto star = eq.l1Offset.find('*'); star != std::string::npos && star > 0)
    eq.l1Offset.erase(star);

  run.EndSection();
  run.AddLine(Msg("msgEQ", "Odbiornik GPS"));
  run.AddItem("msgEQRX", "Typ odbiornika", eq.receiverType);
  run.AddItem("msgEQRS", "Numer seryjny odbiornika", serial);
  run.AddItem("msgEQAT", "Typ anteny", field("AT"));
  if (!field("TS").empty()) run.AddItem("msgEQTS", "Numer seryjny anteny", field("TS"));
  if (!eq.rawAntennaHeight.empty())
    run.AddItem("msgRXRA", "Wysokość anteny",
                FloatToFixed(ParseNumber(eq.rawAntennaHeight) - ParseNumber(eq.l1Offset), 3));
  if (ParseNumber(eq.l1Offset) != 0)
    run.AddItem("msgEQVO", "Przesunięcie L1", FormatNumberText(eq.l1Offset, 0, 3));
  if (ParseNumber(field("HO")) != 0)
    run.AddItem("msgEQHO", "Przesunięcie L2", FormatNumberText(field("HO"), 0, 3));
  if (!eq.correctionStream.empty())
    run.AddItem("msgSNT", "Strumień poprawek", eq.correctionStream);
  if (!eq.softwareName.empty())
    run.AddItem("msgIntSoftName", "Nazwa oprogramowania wewnętrznego", eq.softwareName);
  eq.rawAntennaHeight.clear();
}

void SetAntennaHeight(ReportRun& run, std::string_view text) {
  auto& eq = run.equipment;
  if (!IsNumber(text) || text == eq.antennaHeight) return;
  const double height = ParseNumber(text);
  if (height == ParseNumber(eq.antennaHeight)) return;
  eq.antennaHeight = std::string(text);
  eq.noHeight = height == 99;
  if (run.opt.CheckBoxAH) return;  // shown in the antenna height column instead
  eq.pendingAntennaLine = Msg("msgRXRA", "Wysokość anteny") + ": " + FloatToFixed(height, 3);
  if (run.report.OpenTable == kGnssTable) WritePendingAntennaLine(run);
}

void WritePendingAntennaLine(ReportRun& run) {
  auto& pending = run.equipment.pendingAntennaLine;
  if (pending.empty()) return;
  run.EndSection();
  run.AddLine(std::move(pending));
  pending.clear();
}

void HandleAntennaHeight(ReportRun& run) {
  const std::string device = run.GetRecordField(run.Line, "DC");
  if (device == "ROVER" || device == "2") SetAntennaHeight(run, run.GetRecordField(run.Line, "MA"));
}

void HandleRodHeight(ReportRun& run) {
  if (Contains(run.PrevLine, "HR: ")) {
    // Some programs note the rod height in the line before: "... HR: 1.800 ...".
    std::string text = ReplacedAll(run.PrevLine, "HR: ", ",HR");
    ReplaceAll(text, "  ", " ");
    ReplaceAll(text, " ", ",");
    if (const std::string height = run.GetRecordField(text, "HR"); !height.empty()) {
      SetAntennaHeight(run, height);
      return;
    }
  }
  const double height =
      ParseNumber(run.GetRecordField(run.Line, "HR")) - ParseNumber(run.equipment.l1Offset);
  SetAntennaHeight(run, FloatToFixed(height, 4));
}

void HandleComment(ReportRun& run) {
  QuotedStreamName(run);
  RtkMethod(run);
  SoftwareName(run);
  GeoidFile(run);
  UserSystem(run);
  EquipmentComment(run);
  AntennaComment(run);
}

}  // namespace pelmorant
