/*
 * Keeps an optional start-up log: Start reads the switch once and returns a StartLog holding it
 * and the log's path, and WriteLog appends time-stamped lines only while that switch is on. Each
 * line goes through AppendLine, which opens and closes the file on every call.
 */
#include "settings/log.h"

#include <fstream>
#include <string>
#include <system_error>

#include "core/datetime.h"
#include "core/files.h"
#include "settings/settings_store.h"

namespace pelmorant {
namespace {

// Appends one line with the CR LF of the program's text files; false on any
// error.
bool AppendLine(const std::filesystem::path& file, std::string_view line) noexcept {
  try {
    // Binary mode keeps the written CR LF from being translated, and app places every write at the
    // end of the file.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!out) return false;
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.write("\r\n", 2);
    out.close();
    // Checked after close, so a failure while flushing also gives false.
    return !out.fail();
  } catch (...) {
    return false;
  }
}

}  // namespace

StartLog StartLog::Start(const std::filesystem::path& settingsFile,
                         const std::filesystem::path& programPath) {
  bool enabled = false;
  std::filesystem::path file;
  try {
    SettingsStore store(settingsFile);
    enabled = store.ReadSettingBool("DEBUG", "log", false);
    file = PathFromUtf8(StripExtension(PathToUtf8(settingsFile)) + ".log");
  } catch (...) {
    // Any failure while reading the switch gives a switched-off log instead of an error.
    return StartLog();
  }
  StartLog log(enabled, file);
  if (!enabled) return log;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec) && !ec)
    AppendLine(file, ExtractNameOnly(programPath.string()) + "  logfile");
  log.WriteLog("*******************");
  log.WriteLog("Uruchomiono program " + programPath.string());
  return log;
}

void StartLog::WriteLog(std::string_view text) const noexcept {
  if (!enabled_) return;
  try {
    const DateTime now = NowLocal();
    std::string line = FormatShortDate(now) + " " + FormatLongTime(now) + " ";
    line.append(text);
    AppendLine(file_, line);
  } catch (...) {
  }
}

}  // namespace pelmorant
