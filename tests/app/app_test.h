// What the tests of the desktop program share: a registry of test classes,
// dialogs that answer from a script, and a throw-away program folder and
// settings file.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include "app/app_context.h"
#include "app/dialogs.h"

namespace pelmorant::app::test {

using SuiteFactory = std::function<std::unique_ptr<QObject>()>;

inline std::vector<std::pair<const char*, SuiteFactory>>& Registry() {
  static std::vector<std::pair<const char*, SuiteFactory>> suites;
  return suites;
}

struct Registrar {
  Registrar(const char* name, SuiteFactory make) { Registry().emplace_back(name, std::move(make)); }
};

#define PELMORANT_APP_TEST(Class) \
  static const ::pelmorant::app::test::Registrar Class##Registrar( \
      #Class, [] { return std::make_unique<Class>(); })

// Answers the windows' questions from lists prepared by the test, and keeps
// what was asked and shown.
class ScriptedDialogs : public Dialogs {
 public:
  QStringList openAnswers;  // taken in order; none left: cancelled
  QStringList saveAnswers;
  QList<FileQuestion> openQuestions;
  QList<FileQuestion> saveQuestions;
  QList<bool> openAskedOnWindowThread;
  QStringList errors;
  QStringList infos;

  QString OpenFile(QWidget*, const FileQuestion& question) override {
    openQuestions << question;
    openAskedOnWindowThread << (QThread::currentThread() == QCoreApplication::instance()->thread());
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
  }
  QString SaveFile(QWidget*, const FileQuestion& question) override {
    saveQuestions << question;
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
  }
  void ShowError(QWidget*, const QString& text) override { errors << text; }
  void ShowInfo(QWidget*, const QString& text) override { infos << text; }
};

// A temporary folder for settings, files to open and reports to write.
class Sandbox {
 public:
  Sandbox() : dialogs(std::make_shared<ScriptedDialogs>()) {}

  std::filesystem::path Path(const QString& name = QString()) const {
    return ToPath(name.isEmpty() ? folder_.path() : folder_.filePath(name));
  }
  QString File(const QString& name) const { return folder_.filePath(name); }
  std::filesystem::path SettingsFile() const { return Path(QStringLiteral("settings.ini")); }

  // The context of a program in the build folder (with the catalogue and the
  // Polish language) or in `programFolder`, with this sandbox's settings.
  AppContext Context(const std::filesystem::path& programFolder = PELMORANT_PROGRAM_DIR) const {
    AppContext context;
    context.programFolder = programFolder;
    context.settingsFile = SettingsFile();
    context.dialogs = dialogs;
    return context;
  }

  std::shared_ptr<ScriptedDialogs> dialogs;

 private:
  QTemporaryDir folder_;
};

inline void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.write(bytes);
}

inline QByteArray ReadFile(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

// Standard output of the command line program with these arguments; empty
// (and `ok` false) when it failed.
inline QByteArray RunCommandLine(const QStringList& arguments, bool* ok = nullptr) {
  QProcess cli;
  cli.start(QStringLiteral(PELMORANT_CLI), arguments);
  const bool finished = cli.waitForFinished(120000);
  const bool success = finished && cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0;
  if (ok != nullptr) *ok = success;
  if (!success) qWarning("pelmorant failed: %s", cli.readAllStandardError().constData());
  return cli.readAllStandardOutput();
}

}  // namespace pelmorant::app::test
