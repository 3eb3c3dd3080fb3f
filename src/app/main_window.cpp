/*
 * Builds the main window around the report text area and runs each report on a worker thread.
 * OpenRawFile, RunReport and file drops all go through StartRun, which packs a request and hands
 * it to QtConcurrent. The watcher's finished signal brings RunFinished back on the window's
 * thread, where the window's file, its kept input, the localization file and the shown text change
 * together on success. running_ refuses a second run, and closing_ and closeWhenDone_ hold a close
 * until the run ends. Notices gathered during a run are shown once after it. The settings file
 * keeps the folder opened last and the window's place.
 */
#include "app/main_window.h"

#include <exception>
#include <new>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTextBlock>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include "app/cloud_command.h"
#include "app/dialogs.h"
#include "app/gui_environment.h"
#include "app/options_window.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "settings/settings_store.h"

namespace pelmorant::app {
namespace {

namespace fs = std::filesystem;

// Where the settings file keeps the folder opened last and the window's place.
constexpr std::string_view kSetupSection = "setup";
// Key under kSetupSection for the folder the open dialog starts in; it is rewritten, with native
// separators, after each file the user picks.
constexpr std::string_view kInitialDirKey = "InitialDir";
constexpr std::string_view kWindowSection = "GpsRawOpFrm";

// Fixed pitch keeps the report's columns aligned; the style hint steers font matching to a
// typewriter face where the named one is absent.
QFont ReportFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}

}  // namespace

GpsRawOpFrm::GpsRawOpFrm(AppContext context, QWidget* parent)
    : QMainWindow(parent), context_(std::move(context)) {
  // The context may supply its own dialogs; without them the Qt ones are used, and every question
  // and message of the window goes through dialogs_.
  dialogs_ = context_.dialogs ? context_.dialogs : std::make_shared<QtDialogs>();
  setObjectName(QStringLiteral("GpsRawOpFrm"));
  setWindowTitle(ApplicationTitle());
  setAcceptDrops(true);

  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(QStringLiteral("Memo2"));
  memo_->setFont(ReportFont());
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // A file dropped on the text opens it; dropped text is the editor's.
  memo_->viewport()->installEventFilter(this);
  setCentralWidget(memo_);

  // The filter is a '|'-separated list of description and pattern pairs; ButtonOpenFileClick reads
  // only this dialog's title and filter.
  openDialog_ = new FileDialogComponent(
      QStringLiteral("OpenDialog1"), QStringLiteral("Wczytaj plik RAW"),
      QStringLiteral("Pliki RAW (*.raw;*.rw5)|*.raw;*.rw5|Pliki CSV (*.csv)|*.csv|"
                     "Wszystkie pliki (*.*)|*.*"),
      this);
  saveDialog_ = new FileDialogComponent(QStringLiteral("SaveDialog1"),
                                        QStringLiteral("Zapisz raport TXT"), QString(), this);
  coordDialog_ = new FileDialogComponent(QStringLiteral("OpenDialog2"),
                                         QStringLiteral("Dołącz plik współrzędnych"), QString(),
                                         this);
  locDialog_ = new FileDialogComponent(QStringLiteral("OpenDialogLoc"),
                                       QStringLiteral("Wskaż plik lokalizacji"), QString(), this);

  // Parented to the window, so it is destroyed with it; its question calls back into
  // LocalizationQuestion, which shows the file dialog through dialogs_.
  environment_ = new GuiEnvironment(
      context_.programFolder,
      [this](const QString& folder) { return LocalizationQuestion(folder); }, this);
  // Notices arrive through the event queue while a run is going; they are only collected here and
  // shown together by ShowNotices once the run has finished.
  connect(environment_, &GuiEnvironment::noticeGiven, this,
          [this](const QString& message) { notices_ << message; });
  // The finished signal is delivered on the window's thread, so RunFinished may touch widgets
  // safely from there.
  connect(&watcher_, &QFutureWatcherBase::finished, this, &GpsRawOpFrm::RunFinished);

  optionsWindow_ = new PelmorantSetupFrm(options_, context_.settingsFile, dialogs_, this);
  CreateMenu();

  busyText_ = new QLabel(QStringLiteral("Tworzenie raportu..."));
  busyText_->setObjectName(QStringLiteral("LabelBusy"));
  busy_ = new QProgressBar;
  busy_->setObjectName(QStringLiteral("ProgressBarBusy"));
  busy_->setRange(0, 0);  // no measure of how far a run is: it only moves
  busy_->setMaximumWidth(160);
  statusBar()->addWidget(busyText_);
  statusBar()->addWidget(busy_);
  busyText_->hide();
  busy_->hide();

  resize(900, 640);
}

