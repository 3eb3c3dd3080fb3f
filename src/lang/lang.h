// Message lookup: every caption and message the program shows or writes is
// fetched by key with its Polish text as the default, so a language file can
// replace it without rebuilding.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pelmorant {

// Reads "Languages.ini" of `dataDir` (section "Language", key "Name", default
// "Polski") and, when the language file `dataDir`/<name>.lng exists, uses it
// for every later Msg. Never fails. Returns the language name in use.
std::string InitLanguage(const std::filesystem::path& dataDir);
// Name of the language chosen at start-up ("Polski" when none was read).
std::string LanguageName();
// Uses `file` as the language file (empty path: none).
void SetLanguageFile(const std::filesystem::path& file);

// The text of `key` in section "Messages" of the language file, else
// `defaultText`; "#13" becomes CR and "#10" LF; "???" when both are empty.
// The file is read by the strict INI rules of core/ini_file.h (the first
// line of a key wins; an empty value gives the default; UTF-8, or
// Windows-1250 when it is not valid UTF-8). A changed language file takes
// effect at the next lookup: the file is parsed again only when its size or
// times change. Thread-safe.
std::string Msg(std::string_view key, std::string_view defaultText);

}  // namespace pelmorant
