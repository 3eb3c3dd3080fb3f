#include "lang/lang.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <system_error>

#include "core/files.h"
#include "core/ini_file.h"

namespace pelmorant {
namespace {

constexpr std::string_view kDefaultLanguage = "Polski";

// A lookup re-reads the language file only when its stamp changes, so an
// edited file still takes effect at the next lookup without parsing the file
// for every caption of a report.
FileStamp StampOf(const std::filesystem::path& file) { return GetFileStamp(file); }

// The one process-wide message service: the language file in use and the
// messages last read from it.
struct LanguageState {
  std::mutex mutex;
  std::string name{kDefaultLanguage};
  std::filesystem::path file;
  bool read = false;  // `messages` belong to `stamp`
  FileStamp stamp;
  // Section "Messages", the first line of each key; values as written.
  std::map<std::string, std::string, std::less<>> messages;
};

LanguageState& State() {
  static LanguageState state;
  return state;
}

// Brings `messages` up to date with the file. Caller holds the mutex.
void Refresh(LanguageState& s) {
  const FileStamp stamp = StampOf(s.file);
  if (s.read && stamp == s.stamp) return;
  s.messages.clear();
  s.stamp = stamp;
  s.read = true;
  if (!stamp.exists) return;
  try {
    const TIniFile32 ini(s.file, IniRules::kStrict, IniSave::kOnSave);
    for (auto& [key, value] : ini.ReadSectionEntries("Messages"))
      s.messages.emplace(std::move(key), std::move(value));  // the first line of a key wins
  } catch (...) {
    // An unreadable file reads as empty; the defaults serve.
    s.messages.clear();
  }
}

void ReplaceEvery(std::string& text, std::string_view pattern, char replacement) {
  std::size_t at = text.find(pattern);
  while (at != std::string::npos) {
    text.replace(at, pattern.size(), 1, replacement);
    at = text.find(pattern, at + 1);
  }
}

}  // namespace

std::string InitLanguage(const std::filesystem::path& dataDir) {
  std::string name{kDefaultLanguage};
  std::filesystem::path file;
  try {
    const TIniFile32 selection(dataDir / "Languages.ini", IniRules::kStrict, IniSave::kOnSave);
    name = selection.ReadString("Language", "Name", kDefaultLanguage);
    const std::filesystem::path candidate = dataDir / PathFromUtf8(name + ".lng");
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) file = candidate;
  } catch (...) {
    // Start-up goes on in Polish whatever went wrong here.
  }
  LanguageState& s = State();
  std::lock_guard lock(s.mutex);
  s.name = name;
  s.file = std::move(file);
  s.read = false;
  s.messages.clear();
  return name;
}

std::string LanguageName() {
  LanguageState& s = State();
  std::lock_guard lock(s.mutex);
  return s.name;
}

void SetLanguageFile(const std::filesystem::path& file) {
  LanguageState& s = State();
  std::lock_guard lock(s.mutex);
  s.file = file;
  s.read = false;
  s.messages.clear();
}

std::string Msg(std::string_view key, std::string_view defaultText) {
  std::string text;
  {
    LanguageState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.file.empty()) {
      Refresh(s);
      if (auto it = s.messages.find(key); it != s.messages.end()) text = it->second;
    }
  }
  if (text.empty()) text = defaultText;
  ReplaceEvery(text, "#13", '\r');
  ReplaceEvery(text, "#10", '\n');
  if (text.empty()) return "???";
  return text;
}

}  // namespace pelmorant
