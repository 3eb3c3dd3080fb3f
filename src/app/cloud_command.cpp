/*
 * Starts a cloud upload of a RAW file without blocking the window. The settings are loaded on the
 * calling thread, and the exchange runs through QtConcurrent. A QFutureWatcher then shows the
 * result in a message box and calls the caller's callback.
 */
#include "app/cloud_command.h"

#include <QFutureWatcher>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include "app/dialogs.h"
#include "cloud/cloud_upload.h"

namespace pelmorant::app {

void SendRawToCloud(const std::filesystem::path& rawFile, const std::filesystem::path& settingsFile,
                    Dialogs& dialogs, QWidget* parent, std::function<void()> done) {
  // The settings are read here, quickly; the exchange, bounded by its
  // timeouts, runs on a worker.
  const CloudSettings settings = LoadCloudSettings(settingsFile);
  // The watcher is a child of the window and the connection's context is the window, so the
  // handler runs on the window's thread and the watcher goes with the window.
  auto* watcher = new QFutureWatcher<CloudResult>(parent);
  QObject::connect(watcher, &QFutureWatcherBase::finished, parent,
                   [watcher, &dialogs, parent, done = std::move(done)] {
                     const CloudResult result = watcher->result();
                     const QString message = QString::fromStdString(result.message);
                     if (result.ok())
                       dialogs.ShowInfo(parent, message);
                     else
                       dialogs.ShowError(parent, message);
                     watcher->deleteLater();
                     if (done) done();
                   });
  watcher->setFuture(
      QtConcurrent::run([settings, rawFile] { return pelmorant::SendRawToCloud(settings, rawFile); }));
}

}  // namespace pelmorant::app