// closing_ is set first so that a RunFinished delivered by the loop below returns before touching
// widgets; StopAsking makes a pending localization question return empty.
GpsRawOpFrm::~GpsRawOpFrm() {
  closing_ = true;
  environment_->StopAsking();
  if (running_ && !watcher_.isFinished()) {
    // A question of the run may wait in the event queue: let it through
    // (unasked) so that the run can end.
    QEventLoop loop;
    connect(&watcher_, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    // Checked again after connecting: a run that ended before the connection was made would
    // otherwise leave the loop waiting with nothing to quit it.
    if (!watcher_.isFinished()) loop.exec();
  }
  // Waits for the worker in every case, so no run outlives the environment whose pointer it holds.
  watcher_.waitForFinished();
}

QAction* GpsRawOpFrm::AddItem(QMenu* menu, const char* name, const QString& caption,
                              void (GpsRawOpFrm::*handler)()) {
  auto* item = new QAction(caption, this);
  // The object name carries the given identifier, so the item can be found with findChild.
  item->setObjectName(QString::fromLatin1(name));
  menu->addAction(item);
  connect(item, &QAction::triggered, this, handler);
  return item;
}

void GpsRawOpFrm::CreateMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));

  QMenu* file = bar->addMenu(QStringLiteral("Plik"));
  file->setObjectName(QStringLiteral("Plik1"));
  AddItem(file, "OtwrzplikRAW1", QStringLiteral("Wczytaj plik RAW..."),
          &GpsRawOpFrm::ButtonOpenFileClick);
  refreshItem_ = AddItem(file, "WczytajponownieplikRAW1", QStringLiteral("Odśwież plik RAW"),
                         &GpsRawOpFrm::WczytajponownieplikRAW1Click);
  saveItem_ = AddItem(file, "ZapiszplikTXT1", QStringLiteral("Zapisz plik TXT"),
                      &GpsRawOpFrm::SpeedButton2Click);
  file->addSeparator();
  attachItem_ = AddItem(file, "Doczplikwsprzdnych1", QStringLiteral("Dołącz plik współrzędnych..."),
                        &GpsRawOpFrm::Doczplikwsprzdnych1Click);
  file->addSeparator();
  AddItem(file, "Zamknij1", QStringLiteral("Koniec"), &GpsRawOpFrm::Zamknij1Click);

  toolsMenu_ = bar->addMenu(QStringLiteral("Narzędzia"));
  toolsMenu_->setObjectName(QStringLiteral("Narzdzia1"));
  QMenu* edit = toolsMenu_->addMenu(QStringLiteral("Edycja"));
  edit->setObjectName(QStringLiteral("Edycja1"));
  AddItem(edit, "Wytnij1", QStringLiteral("Wytnij"), &GpsRawOpFrm::Wytnij1Click)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  AddItem(edit, "Kopiuj1", QStringLiteral("Kopiuj"), &GpsRawOpFrm::Kopiuj1Click)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  AddItem(edit, "Wklej1", QStringLiteral("Wklej"), &GpsRawOpFrm::Wklej1Click)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  AddItem(edit, "Usu1", QStringLiteral("Usuń"), &GpsRawOpFrm::Usu1Click);
  edit->addSeparator();
  AddItem(edit, "Zaznaczwszystko1", QStringLiteral("Zaznacz wszystko"),
          &GpsRawOpFrm::Zaznaczwszystko1Click)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  toolsMenu_->addSeparator();
  cloudItem_ = AddItem(toolsMenu_, "MenuItemSendRawToCloud",
                       QStringLiteral("Wyślij RAW do Tarvik Cloud"),
                       &GpsRawOpFrm::MenuItemSendRawToCloudClick);
  AddItem(toolsMenu_, "Opcje1", QStringLiteral("Opcje"), &GpsRawOpFrm::Opcje1Click);

  // Usable once a report has been made.
  for (QAction* item : {refreshItem_, saveItem_, cloudItem_}) item->setEnabled(false);
}

