/*
 * Tracks the receiver, antenna, antenna height and the equipment notes of comment lines, and
 * writes their report sections. Each handler reads the current line through the run context's
 * cursor and field lookup. The receiver serial, L1 offset, antenna height and the last shown RTK
 * method, geoid file, user system and antenna persist between records, so a section or note is
 * written only when its value changes. StartBody resets only the antenna height and its no-height
 * marker. With the antenna height column off, a new height becomes a waiting line, written at once
 * while the GNSS table is open and otherwise later.
 */
#include "report/equipment.h"

#include "core/numbers.h"
#include "core/text.h"
#include "lang/lang.h"
#include "report/run_context.h"
#include "report/value_format.h"

namespace pelmorant {
namespace {

// Offsets written in millimetres (above 1) are turned into metres.
std::string OffsetInMetres(std::string_view value) {
  const double v = ParseNumber(value);
  // Values above 1 are taken as millimetres, e.g. 120 gives 0.1200; values of 1 or less pass
  // through as given.
  return v > 1 ? FloatToFixed(v / 1000, 4) : std::string(value);
}

// Trimmed text after the first colon, or an empty view if there is none.
std::string_view AfterFirstColon(std::string_view line) {
  const auto colon = line.find(':');
  return colon == std::string_view::npos ? std::string_view() : TrimView(line.substr(colon + 1));
}

// The fields of a comment line are read as if the line were a field itself.
std::string AsField(std::string_view line) {
  std::string text;
  text.reserve(line.size() + 1);
  text.push_back(',');
  text.append(line);
  return text;
}

}  // namespace

void Equipment::StartBody() {
  antennaHeight_ = "0";
  noHeight_ = false;
}

void Equipment::OnRawAntennaHeight() {
  // Kept until the next EQ record shows it, less the L1 offset, and clears it.
  rawAntennaHeight_.assign(ctx_.fields(ctx_.cursor.Line(), "RA"));
}

void Equipment::OnReceiver() {
  const std::string_view line = ctx_.cursor.Line();
  const auto field = [&](std::string_view code) { return ctx_.fields(line, code); };
  const std::string_view serial = field("RS");
  // A missing serial, or the last recorded one, writes nothing, so repeated EQ records give one
  // section.
  if (serial.empty() || serial == receiverSerial_) return;
  receiverType_.assign(field("RX"));
  receiverSerial_.assign(serial);
  l1Offset_.assign(field("VO"));
  if (const auto star = l1Offset_.find('*'); star != std::string::npos && star > 0)
    l1Offset_.erase(star);

  ReportWriter& out = ctx_.Out();
  ctx_.layout.EndSection();
  out.Heading(Msg("msgEQ", "Odbiornik GPS"));
  out.Item(Msg("msgEQRX", "Typ odbiornika"), receiverType_);
  out.Item(Msg("msgEQRS", "Numer seryjny odbiornika"), serial);
  out.Item(Msg("msgEQAT", "Typ anteny"), field("AT"));
  if (!field("TS").empty()) out.Item(Msg("msgEQTS", "Numer seryjny anteny"), field("TS"));
  if (!rawAntennaHeight_.empty())
    out.Item(Msg("msgRXRA", "Wysokość anteny"),
             Fixed(ParseNumber(rawAntennaHeight_) - ParseNumber(l1Offset_), 3));
  if (ParseNumber(l1Offset_) != 0)
    out.Item(Msg("msgEQVO", "Przesunięcie L1"), FormatNumberText(l1Offset_, 0, 3));
  if (ParseNumber(field("HO")) != 0)
    out.Item(Msg("msgEQHO", "Przesunięcie L2"), FormatNumberText(field("HO"), 0, 3));
  if (!correctionStream_.empty()) out.Item(Msg("msgSNT", "Strumień poprawek"), correctionStream_);
  if (!softwareName_.empty())
    out.Item(Msg("msgIntSoftName", "Nazwa oprogramowania wewnętrznego"), softwareName_);
  // Cleared so that a later EQ record without a new RX shows no height.
  rawAntennaHeight_.clear();
}

void Equipment::SetAntennaHeight(std::string_view text) {
  if (!IsNumber(text) || text == antennaHeight_) return;
  const double height = ParseNumber(text);
  // Equal values in other text, e.g. '1.5' against '1.500', are also ignored, which keeps the
  // marker and any waiting line.
  if (height == ParseNumber(antennaHeight_)) return;
  antennaHeight_.assign(text);
  noHeight_ = height == 99;
  if (ctx_.options.CheckBoxAH) return;  // shown in the antenna height column instead
  pendingAntennaLine_ = Msg("msgRXRA", "Wysokość anteny") + ": " + FloatToFixed(height, 3);
  if (ctx_.layout.OpenTable() == kGnssTable) WritePendingAntennaLine();
}

void Equipment::WritePendingAntennaLine() {
  if (pendingAntennaLine_.empty()) return;
  ctx_.layout.EndSection();
  ctx_.Out().Line(pendingAntennaLine_);
  pendingAntennaLine_.clear();
}

void Equipment::OnAntennaHeight() {
  const std::string_view line = ctx_.cursor.Line();
  const std::string_view device = ctx_.fields(line, "DC");
  if (device == "ROVER" || device == "2") SetAntennaHeight(ctx_.fields(line, "MA"));
}

void Equipment::OnRodHeight() {
  const std::string_view prev = ctx_.cursor.Prev();
  if (Contains(prev, "HR: ")) {
    // Some programs note the rod height in the line before: "... HR: 1.800 ...".
    std::string text = ReplacedAll(std::string(prev), "HR: ", ",HR");
    // E.g. 'x HR: 1.800 y' becomes 'x ,HR1.800 y', then blanks become commas, giving
    // 'x,,HR1.800,y', where HR reads as a field.
    ReplaceAll(text, "  ", " ");
    ReplaceAll(text, " ", ",");
    if (const std::string_view height = ctx_.fields(text, "HR"); !height.empty()) {
      // A height from the previous line is used as given, without subtracting the L1 offset.
      SetAntennaHeight(std::string(height));
      return;
    }
  }
  // Otherwise this record's HR less the L1 offset is used, e.g. 2.000 less 0.050 gives 1.9500.
  const double height =
      ParseNumber(ctx_.fields(ctx_.cursor.Line(), "HR")) - ParseNumber(l1Offset_);
  SetAntennaHeight(Fixed(height, 4));
}

namespace {

// The comments read for the equipment sections, told apart by how they
// begin.
enum class EquipmentCommentKind { kNone, kRtkMethod, kGeoidFile, kUserSystem, kEquipment, kAntenna };

EquipmentCommentKind KindOfComment(std::string_view line) {
  using Kind = EquipmentCommentKind;
  if (line.size() < 3) return Kind::kNone;
  const auto either = [line](Kind kind, std::string_view a, std::string_view b = {}) {
    return StartsWith(line, a) || (!b.empty() && StartsWith(line, b)) ? kind : Kind::kNone;
  };
  // The character after the leading two picks the candidate prefixes, so each line is compared
  // with at most two strings.
  switch (line[2]) {
    case 'R': return either(Kind::kRtkMethod, "--RTK Method:");
    case 'P': return either(Kind::kGeoidFile, "--Plik odstepów geoidy:");
    case 'G': return either(Kind::kGeoidFile, "--Geoid Separation File:");
    case 'U': return either(Kind::kUserSystem, "--Uzytkownika:", "--User Defined: ");
    case 'S': return either(Kind::kEquipment, "--Sprzet:");
    case 'E': return either(Kind::kEquipment, "--Equipment: ");
    case 'A': return either(Kind::kAntenna, "--Antenna Type:", "--Antenna:");
    default: return Kind::kNone;
  }
}

}  // namespace

// Once a software name is known, only lines with a quote or a recognised prefix are passed on.
bool Equipment::ReadsComment(std::string_view line) const {
  // The software's name and a stream name in quotes may stand anywhere.
  return softwareName_.empty() || ContainsByte(line, '\'') ||
         KindOfComment(line) != EquipmentCommentKind::kNone;
}

void Equipment::OnComment() {
  using Kind = EquipmentCommentKind;
  const std::string_view line = ctx_.cursor.Line();
  const Kind kind = KindOfComment(line);
  if (ContainsByte(line, '\'')) QuotedStreamName(line);
  if (kind == Kind::kRtkMethod) RtkMethod(line);
  if (softwareName_.empty()) Software(line);
  switch (kind) {
    case Kind::kGeoidFile: GeoidFile(line); break;
    case Kind::kUserSystem: UserSystem(line); break;
    case Kind::kEquipment: EquipmentComment(line); break;
    case Kind::kAntenna: AntennaComment(line); break;
    case Kind::kRtkMethod:
    case Kind::kNone: break;
  }
}

// Comment sections share one block: a new line continues it, anything else
// starts a new section first.
void Equipment::OpenCorrectionLines() {
  if (ctx_.layout.OpenTable() != kCorrectionLines) ctx_.layout.EndSection();
  ctx_.layout.SetOpenTable(kCorrectionLines);
}

void Equipment::QuotedStreamName(std::string_view line) {
  const auto first = line.find('\'');
  if (first == std::string_view::npos) return;
  const auto next = line.find('\'', first + 1);
  // At least two characters must stand between the quotes: quotes at 4 and 6 enclose one character
  // and are rejected.
  if (next == std::string_view::npos || next < first + 3) return;
  const std::string_view name = line.substr(first + 1, next - first - 1);
  if (Contains(name, "VRS") || Contains(name, "FKP") || Contains(name, "MAC"))
    correctionStream_.assign(name);
}

void Equipment::RtkMethod(std::string_view line) {
  const std::string text = AsField(line);
  const std::string_view format = ctx_.fields(text, "--RTK Method: ");
  const std::string_view stream = ctx_.fields(text, " Network: ");
  // Each value is noted only when it changes, and each note first opens or continues the
  // correction block.
  if (format != lastRtkMethod_) {
    OpenCorrectionLines();
    lastRtkMethod_.assign(format);
    ctx_.Out().Note(Msg("msgRtkMethod", "Format poprawek"), format);
  }
  if (stream != correctionStream_) {
    OpenCorrectionLines();
    correctionStream_.assign(stream);
    ctx_.Out().Note(Msg("msgSNT", "Strumień poprawek"), stream);
  }
}

void Equipment::Software(std::string_view line) {
  // substr(18) keeps the blank after the colon, so 'Survey Pro' and the version stay apart.
  if (Contains(line, "SurvCE Version ") || Contains(line, "FieldGenius v") ||
      StartsWith(line, "--FAST Survey Version"))
    softwareName_.assign(line.substr(2));
  else if (StartsWith(line, "--wersja programu: "))
    softwareName_ = "Survey Pro" + std::string(line.substr(18));
}

void Equipment::GeoidFile(std::string_view line) {
  const std::string_view value = AfterFirstColon(line);
  if (value == lastGeoidFile_) return;
  OpenCorrectionLines();
  lastGeoidFile_.assign(value);
  ctx_.Out().Note(Msg("msgVAGN", "Plik geoidy"), value);
}

void Equipment::UserSystem(std::string_view line) {
  const std::string_view value = AfterFirstColon(line);
  if (value == lastUserSystem_) return;
  OpenCorrectionLines();
  lastUserSystem_.assign(value);
  ctx_.Out().Note(Msg("msgCS", "Układ współrzędnych"), value);
}

void Equipment::EquipmentComment(std::string_view line) {
  // ' SN:' becomes ',SN' so that the serial is a field of its own: '--Equipment: R10 SN:123' gives
  // type R10 and serial 123.
  const std::string text = ReplacedAll(AsField(line), " SN:", ",SN");
  std::string_view type = ctx_.fields(text, "--Sprzet:");
  if (type.empty()) type = ctx_.fields(text, "--Equipment:");
  receiverType_.assign(TrimView(type));
  // Setting the serial also makes a following EQ record with this serial write no receiver
  // section.
  receiverSerial_.assign(ctx_.fields(text, "SN"));
}

void Equipment::AntennaComment(std::string_view line) {
  if (!ctx_.options.CheckBoxEQ) return;
  const std::string text = AsField(line);
  const auto field = [&](std::string_view code) { return ctx_.fields(text, code); };
  std::string antenna(field("--Antenna Type:"));
  if (antenna.empty()) antenna.assign(field("--Antenna:"));
  for (const char* noise : {"NONE", "[", "]", "Desc="}) ReplaceAll(antenna, noise, "");
  antenna = Trim(antenna);

  std::string_view l1 = field("L1");
  if (l1.empty()) l1 = field("NGS_L1");
  // The L1 offset is updated on every antenna comment, even when the section below is not written
  // again.
  l1Offset_ = OffsetInMetres(l1);
  std::string_view l2Text = field("L2");
  if (l2Text.empty()) l2Text = field("NGS_L2");
  const std::string l2 = OffsetInMetres(l2Text);

  // The section, its offsets included, is written once per antenna.
  if (antenna == lastAntenna_) return;
  // The name starts empty, so before any name is shown, an antenna that strips to nothing writes
  // no section.
  lastAntenna_ = antenna;
  ReportWriter& out = ctx_.Out();
  ctx_.layout.EndSection();
  out.Heading(Msg("msgEQ", "Odbiornik GPS"));
  if (!receiverType_.empty()) out.Item(Msg("msgEQRX", "Typ odbiornika"), receiverType_);
  if (!receiverSerial_.empty())
    out.Item(Msg("msgEQRS", "Numer seryjny odbiornika"), receiverSerial_);
  out.Item(Msg("msgEQAT", "Typ anteny"), antenna);
  if (ParseNumber(l1Offset_) != 0)
    out.Item(Msg("msgEQVO", "Przesunięcie L1"), FormatNumberText(l1Offset_, 0, 3));
  if (ParseNumber(l2) != 0) out.Item(Msg("msgEQHO", "Przesunięcie L2"), FormatNumberText(l2, 0, 3));
  if (!softwareName_.empty())
    out.Item(Msg("msgIntSoftName", "Nazwa oprogramowania wewnętrznego"), softwareName_);
}

}  // namespace pelmorant
