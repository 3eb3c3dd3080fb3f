#include "report/options.h"

#include <array>

#include "core/numbers.h"
#include "core/text.h"

namespace pelmorant {
namespace {

const std::array<OptionDescriptor, 39> kStoredOptions = {{
#include "report/options_table.inc"
}};

}  // namespace

std::span<const OptionDescriptor> StoredOptions() { return kStoredOptions; }

const OptionDescriptor* FindOption(std::string_view name) {
  for (const auto& d : kStoredOptions)
    if (d.name == name) return &d;
  return nullptr;
}

std::string OptionValueText(const ReportOptions& options, const OptionDescriptor& d) {
  if (auto p = std::get_if<bool ReportOptions::*>(&d.field)) return options.*(*p) ? "1" : "0";
  if (auto p = std::get_if<int ReportOptions::*>(&d.field)) return std::to_string(options.*(*p));
  return options.*std::get<std::string ReportOptions::*>(d.field);
}

bool SetOptionFromText(ReportOptions& options, const OptionDescriptor& d, std::string_view text,
                       std::string& error) {
  if (auto p = std::get_if<bool ReportOptions::*>(&d.field)) {
    const std::string v = ToLowerAscii(Trim(text));
    if (v == "1" || v == "true" || v == "on" || v == "yes") {
      options.*(*p) = true;
    } else if (v == "0" || v == "false" || v == "off" || v == "no") {
      options.*(*p) = false;
    } else {
      error = std::string(d.name) + " takes 1 or 0 (on/off), not \"" + std::string(text) + "\"";
      return false;
    }
    return true;
  }
  if (auto p = std::get_if<int ReportOptions::*>(&d.field)) {
    long long v = 0;
    if (!TryParseInt(Trim(text), v) || v < d.minValue || v > d.maxValue) {
      error = std::string(d.name) + " takes a whole number from " + std::to_string(d.minValue) +
              " to " + std::to_string(d.maxValue) + ", not \"" + std::string(text) + "\"";
      return false;
    }
    options.*(*p) = static_cast<int>(v);
    return true;
  }
  options.*std::get<std::string ReportOptions::*>(d.field) = std::string(text);
  return true;
}

void ApplyDependentRules(ReportOptions& options) {
  if (!options.CheckBoxBP && options.RadioButtonCoCarD) {
    options.RadioButtonCoCar = true;
    options.RadioButtonCoCarD = false;
  }
  if (options.RadioButtonCoCar && options.RadioButtonCoCarD) options.RadioButtonCoCar = false;
  options.RadioButtonTxtSaveAs = !options.RadioButtonTxtSaveDef;
}

}  // namespace pelmorant