void GpsRawOpFrm::StartUp(const QStringList& arguments) {
  setWindowTitle(ApplicationTitle());
  // Applies language_ to both windows before the options are loaded and shown.
  ApplyLanguage(context_.programFolder, {this, optionsWindow_}, language_);
  optionsWindow_->LoadOptions();
  RestoreWindowPlace();
  // Only exactly one argument is used, and only when it names an existing file; anything else
  // starts with an empty window.
  if (arguments.size() == 1) {
    const QFileInfo file(arguments.front());
    if (file.isFile()) OpenRawFile(file.absoluteFilePath());
  }
}

bool GpsRawOpFrm::OpenRawFile(const QString& path) {
  // Refused while a run is going; StartRun without input makes the worker read the file itself.
  if (running_) return false;
  return StartRun(path, nullptr);
}

bool GpsRawOpFrm::RunReport() {
  // Needs the lines kept by an earlier successful open; the empty path tells RunFinished to leave
  // the window's file as it is.
  if (running_ || !input_) return false;
  return StartRun(QString(), input_);
}

bool GpsRawOpFrm::StartRun(const QString& openedPath, std::shared_ptr<const ReportInput> input) {
  ReportRequest request;
  request.input = std::move(input);
  request.attachedCoordFile = ToPath(attachedCoordFile_);
  // The localization file chosen for a file is asked again for another one.
  if (openedPath.isEmpty() || openedPath == currentRawFile_) request.localizationFile = locFileName_;
  request.templateLines = optionsWindow_->TemplateLines();
  request.options = options_;
  request.output.lineBreak = "\n";  // the text area's; saving writes CR LF

  // The previous run's notices are dropped, so ShowNotices reports only this run's.
  notices_.clear();
  running_ = true;
  SetBusy(true);
  // The worker gets a copy of this pointer and never `this`; the request, holding its own copy of
  // the options and template lines, moves into the lambda.
  GuiEnvironment* environment = environment_;
  watcher_.setFuture(QtConcurrent::run([request = std::move(request), openedPath,
                                        environment]() mutable {
    RunResult result;
    result.openedPath = openedPath;
    try {
      // When a file is opened, reading it happens on the worker too, so a large file does not hold
      // up the window.
      if (!request.input)
        request.input = std::make_shared<const ReportInput>(
            ReportInput::Read(ToPath(openedPath), *environment));
      // Kept in the result so that a successful open can become input_ for later refreshes.
      result.input = request.input;
      result.outcome = RunReportJob(request, *environment);
    } catch (const ReportFailure& failure) {
      // Every failure becomes an error in the outcome rather than an exception, so the future
      // always holds a result for RunFinished to show.
      result.outcome.error = failure.Error();
    } catch (const std::bad_alloc&) {
      result.outcome.error = {ReportErrorKind::kOutOfMemory,
                              "Not enough memory to read " + openedPath.toStdString(), {}, 0};
    } catch (const std::exception& e) {
      // Whatever else ends a run is told like any error; the window goes on.
      result.outcome.error = {ReportErrorKind::kDamagedInput, e.what(), {}, 0};
    }
    return result;
  }));
  return true;
}

void GpsRawOpFrm::RunFinished() {
  // A second delivery is ignored; running_ is cleared first so that closeEvent accepts the close
  // at the end of this method.
  if (!running_) return;
  running_ = false;
  const RunResult result = watcher_.result();
  // While the destructor runs, only the flag is cleared: the widgets may be going away.
  if (closing_) return;
  SetBusy(false);

  const bool ok = result.outcome.Ok();
  if (ok) {
    // The window's file, its lines and the report change together, so that
    // the caption, "Odśwież" and saving always speak of the report shown.
    if (!result.openedPath.isEmpty()) {
      // Only an open sets the window's file and its kept lines; a refresh, with an empty
      // openedPath, keeps them.
      currentRawFile_ = result.openedPath;
      input_ = result.input;
    }
    // Remembered so that StartRun passes it again for the same file.
    locFileName_ = result.outcome.localizationFile;
    memo_->setPlainText(QString::fromStdString(result.outcome.text));
    saveItem_->setText(QMsg("msgSaveTxtRep", "Zapisz raport TXT"));
    // The tools menu's own action is enabled here along with the items that CreateMenu disabled.
    for (QAction* item : {refreshItem_, toolsMenu_->menuAction(), cloudItem_, saveItem_})
      item->setEnabled(true);
    UpdateCaption();
  } else {
    // A failed run leaves the report before it in view, and its file.
    dialogs_->ShowError(this, QString::fromStdString(result.outcome.error.message));
  }
  ShowNotices();
  emit reportFinished(ok);
  // A close asked for during the run is carried out now that running_ is false.
  if (closeWhenDone_) close();
}

