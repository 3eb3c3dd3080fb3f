/*
 * Reads and writes the fields of ReportOptions through the descriptor table, without naming a
 * field directly. Each descriptor holds a member pointer in a variant, and the variant's
 * alternative decides how a value is turned into text and how text is checked. SetOptionFromText
 * only validates and stores. SetOption builds on it in a fixed order: it finds the descriptor,
 * sets the value, applies the window's click rules for pairs, then calls ApplyDependentRules.
 */
#include "report/options.h"

#include <array>

#include "core/numbers.h"
#include "core/text.h"

namespace pelmorant {
namespace {

// The rows come from the included table. An included list with more than 39 entries does not
// compile.
const std::array<OptionDescriptor, 39> kStoredOptions = {{
#include "report/options_table.inc"
}};

}  // namespace

std::span<const OptionDescriptor> StoredOptions() { return kStoredOptions; }

// Linear search that compares names exactly, with letter case mattering; returns nullptr for a
// name not in the table.
const OptionDescriptor* FindOption(std::string_view name) {
  for (const auto& d : kStoredOptions)
    if (d.name == name) return &d;
  return nullptr;
}

// The member pointer's type picks the form. Boxes give "1"/"0" and spin edits give the decimal
// number. Otherwise the field is the string alternative and its text is returned as stored.
std::string OptionValueText(const ReportOptions& options, const OptionDescriptor& d) {
  if (auto p = std::get_if<bool ReportOptions::*>(&d.field)) return options.*(*p) ? "1" : "0";
  if (auto p = std::get_if<int ReportOptions::*>(&d.field)) return std::to_string(options.*(*p));
  return options.*std::get<std::string ReportOptions::*>(d.field);
}

bool SetOptionFromText(ReportOptions& options, const OptionDescriptor& d, std::string_view text,
                       std::string& error) {
  if (auto p = std::get_if<bool ReportOptions::*>(&d.field)) {
    bool value = false;
    if (!ParseBoolText(text, value)) {
      error = std::string(d.name) + " takes 1 or 0 (on/off), not \"" + std::string(text) + "\"";
      return false;
    }
    options.*(*p) = value;
    return true;
  }
  if (auto p = std::get_if<int ReportOptions::*>(&d.field)) {
    // Parsed as long long and range-checked before the narrowing cast. Example: minValue 1,
    // maxValue 3 and text " 4 " trims to 4, fails the range check, and the error names "from 1 to
    // 3".
    long long v = 0;
    if (!TryParseInt(Trim(text), v) || v < d.minValue || v > d.maxValue) {
      error = std::string(d.name) + " takes a whole number from " + std::to_string(d.minValue) +
              " to " + std::to_string(d.maxValue) + ", not \"" + std::string(text) + "\"";
      return false;
    }
    options.*(*p) = static_cast<int>(v);
    return true;
  }
  // Only numeric edits are checked. A plain edit takes any text, and the untrimmed text is what
  // gets stored.
  if (d.kind == ControlKind::kNumericEdit && !IsNumber(Trim(text))) {
    error = std::string(d.name) + " takes a number (a decimal comma or point), not \"" +
            std::string(text) + "\"";
    return false;
  }
  options.*std::get<std::string ReportOptions::*>(d.field) = std::string(text);
  return true;
}

bool ParseBoolText(std::string_view text, bool& out) {
  // Trimmed, then lowercased, so " ON " matches "on". `out` is left unchanged when the function
  // returns false.
  const std::string v = ToLowerAscii(Trim(text));
  if (v == "1" || v == "true" || v == "on" || v == "yes") {
    out = true;
  } else if (v == "0" || v == "false" || v == "off" || v == "no") {
    out = false;
  } else {
    return false;
  }
  return true;
}

std::string SetOption(ReportOptions& options, std::string_view name, std::string_view text) {
  const OptionDescriptor* d = FindOption(name);
  if (d == nullptr) return "unknown option \"" + std::string(name) + "\"";
  std::string error;
  if (!SetOptionFromText(options, *d, text, error)) return error;
  // The clicks of the options window.
  if (name == "RadioButtonCoCar" && options.RadioButtonCoCar) options.RadioButtonCoCarD = false;
  if (name == "RadioButtonCoCarD" && options.RadioButtonCoCarD) options.RadioButtonCoCar = false;
  // Each of the pair follows the other whatever value was given. Setting RadioButtonMp to 0 turns
  // RadioButtonRMS on.
  if (name == "RadioButtonRMS") options.RadioButtonMp = !options.RadioButtonRMS;
  if (name == "RadioButtonMp") options.RadioButtonRMS = !options.RadioButtonMp;
  // Only TxtSaveAs is mirrored here; ApplyDependentRules then derives TxtSaveAs back from
  // TxtSaveDef, so the two always end up opposite.
  if (name == "RadioButtonTxtSaveAs") options.RadioButtonTxtSaveDef = !options.RadioButtonTxtSaveAs;
  ApplyDependentRules(options);
  return {};
}

// The order matters. Example: CheckBoxBP off with CoCarD on becomes CoCar on and CoCarD off before
// the exclusion rule runs, so that rule leaves the increments only when base stations are shown.
void ApplyDependentRules(ReportOptions& options) {
  if (!options.CheckBoxBP && options.RadioButtonCoCarD) {
    options.RadioButtonCoCar = true;
    options.RadioButtonCoCarD = false;
  }
  if (options.RadioButtonCoCar && options.RadioButtonCoCarD) options.RadioButtonCoCar = false;
  options.RadioButtonTxtSaveAs = !options.RadioButtonTxtSaveDef;
}

// Names are compared exactly, and any name not listed counts as enabled.
bool IsControlEnabled(const ReportOptions& options, std::string_view name) {
  if (name == "CheckBoxDTnowgs") return options.CheckBoxDT;
  if (name == "CheckBoxBPinu" || name == "RadioButtonCoCarD") return options.CheckBoxBP;
  if (name == "LabelSearchRadius" || name == "ValEditACRadius" || name == "CheckBoxAvCoordUseH" ||
      name == "CheckBoxAvCoordUseRMS")
    return options.CheckBoxAvCoord;
  if (name == "LabelCtrlPtSuffix" || name == "EditCtrlPtSuffix") return options.CheckBoxCtrlPtsCoord;
  return true;
}

}  // namespace pelmorant
