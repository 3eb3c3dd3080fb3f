#include "app/cloud_command.h"

#include "app/app_context.h"
#include "app/dialogs.h"

namespace pelmorant::app {

void SendRawToCloud(const std::filesystem::path& /*rawFile*/, Dialogs& dialogs, QWidget* parent) {
  // The cloud library's send command goes here: it takes the file and shows
  // its own messages (no connection, no account, sent, not sent) through
  // `dialogs`.
  dialogs.ShowInfo(parent, QMsg("msgCloudNotAvailable",
                                "Wysyłanie do Tarvik Cloud nie jest dostępne w tej wersji programu."));
}

}  // namespace pelmorant::app
