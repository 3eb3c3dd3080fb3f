// The main window's command "Wyślij RAW do Tarvik Cloud": the one place
// where the desktop program meets the cloud upload.
#pragma once

#include <filesystem>

class QWidget;

namespace pelmorant::app {

class Dialogs;

// Sends the measurement file opened last to the cloud service and tells the
// user how it went. Until the cloud library is part of the program, it says
// that sending is not available.
void SendRawToCloud(const std::filesystem::path& rawFile, Dialogs& dialogs, QWidget* parent);

}  // namespace pelmorant::app
