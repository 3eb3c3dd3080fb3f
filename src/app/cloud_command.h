// The main window's command "Wyślij RAW do Tarvik Cloud": the one place
// where the desktop program meets the cloud upload.
#pragma once

#include <filesystem>
#include <functional>

class QWidget;

namespace pelmorant::app {

class Dialogs;

// Sends the measurement file opened last to the cloud service of the
// settings file, on a worker thread so the window stays responsive, and
// tells the user how it went; `done` runs on the window's thread when the
// exchange has ended (every failure ends in a message).
void SendRawToCloud(const std::filesystem::path& rawFile, const std::filesystem::path& settingsFile,
                    Dialogs& dialogs, QWidget* parent, std::function<void()> done);

}  // namespace pelmorant::app
