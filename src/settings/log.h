// The optional start-up log: switched on by "log=1" in section "DEBUG" of the
// settings file, it records each start of the program in a file beside the
// settings file. Nothing else is logged.
#pragma once

#include <filesystem>
#include <string_view>

namespace pelmorant {

class StartLog {
 public:
  StartLog() = default;  // switched off
  StartLog(bool enabled, std::filesystem::path file) : enabled_(enabled), file_(std::move(file)) {}

  // At program start: reads the switch from `settingsFile`; when it is on,
  // creates the log (the settings file's path without extension + ".log")
  // with the title line - the program's file name without folder and
  // extension + "  logfile" - when it does not exist yet, then writes a line
  // of nineteen asterisks and "Uruchomiono program " + `programPath`.
  static StartLog Start(const std::filesystem::path& settingsFile,
                        const std::filesystem::path& programPath);

  // Appends the local date and time ("dd.mm.yyyy hh:mm:ss"), a blank and
  // `text` as one line, when the log is on. Every error is ignored: the line
  // is lost and the program goes on.
  void WriteLog(std::string_view text) const noexcept;

  bool Enabled() const { return enabled_; }
  const std::filesystem::path& File() const { return file_; }

 private:
  bool enabled_ = false;
  std::filesystem::path file_;
};

}  // namespace pelmorant
