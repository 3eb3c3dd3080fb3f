// The numbered report templates of the settings file, and the default
// templates written at the first start.
//
// A template lives in section "ReportTemplates" under its number in decimal;
// its text is stored as one line, every line feed written as "#10" and every
// carriage return as "#13". Templates are read and written by the strict INI
// rules (core/ini_file.h).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "core/ini_file.h"

namespace pelmorant {

inline constexpr std::string_view kTemplatesSection = "ReportTemplates";
// The section in which versions before the numbered store kept the one
// template, as the lines of the template editor.
inline constexpr std::string_view kOldTemplateSection = "MemoReportTemplate";
// What a missing or empty template shows.
inline constexpr std::string_view kEmptyTemplateLine = "$RAPORT";

// The stored form of editor lines: joined by CR LF with a CR LF after the
// last, then LF written as "#10" and CR as "#13". Empty for no lines.
std::string EncodeTemplate(const StringList& lines);
// The lines of a stored value: "#10" becomes LF, then "#13" CR, and the text
// is split at the line breaks (a final break adds no line).
StringList DecodeTemplate(std::string_view stored);

// Template `number`; the single line "$RAPORT" when it is missing or empty.
StringList LoadTemplate(const TIniFile32& ini, int number);
StringList LoadTemplate(const std::filesystem::path& settingsFile, int number);
// Stores `lines` as the template whose number is `numberText` with its
// surrounding blanks removed. No lines store nothing and give false (the old
// template of that number stays). Throws std::runtime_error when the file
// cannot be written (the old file is then intact).
bool SaveTemplate(TIniFile32& ini, std::string_view numberText, const StringList& lines);
bool SaveTemplate(const std::filesystem::path& settingsFile, std::string_view numberText,
                  const StringList& lines);

struct StoredTemplate {
  std::string key;   // as in the file
  StringList lines;  // DecodeTemplate of the value; empty for an empty value
};
// Every entry of "ReportTemplates" in file order.
std::vector<StoredTemplate> ListTemplates(const TIniFile32& ini);

// The default templates written on the first start in Polish, in their
// stored form: A (the report), B (the report and the coordinate list) and C
// (the observation journal with its legend).
std::string_view DefaultTemplateAStored();
std::string_view DefaultTemplateBStored();
std::string DefaultTemplateCStored();
// Template A as lines: what a report uses when no settings exist.
StringList DefaultTemplateA();

}  // namespace pelmorant
