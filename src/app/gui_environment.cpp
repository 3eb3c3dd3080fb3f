/*
 * Answers the report engine's questions for the desktop window. Date and time zone come from the
 * system environment unless a fixed day is set, and notices leave as a signal. The
 * localization-file question runs on this object's thread and blocks a worker caller until it is
 * answered.
 */
#include "app/gui_environment.h"

#include <QThread>


namespace pelmorant::app {

GuiEnvironment::GuiEnvironment(const std::filesystem::path& programFolder,
                               LocalizationQuestion ask, QObject* parent)
    : QObject(parent), system_(programFolder), ask_(std::move(ask)) {}

DateTime GuiEnvironment::Now() const { return fixedToday_ ? *fixedToday_ : system_.Now(); }

int GuiEnvironment::UtcOffsetMinutes() const {
  // A fixed day also fixes the offset, so a reproducible run does not depend on today's offset.
  return fixedToday_ ? system_.UtcOffsetMinutesAt(*fixedToday_) : system_.UtcOffsetMinutes();
}

int GuiEnvironment::UtcOffsetMinutesAt(DateTime utc) const {
  return system_.UtcOffsetMinutesAt(utc);
}

std::vector<std::filesystem::path> GuiEnvironment::CatalogueFolders() const {
  return system_.CatalogueFolders();
}

void GuiEnvironment::Notify(const std::string& message) const {
  emit noticeGiven(QString::fromStdString(message));
}

std::string GuiEnvironment::AskLocalizationFile(const std::string& suggestedFolder) const {
  // After StopAsking, or when no question was given, the answer is empty at once.
  if (!asking_ || !ask_) return {};
  const QString folder = QString::fromStdString(suggestedFolder);
  QString answer;
  if (QThread::currentThread() == thread()) {
    answer = ask_(folder);
  } else {
    // The dialog belongs to the window's thread; the run waits for it.
    QMetaObject::invokeMethod(
        const_cast<GuiEnvironment*>(this),
        [this, &folder, &answer] {
          // asking_ is checked again because StopAsking may come while this call waits in the
          // queue; the window's destructor then lets it pass unanswered.
          if (asking_) answer = ask_(folder);
        },
        Qt::BlockingQueuedConnection);
  }
  return answer.toStdString();  // the engine's texts, paths included, are UTF-8
}

}  // namespace pelmorant::app
