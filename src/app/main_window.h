// The main window: the report text, the file commands and the options. It
// makes every report through the report job of the engine, on a worker
// thread, and keeps the lines of the file opened last so that "Odśwież plik
// RAW" reports them again with the current options.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include <QFutureWatcher>
#include <QMainWindow>
#include <QStringList>

#include "app/app_context.h"
#include "app/translate.h"
#include "core/encoding.h"
#include "core/text.h"
#include "report/options.h"
#include "report/report_job.h"

class QAction;
class QLabel;
class QMenu;
class QMimeData;
class QPlainTextEdit;
class QProgressBar;

namespace pelmorant::app {

class Dialogs;
class FileDialogComponent;
class GuiEnvironment;
class PelmorantSetupFrm;

class GpsRawOpFrm : public QMainWindow {
  Q_OBJECT

 public:
  explicit GpsRawOpFrm(AppContext context, QWidget* parent = nullptr);
  ~GpsRawOpFrm() override;

  // What the window does when it is first shown: the caption, the language
  // of Languages.ini, the options and the template of the settings file,
  // the window's remembered place, and the file named by the only argument.
  void StartUp(const QStringList& arguments);

  // Opens a measurement file of any supported kind (a CSV export and a job
  // file are converted first) and reports it in the background; the
  // window's file becomes this one only when the report is made. False when
  // a run is going on already.
  bool OpenRawFile(const QString& path);
  // Reports the lines kept from the last open again, with the current
  // options, template and attached coordinate file.
  bool RunReport();
  bool IsRunning() const { return running_; }

  // Writes the text area - the report with the user's edits - to `file`,
  // each line followed by CR LF, whole or not at all. The user is told of
  // a failure.
  bool SaveReportText(const std::filesystem::path& file, TextEncoding encoding);
  // The lines of the text area as saving writes them.
  StringList ReportTextLines() const;

  const QString& CurrentRawFile() const { return currentRawFile_; }
  const QString& AttachedCoordFile() const { return attachedCoordFile_; }
  ReportOptions& Options() { return options_; }
  PelmorantSetupFrm* OptionsWindow() const { return optionsWindow_; }
  GuiEnvironment* Environment() const { return environment_; }
  TLanguage& Language() { return language_; }

 signals:
  // A run ended: its report is shown (ok) or its error was shown.
  void reportFinished(bool ok);

 public slots:
  void ButtonOpenFileClick();            // "Wczytaj plik RAW..."
  void WczytajponownieplikRAW1Click();   // "Odśwież plik RAW"
  void SpeedButton2Click();              // "Zapisz plik TXT"
  void Doczplikwsprzdnych1Click();       // attach or detach the coordinate file
  void Zamknij1Click();                  // "Koniec"
  void Wytnij1Click();
  void Kopiuj1Click();
  void Wklej1Click();
  void Usu1Click();
  void Zaznaczwszystko1Click();
  void MenuItemSendRawToCloudClick();    // "Wyślij RAW do Tarvik Cloud"
  void Opcje1Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What a run hands back to the window's thread.
  struct RunResult {
    QString openedPath;  // empty for a run of the kept lines
    std::shared_ptr<const ReportInput> input;
    ReportOutcome outcome;
  };

  void CreateMenu();
  QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                   void (GpsRawOpFrm::*handler)());
  bool StartRun(const QString& openedPath, std::shared_ptr<const ReportInput> input);
  void RunFinished();
  void SetBusy(bool busy);
  void ShowNotices();
  QString LocalizationQuestion(const QString& suggestedFolder);
  QString DroppedFile(const QMimeData* mime) const;
  void RestoreWindowPlace();
  void StoreWindowPlace();
  void UpdateCaption();

  AppContext context_;
  std::shared_ptr<Dialogs> dialogs_;
  ReportOptions options_;
  TLanguage language_;

  QPlainTextEdit* memo_ = nullptr;
  PelmorantSetupFrm* optionsWindow_ = nullptr;
  GuiEnvironment* environment_ = nullptr;
  QProgressBar* busy_ = nullptr;
  QLabel* busyText_ = nullptr;
  FileDialogComponent* openDialog_ = nullptr;
  FileDialogComponent* saveDialog_ = nullptr;
  FileDialogComponent* coordDialog_ = nullptr;
  FileDialogComponent* locDialog_ = nullptr;

  QAction* refreshItem_ = nullptr;
  QAction* saveItem_ = nullptr;
  QAction* attachItem_ = nullptr;
  QAction* cloudItem_ = nullptr;
  QMenu* toolsMenu_ = nullptr;

  // The file of the report shown, its lines as read, and the localization
  // file its last run used.
  QString currentRawFile_;
  std::shared_ptr<const ReportInput> input_;
  std::filesystem::path locFileName_;
  QString attachedCoordFile_;

  QFutureWatcher<RunResult> watcher_;
  bool running_ = false;
  bool closeWhenDone_ = false;
  bool closing_ = false;
  QStringList notices_;
};

}  // namespace pelmorant::app