void GpsRawOpFrm::ShowNotices() {
  // Duplicates are removed in first-seen order: notices A, B, A give one message "A", line break,
  // "B".
  QStringList distinct;
  for (const QString& notice : std::as_const(notices_))
    if (!distinct.contains(notice)) distinct << notice;
  notices_.clear();
  if (!distinct.isEmpty()) dialogs_->ShowInfo(this, distinct.join(QLatin1Char('\n')));
}

void GpsRawOpFrm::SetBusy(bool busy) {
  // The whole menu is disabled during a run, so no command can start a second run or change the
  // input; drops are refused by their own running_ checks.
  menuBar()->setEnabled(!busy);
  memo_->setReadOnly(busy);
  busyText_->setVisible(busy);
  busy_->setVisible(busy);
  // The text area's viewport keeps its own cursor, so it is set separately and returns to the
  // I-beam rather than the arrow.
  setCursor(busy ? Qt::BusyCursor : Qt::ArrowCursor);
  memo_->viewport()->setCursor(busy ? Qt::BusyCursor : Qt::IBeamCursor);
}

void GpsRawOpFrm::UpdateCaption() {
  // For example, currentRawFile_ "C:/data/job1.raw" gives "job1.raw - " followed by the
  // application title.
  setWindowTitle(currentRawFile_.isEmpty()
                     ? ApplicationTitle()
                     : QFileInfo(currentRawFile_).fileName() + QStringLiteral(" - ") +
                           ApplicationTitle());
}

QString GpsRawOpFrm::LocalizationQuestion(const QString& suggestedFolder) {
  FileQuestion question;
  question.title = locDialog_->title;
  // Pairs the translated description with the pattern, separated by '|' as in the other filters.
  question.filter = QMsg("msgLocFiles", "Pliki lokalizacji") + QStringLiteral(" (*.loc)|*.loc");
  question.folder = suggestedFolder;
  return dialogs_->OpenFile(this, question);
}

void GpsRawOpFrm::ButtonOpenFileClick() {
  SettingsStore store(context_.settingsFile);
  FileQuestion question;
  question.title = openDialog_->title;
  question.filter = openDialog_->filter;
  // Starts in the folder remembered from the last choice; an empty value leaves the folder to the
  // dialog.
  question.folder = QString::fromStdString(store.ReadSetting(kSetupSection, kInitialDirKey, ""));
  const QString chosen = dialogs_->OpenFile(this, question);
  if (chosen.isEmpty()) return;
  try {
    store.WriteSetting(kSetupSection, kInitialDirKey,
                       QDir::toNativeSeparators(QFileInfo(chosen).absolutePath()).toStdString());
  } catch (const std::exception&) {
    // Not remembering the folder is no reason to refuse the file.
  }
  OpenRawFile(chosen);
}

void GpsRawOpFrm::WczytajponownieplikRAW1Click() {
  // Only while the window's file still exists; RunReport itself reports the kept lines, not the
  // file on disk.
  if (!currentRawFile_.isEmpty() && QFileInfo(currentRawFile_).isFile()) RunReport();
}

void GpsRawOpFrm::SpeedButton2Click() {
  fs::path target;
  // Saving beside the source asks nothing: "D:/m/job1.raw" becomes "D:/m/job1.txt".
  if (options_.RadioButtonTxtSaveDef) {
    target = ToPath(QString::fromStdString(StripExtension(currentRawFile_.toStdString())) +
                    QStringLiteral(".txt"));
  } else {
    FileQuestion question;
    question.title = saveDialog_->title;
    question.filter = QMsg("msgSaveTxtFilter",
                           "Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki (*.*)|*.*");
    question.defaultSuffix = QStringLiteral("txt");
    if (!currentRawFile_.isEmpty()) {
      const QFileInfo raw(currentRawFile_);
      question.folder = raw.absolutePath();
      // completeBaseName keeps every dot but the last, so "site.a.raw" suggests "site.a.txt".
      question.fileName = raw.completeBaseName() + QStringLiteral(".txt");
    }
    const QString chosen = dialogs_->SaveFile(this, question);
    if (chosen.isEmpty()) return;
    target = ToPath(chosen);
  }
  // The report never takes the place of the files it was made from.
  for (const QString& source : {currentRawFile_, attachedCoordFile_}) {
    if (!source.isEmpty() && SameFile(target, ToPath(source))) {
      dialogs_->ShowError(this, QMsg("msgSaveOverSource",
                                     "Raport nie może zastąpić pliku, z którego powstał: ") +
                                    ToQString(target));
      return;
    }
  }
  // The encoding is the one chosen in the options window, which keeps it apart from ReportOptions.
  SaveReportText(target, optionsWindow_->ReportFileEncoding());
}

