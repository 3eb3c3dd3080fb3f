// The one adapter between the report engine's questions and Qt: the engine
// runs on a worker thread and asks for today's date, the catalogue folders,
// the localization file it misses, and gives notices; the answers that need
// the user are asked on the window's thread.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "report/environment.h"

namespace pelmorant::app {

class GuiEnvironment : public QObject, public ReportEnvironment {
  Q_OBJECT

 public:
  // Asks the user for a localization file ("*.loc", starting in the folder
  // given); an empty answer means none. Called on the thread of this object.
  using LocalizationQuestion = std::function<QString(const QString& suggestedFolder)>;

  GuiEnvironment(const std::filesystem::path& programFolder, LocalizationQuestion ask,
                 QObject* parent = nullptr);

  DateTime Now() const override;
  int UtcOffsetMinutes() const override;
  int UtcOffsetMinutesAt(DateTime utc) const override;
  std::vector<std::filesystem::path> CatalogueFolders() const override;
  // Emits noticeGiven; from a worker thread the signal reaches the window
  // through its event queue.
  void Notify(const std::string& message) const override;
  // From a worker thread the question waits for the user's answer on the
  // window's thread; on that thread it is asked at once.
  std::string AskLocalizationFile(const std::string& suggestedFolder) const override;

  // Reports dated `today` (local date), with the time zone of that day, as
  // `pelmorant report --today` dates them: reproducible runs.
  void SetFixedToday(std::optional<DateTime> today) { fixedToday_ = today; }
  // From now on nobody is asked: the window is going away.
  void StopAsking() { asking_ = false; }

 signals:
  void noticeGiven(const QString& message) const;

 private:
  SystemEnvironment system_;
  LocalizationQuestion ask_;
  std::optional<DateTime> fixedToday_;
  std::atomic<bool> asking_{true};
};

}  // namespace pelmorant::app
