/*
 * Converts report templates between editor lines and the one-line form kept in the settings file,
 * and reads, writes and lists them in a TIniFile32. Encoding and decoding rest on ReplacedEvery,
 * and the default templates are kept already in stored form.
 */
#include "settings/templates.h"

#include <array>

#include "core/files.h"

namespace pelmorant {
namespace {

// Substitutes each non-overlapping match from left to right: for "a", LF, "b" and the pattern LF,
// the match at 1 appends "a#10", the search resumes at 2, and the tail gives "a#10b".
std::string ReplacedEvery(std::string_view text, std::string_view pattern,
                          std::string_view replacement) {
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at = text.find(pattern); at != std::string_view::npos;
       at = text.find(pattern, from)) {
    out.append(text.substr(from, at - from)).append(replacement);
    from = at + pattern.size();
  }
  out.append(text.substr(from));
  return out;
}

// Only spaces and tabs are removed, from both ends: " 2 " gives "2".
std::string TrimmedBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

// Already in stored form, with #13#10 marking each line break, so these are written without
// encoding.
constexpr std::string_view kTemplateA =
    "Data: $DATAR#13#10Firma:#13#10#13#10#13#10#13#10RAPORT Z POMIARÓW GNSS#13#10"
    "======================#13#10#13#10$RAPORT#13#10";

constexpr std::string_view kTemplateB =
    "Data: $DATAR#13#10Firma:#13#10#13#10#13#10#13#10RAPORT Z POMIARÓW GNSS#13#10"
    "======================#13#10#13#10$RAPORT#13#10#13#10"
    "Wykaz współrzędnych punktów pomierzonych#13#10"
    "========================================#13#10$WYKAZ_WSP";

// Template C line by line. The dashes after the legend's symbols are en
// dashes (U+2013) except in the lines of E, Sat, PDOP and Kod, and inside the
// parentheses of the Tryb line, where they are hyphens.
constexpr std::array<std::string_view, 34> kTemplateCLines = {
    "Data: $DATAR",
    "Firma:",
    "",
    "",
    "",
    "DZIENNIK OBSERWACYJNY Z POMIARÓW $RT?",
    "====================================",
    "",
    "Wykorzystania sieć poprawek: ",
    "Nazwa użytkownika dostępowego do systemu: ",
    "Zapis surowych obserwacji: NIE",
    "$EUPOS_INFO",
    "",
    "$RAPORT",
    "",
    "LEGENDA:",
    "k \u2013 punkt kontrolny pomierzony za pomocą pomiarów GNSS",
    "k$PRZYR_PKT_KONTR \u2013 punkt kontrolny k pomierzony za pomocą pomiarów GNSS przy "
    "ponownej inicjalizacji odbiornika",
    "Czas \u2013 czas lokalny rozpoczęcia pomiaru punktu",
    "Tryb \u2013 typ rozwiązania nieoznaczoności (Fix - tryb precyzyjny RTK)",
    "dX, dY, dZ \u2013 przyrosty współrzędnych kartezjańskich w układzie WGS84",
    "x, y \u2013 współrzędne w lokalnym układzie współrzędnych",
    "h \u2013 wysokość normalna",
    "E - liczba obserwacji",
    "Sat - liczba śledzonych satelitów, na podstawie których została wyznaczona pozycja",
    "PDOP - parametr rozmieszczenia geometrycznego satelitów",
    "Rms2D \u2013 (Root Mean Square) odchylenie standardowe średniej dla współrzędnych "
    "płaskich (poziom ufności 68%)",
    "Rms1D \u2013 (Root Mean Square) odchylenie standardowe średniej dla wysokości "
    "(poziom ufności 68%)",
    "Kod - informacja o pomierzonej pikiecie ",
    "",
    "",
    "Wykaz współrzędnych punktów pomierzonych",
    "========================================",
    "$WYKAZ_WSP",
};

}  // namespace

std::string EncodeTemplate(const StringList& lines) {
  std::string text;
  for (const auto& line : lines) text.append(line).append("\r\n");
  // No lines give an empty string, which SaveTemplate takes as nothing to store.
  if (text.empty()) return text;
  // For the lines "a" and "b" the text is "a", CR LF, "b", CR LF, stored as "a#13#10b#13#10".
  return ReplacedEvery(ReplacedEvery(text, "\n", "#10"), "\r", "#13");
}

StringList DecodeTemplate(std::string_view stored) {
  if (stored.empty()) return {};
  return SplitLines(ReplacedEvery(ReplacedEvery(stored, "#10", "\n"), "#13", "\r"));
}

StringList LoadTemplate(const TIniFile32& ini, int number) {
  StringList lines =
      DecodeTemplate(ini.ReadString(kTemplatesSection, std::to_string(number), ""));
  // A missing key reads as empty, so a missing and an empty template both show the single
  // placeholder line.
  if (lines.empty()) lines.emplace_back(kEmptyTemplateLine);
  return lines;
}

StringList LoadTemplate(const std::filesystem::path& settingsFile, int number) {
  return LoadTemplate(TIniFile32(settingsFile, IniRules::kStrict, IniSave::kOnSave), number);
}

bool SaveTemplate(TIniFile32& ini, std::string_view numberText, const StringList& lines) {
  const std::string stored = EncodeTemplate(lines);
  if (stored.empty()) return false;
  // The key is the trimmed number text, so " 3 " and "3" name the same template.
  ini.WriteString(kTemplatesSection, TrimmedBlanks(numberText), stored);
  return true;
}

bool SaveTemplate(const std::filesystem::path& settingsFile, std::string_view numberText,
                  const StringList& lines) {
  // Checked before the file is opened, so no lines leave the file untouched.
  if (lines.empty()) return false;
  // Unlike LoadOptions, which calls Save itself, no Save follows here; the write goes through the
  // kEveryWrite rule this object is built with.
  TIniFile32 ini(settingsFile, IniRules::kStrict, IniSave::kEveryWrite);
  return SaveTemplate(ini, numberText, lines);
}

std::vector<StoredTemplate> ListTemplates(const TIniFile32& ini) {
  std::vector<StoredTemplate> list;
  // Keys are kept as written and values are decoded, so an empty value gives an empty line list.
  for (auto& [key, value] : ini.ReadSectionEntries(kTemplatesSection))
    list.push_back({key, DecodeTemplate(value)});
  return list;
}

std::string_view DefaultTemplateAStored() { return kTemplateA; }
std::string_view DefaultTemplateBStored() { return kTemplateB; }

std::string DefaultTemplateCStored() {
  std::string stored;
  for (std::size_t i = 0; i < kTemplateCLines.size(); ++i) {
    // Separators go only between lines, so the 34 lines are joined by 33 breaks with none after
    // the last.
    if (i > 0) stored.append("#13#10");
    stored.append(kTemplateCLines[i]);
  }
  return stored;
}

StringList DefaultTemplateA() { return DecodeTemplate(kTemplateA); }

}  // namespace pelmorant
