// Where the desktop program finds its files and who answers its questions:
// the program passes the system's, the tests their own.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include <QString>

namespace pelmorant::app {

class Dialogs;

struct AppContext {
  // Folder of the data files installed beside the program: Languages.ini,
  // the language files, the coordinate-system catalogue proj.txt.
  std::filesystem::path programFolder;
  // The settings file, shared with the command line: options, templates,
  // the folder opened last, the window's place.
  std::filesystem::path settingsFile;
  // File dialogs and message boxes; null gives the Qt ones.
  std::shared_ptr<Dialogs> dialogs;
};

// The context of the running program at `programFile` (its full path).
AppContext SystemAppContext(const std::filesystem::path& programFile);

// The title of the program: caption of the main window and of its messages.
QString ApplicationTitle();

// Msg of lang/lang.h as a QString.
QString QMsg(std::string_view key, std::string_view defaultText);

// Paths and Qt texts meet here: a path's native form, in UTF-8 on every system.
QString ToQString(const std::filesystem::path& path);
std::filesystem::path ToPath(const QString& path);

}  // namespace pelmorant::app
