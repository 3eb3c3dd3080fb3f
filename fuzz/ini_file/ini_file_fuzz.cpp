// Fuzzes the INI reader and writer: any bytes as a settings file, read under
// either rules, saved, and read again, which must give the same lines and
// entries; then one entry written and saved, which must read back.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../scratch_folder.h"
#include "core/encoding.h"
#include "core/ini_file.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Every section the file names, with its entries, in file order.
std::vector<std::pair<std::string, Entries>> AllEntries(const pelmorant::TIniFile32& ini) {
  std::vector<std::pair<std::string, Entries>> all;
  for (const std::string& line : ini.Lines()) {
    if (!pelmorant::IsSectionLine(line)) continue;
    std::string_view t = line;
    while (t.front() != '[') t.remove_prefix(1);
    while (t.back() != ']') t.remove_suffix(1);
    const std::string name(t.substr(1, t.size() - 2));
    all.emplace_back(name, ini.ReadSectionEntries(name));
  }
  return all;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A name the writer can store and find again: no line breaks, no brackets
// (they would make a header of the line), no "=" in a key, no blanks around
// it (names are compared without them).
bool UsableName(std::string_view name, bool isKey) {
  if (name.empty() || TrimBlanks(name) != name) return false;
  if (name.find_first_of("[]\r\n") != std::string_view::npos) return false;
  return !isKey || name.find('=') == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const auto rules = in.ConsumeBool() ? pelmorant::IniRules::kLenient : pelmorant::IniRules::kStrict;
  const std::string section = pelmorant::DecodeInput(in.ConsumeRandomLengthString(24));
  const std::string key = pelmorant::DecodeInput(in.ConsumeRandomLengthString(24));
  const std::string value = pelmorant::DecodeInput(in.ConsumeRandomLengthString(48));
  const std::string bytes = in.ConsumeRemainingBytesAsString();

  const std::filesystem::path file = pelmorant::fuzz::ScratchFolder::Path() / "settings.ini";
  pelmorant::fuzz::PutFile(file, bytes);

  pelmorant::TIniFile32 first(file, rules, pelmorant::IniSave::kOnSave);
  first.Save();
  const pelmorant::TIniFile32 second(file, rules, pelmorant::IniSave::kOnSave);
  if (second.Lines() != first.Lines()) __builtin_trap();
  if (AllEntries(second) != AllEntries(first)) __builtin_trap();

  if (!UsableName(section, false) || !UsableName(key, true) ||
      value.find_first_of("\r\n") != std::string::npos)
    return 0;
  pelmorant::TIniFile32 edited(file, rules, pelmorant::IniSave::kEveryWrite);
  edited.WriteString(section, key, value);
  const pelmorant::TIniFile32 third(file, rules, pelmorant::IniSave::kOnSave);
  const std::string expected(rules == pelmorant::IniRules::kLenient ? TrimBlanks(value) : value);
  if (third.ReadEntry(section, key) != expected) __builtin_trap();
  return 0;
}