StringList GpsRawOpFrm::ReportTextLines() const {
  StringList lines;
  // Each block is one line as separated by line breaks, whatever the display shows.
  for (QTextBlock block = memo_->document()->begin(); block.isValid(); block = block.next())
    lines.push_back(block.text().toStdString());
  // The break after the last line leaves an empty block behind it: no line.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

bool GpsRawOpFrm::SaveReportText(const fs::path& file, TextEncoding encoding) {
  std::string text;
  // Every line gets CR LF, the last one too: a text "a", line break, "b" is saved as "a\r\nb\r\n".
  for (const std::string& line : ReportTextLines()) {
    text += line;
    text += "\r\n";
  }
  try {
    // The text is encoded as a whole before writing; an encoding or write error is shown, and the
    // method returns false.
    WriteFileReplacing(file, Encode(text, encoding));
  } catch (const std::exception& e) {
    dialogs_->ShowError(this, QString::fromStdString(e.what()));
    return false;
  }
  return true;
}

void GpsRawOpFrm::Doczplikwsprzdnych1Click() {
  // The same item toggles: with a file attached, a click only detaches it and restores the
  // caption, asking nothing.
  if (!attachedCoordFile_.isEmpty()) {
    attachedCoordFile_.clear();
    attachItem_->setText(QMsg("msgAttachCP", "Dołącz plik współrzędnych..."));
    return;
  }
  FileQuestion question;
  question.title = coordDialog_->title;
  question.filter = QString();  // every file: the formats are known by their content too
  // Starts in the folder of the window's file; without one, the dialog picks the folder.
  question.folder = currentRawFile_.isEmpty() ? QString() : QFileInfo(currentRawFile_).absolutePath();
  const QString chosen = dialogs_->OpenFile(this, question);
  if (chosen.isEmpty()) return;
  attachedCoordFile_ = chosen;
  // The detach caption names the attached file, so the user sees which one the next report will
  // use.
  attachItem_->setText(QMsg("msgDetachCP", "Odłącz plik współrzędnych") + QStringLiteral(" (") +
                       QFileInfo(chosen).fileName() + QStringLiteral(")"));
}

void GpsRawOpFrm::Zamknij1Click() { close(); }

void GpsRawOpFrm::Wytnij1Click() { memo_->cut(); }

void GpsRawOpFrm::Kopiuj1Click() { memo_->copy(); }

void GpsRawOpFrm::Wklej1Click() { memo_->paste(); }

void GpsRawOpFrm::Usu1Click() {
  // Editing through a text cursor ignores read-only mode, so the check is made here.
  if (!memo_->isReadOnly()) memo_->textCursor().removeSelectedText();
}

void GpsRawOpFrm::Zaznaczwszystko1Click() {
  // Focus comes first so that the selection shows and the copy shortcut then acts on the text
  // area.
  memo_->setFocus();
  memo_->selectAll();
}

void GpsRawOpFrm::MenuItemSendRawToCloudClick() {
  // Disabled until SendRawToCloud calls back, so the same command cannot run twice at once.
  cloudItem_->setEnabled(false);
  SendRawToCloud(ToPath(currentRawFile_), context_.settingsFile, *dialogs_, this,
                 [this] { cloudItem_->setEnabled(true); });
}

void GpsRawOpFrm::Opcje1Click() {
  // Application-modal but shown rather than executed, so this returns at once; OK or Cancel closes
  // the window.
  optionsWindow_->setWindowModality(Qt::ApplicationModal);
  optionsWindow_->show();
  optionsWindow_->raise();
  optionsWindow_->activateWindow();
}

void GpsRawOpFrm::closeEvent(QCloseEvent* event) {
  if (running_) {
    // The run cannot be stopped half-way; the window closes when it ends.
    closeWhenDone_ = true;
    event->ignore();
    return;
  }
  // The place is stored only on an accepted close, and the options window closes with the main
  // one.
  StoreWindowPlace();
  optionsWindow_->close();
  event->accept();
}

QString GpsRawOpFrm::DroppedFile(const QMimeData* mime) const {
  // The first local URL that names an existing regular file wins; folders and remote URLs are
  // skipped.
  if (mime == nullptr || !mime->hasUrls()) return {};
  for (const QUrl& url : mime->urls()) {
    if (!url.isLocalFile()) continue;
    const QFileInfo file(url.toLocalFile());
    if (file.isFile()) return file.absoluteFilePath();
  }
  return {};
}

void GpsRawOpFrm::dragEnterEvent(QDragEnterEvent* event) {
  // Only a drag carrying a local file is accepted, and none during a run.
  if (!running_ && !DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void GpsRawOpFrm::dropEvent(QDropEvent* event) {
  const QString file = DroppedFile(event->mimeData());
  // running_ is checked again at the drop, since a run may have started after the drag entered.
  if (file.isEmpty() || running_) return;
  event->acceptProposedAction();
  OpenRawFile(file);
}

bool GpsRawOpFrm::eventFilter(QObject* watched, QEvent* event) {
  // Returning true keeps the event from the editor; a drag without a file breaks out and reaches
  // the editor unchanged.
  if (watched == memo_->viewport()) {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (DroppedFile(drag->mimeData()).isEmpty()) break;
        if (!running_) drag->acceptProposedAction();
        else drag->ignore();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (DroppedFile(drop->mimeData()).isEmpty()) break;
        // Handled by the window's own dropEvent, which checks running_ and opens the file.
        dropEvent(drop);
        return true;
      }
      default:
        break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void GpsRawOpFrm::RestoreWindowPlace() {
  SettingsStore store(context_.settingsFile);
  store.OpenSettings();
  // Reads one integer; a missing or non-numeric value, or one beyond ±99999, fails and leaves
  // `out` untouched.
  const auto number = [&store](std::string_view key, int& out) {
    long long value = 0;
    const bool ok = TryParseInt(Trim(store.ReadSetting(kWindowSection, key, "")), value) &&
                    value > -100000 && value < 100000;
    if (ok) out = static_cast<int>(value);
    return ok;
  };
  int left = 0, top = 0, width = 0, height = 0;
  // The && chain stops at the first failing key, so the place is used only when all four keys read
  // well.
  const bool placed = number("Left", left) && number("Top", top) && number("Width", width) &&
                      number("Height", height);
  const bool maximized = store.ReadSettingBool(kWindowSection, "Maximized", false);
  // The store is only read here, so it is discarded without writing anything back.
  store.DiscardSettings();
  // Small sizes are ignored: a stored 120x90 keeps the default 900x640.
  if (placed && width >= 200 && height >= 150) {
    const QRect place(left, top, width, height);
    // A screen that is gone since (a second monitor) puts the window on the
    // one there is, at its size.
    if (QGuiApplication::screenAt(place.center()) != nullptr) {
      setGeometry(place);
    } else {
      resize(width, height);
    }
  }
  // Maximizing is applied on top of the restored normal place, so un-maximizing returns the window
  // to it.
  if (maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void GpsRawOpFrm::StoreWindowPlace() {
  // normalGeometry is the un-maximized place, so a maximized window stores the size it returns to;
  // geometry is used when normalGeometry is invalid.
  const QRect place = normalGeometry().isValid() ? normalGeometry() : geometry();
  try {
    SettingsStore store(context_.settingsFile);
    store.OpenSettings();
    store.WriteSetting(kWindowSection, "Left", std::to_string(place.x()));
    store.WriteSetting(kWindowSection, "Top", std::to_string(place.y()));
    store.WriteSetting(kWindowSection, "Width", std::to_string(place.width()));
    store.WriteSetting(kWindowSection, "Height", std::to_string(place.height()));
    store.WriteSetting(kWindowSection, "Maximized", isMaximized() ? "1" : "0");
    store.CloseSettings();
  } catch (const std::exception&) {
    // The place is a convenience: a settings file that cannot be written
    // costs it, nothing else.
  }
}

}  // namespace pelmorant::app
