// Fuzzes the message lookup over any bytes as the language file: Msg never
// fails and never gives an empty text, and a key the file holds gives its
// value with the line-break marks turned into line breaks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "../scratch_folder.h"
#include "core/ini_file.h"
#include "lang/lang.h"

namespace {

std::string Unmarked(std::string text) {
  for (const auto& [mark, c] : {std::pair<std::string_view, char>{"#13", '\r'}, {"#10", '\n'}}) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
      text.replace(at, mark.size(), 1, c);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = pelmorant::fuzz::ScratchFolder::Path() / "Fuzz.lng";
  pelmorant::fuzz::PutFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
  // Read again on every run: a file rewritten within one clock tick at the
  // same size would otherwise look unchanged.
  pelmorant::SetLanguageFile(file);

  for (const std::string_view key : {"msgRpMeasPt", "ProjectionsMsg2", "", "Messages"})
    if (pelmorant::Msg(key, "domyślny").empty()) __builtin_trap();

  const pelmorant::TIniFile32 ini(file, pelmorant::IniRules::kStrict, pelmorant::IniSave::kOnSave);
  int checked = 0;
  for (const auto& [key, value] : ini.ReadSectionEntries("Messages")) {
    if (++checked > 8) break;
    // The first line of a key wins.
    if (ini.ReadEntry("Messages", key) != value) continue;
    const std::string shown = pelmorant::Msg(key, "x");
    const std::string expected = value.empty() ? "x" : Unmarked(value);
    if (shown != (expected.empty() ? "???" : expected)) __builtin_trap();
  }
  return 0;
}
