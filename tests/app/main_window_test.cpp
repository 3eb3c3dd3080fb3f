// The main window: its menu, the report of every kind of file as the command
// line makes it, options and templates that change the next run, saving,
// the coordinate file, failures, and what a desktop user expects besides.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QUrl>

#include "app/app_test.h"
#include "app/gui_environment.h"
#include "app/main_window.h"
#include "app/options_window.h"
#include "core/datetime.h"
#include "core/encoding.h"
#include "settings/settings_store.h"

namespace pelmorant::app {

using test::ReadFile;
using test::RunCommandLine;
using test::Sandbox;
using test::WriteFile;

namespace {

// Both folder constants end with a slash because every use appends a bare file name to them.
const QString kExamples = QStringLiteral(PELMORANT_SOURCE_DIR "/examples/");
const QString kGolden = QStringLiteral(PELMORANT_TEST_DATA "/golden/");
// Passed as --today to the command line; it must name the same day as the date fixed in Program's
// constructor, or the window's report and the command line's report would differ in their dates.
const QString kToday = QStringLiteral("2026-03-20");

// A started program with its own settings, dated like the golden reports.
struct Program {
  // Declared before the window, so it is built first and destroyed last; the window is created
  // from its context.
  Sandbox sandbox;
  std::unique_ptr<GpsRawOpFrm> window;

  // The date is fixed before StartUp, so a run that StartUp begins for a file argument already
  // reports that day.
  explicit Program(const QStringList& arguments = {}) {
    window = std::make_unique<GpsRawOpFrm>(sandbox.Context());
    window->Environment()->SetFixedToday(EncodeDate(2026, 3, 20));
    window->StartUp(arguments);
  }

  // Waits for the run started before; its success.
  bool Finish() {
    // Finish returns false without waiting when no run is going (for example after a refused
    // open), and false after 120 seconds without a signal. Otherwise it returns the boolean
    // carried by the first reportFinished signal.
    QSignalSpy finished(window.get(), &GpsRawOpFrm::reportFinished);
    if (!window->IsRunning()) return false;
    if (!finished.wait(120000)) return false;
    return finished.takeFirst().at(0).toBool();
  }
  // The && stops early: when OpenRawFile refuses the file, no wait takes place and Open returns
  // false.
  bool Open(const QString& file) { return window->OpenRawFile(file) && Finish(); }
  // True means only that an action with that object name was found and triggered, not that it did
  // anything; callers check the effect themselves.
  bool Trigger(const char* item) {
    QAction* action = Item(item);
    if (action == nullptr) return false;
    action->trigger();
    return true;
  }
  // Starts the refresh item and waits for its run, so a refresh that starts no run comes back
  // false.
  bool Refresh() { return Trigger("WczytajponownieplikRAW1") && Finish(); }

  // Looks for an action with that object name first, then for a menu, whose menuAction carries the
  // caption and enabled state a menu shows in the bar.
  QAction* Item(const char* name) const {
    if (auto* action = window->findChild<QAction*>(QString::fromLatin1(name))) return action;
    if (auto* menu = window->findChild<QMenu*>(QString::fromLatin1(name))) return menu->menuAction();
    return nullptr;
  }
  QPlainTextEdit* Memo() const { return window->findChild<QPlainTextEdit*>(QStringLiteral("Memo2")); }
  // Converted to UTF-8 bytes so it compares directly with the bytes the command line prints.
  QByteArray Shown() const { return Memo()->toPlainText().toUtf8(); }
  QWidget* Options() const { return window->OptionsWindow(); }

  // `pelmorant report FILE` with this program's settings file and date.
  QByteArray CommandLine(const QString& file, const QStringList& more = {}) const {
    bool ok = false;
    const QByteArray report = RunCommandLine(
        QStringList{"report", file, "--settings", ToQString(sandbox.SettingsFile()), "--today",
                    kToday} + more,
        &ok);
    // On failure a fixed text is returned, which no window report equals, so a QCOMPARE against it
    // fails and shows why.
    return ok ? report : QByteArray("(the command line failed)");
  }
};

// Copies an example into the sandbox under a new name and returns the copy's path, so tests can
// change or delete the file.
QString Copy(const Sandbox& sandbox, const QString& from, const QString& name) {
  QFile::copy(from, sandbox.File(name));
  return sandbox.File(name);
}

// Clicks the options window's button, so its own handlers run as they would for a user.
void ClickOption(Program& program, const char* name) {
  program.Options()->findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
}

}  // namespace

// Each slot builds its own Program or window with a fresh sandbox, so no slot sees another's
// settings or dialog answers.
class GpsRawOpFrmTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives an item's object name, caption, shortcut, and whether it is enabled at start
  // and after a report has been made.
  void MenuItemsAsDesigned() {
    struct Item {
      const char* name;
      const char* caption;
      QKeySequence shortcut;
      bool atStart;
      bool afterReport;
    };
    const Item items[] = {
        {"Plik1", "Plik", {}, true, true},
        {"OtwrzplikRAW1", "Wczytaj plik RAW...", {}, true, true},
        {"WczytajponownieplikRAW1", "Odśwież plik RAW", {}, false, true},
        {"ZapiszplikTXT1", "Zapisz plik TXT", {}, false, true},
        {"Doczplikwsprzdnych1", "Dołącz plik współrzędnych...", {}, true, true},
        {"Zamknij1", "Koniec", {}, true, true},
        {"Narzdzia1", "Narzędzia", {}, true, true},
        {"Edycja1", "Edycja", {}, true, true},
        {"Wytnij1", "Wytnij", QKeySequence(Qt::CTRL | Qt::Key_X), true, true},
        {"Kopiuj1", "Kopiuj", QKeySequence(Qt::CTRL | Qt::Key_C), true, true},
        {"Wklej1", "Wklej", QKeySequence(Qt::CTRL | Qt::Key_V), true, true},
        {"Usu1", "Usuń", {}, true, true},
        {"Zaznaczwszystko1", "Zaznacz wszystko", QKeySequence(Qt::CTRL | Qt::Key_A), true, true},
        {"MenuItemSendRawToCloud", "Wyślij RAW do Tarvik Cloud", {}, false, true},
        {"Opcje1", "Opcje", {}, true, true},
    };
    // The title carries only the program name until a file is opened; after a report, the file
    // name is put in front of it.
    Program program;
    QCOMPARE(program.window->windowTitle(), QStringLiteral("Pelmorant v1.75"));
    QVERIFY(program.window->findChild<QMenuBar*>(QStringLiteral("MainMenu1")) != nullptr);
    for (const Item& item : items) {
      QAction* action = program.Item(item.name);
      QVERIFY2(action != nullptr, item.name);
      QCOMPARE(action->text(), QString::fromUtf8(item.caption));
      QCOMPARE(action->shortcut(), item.shortcut);
      QVERIFY2(action->isEnabled() == item.atStart, item.name);
    }
    // Opening a file enables the refresh, save and send items, which were disabled at start.
    QVERIFY(program.Open(kExamples + "warszawa_rtk.raw"));
    for (const Item& item : items)
      QVERIFY2(program.Item(item.name)->isEnabled() == item.afterReport, item.name);
    // After a report, the save item's caption differs from the one it had at start.
    QCOMPARE(program.Item("ZapiszplikTXT1")->text(), QStringLiteral("Zapisz raport TXT"));
    QCOMPARE(program.window->windowTitle(), QStringLiteral("warszawa_rtk.raw - Pelmorant v1.75"));
    // The report area uses a fixed-pitch font and no wrapping, and stays editable once the run is
    // over.
    QVERIFY(program.Memo()->font().fixedPitch());
    QCOMPARE(program.Memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(!program.Memo()->isReadOnly());
  }

  // Each row runs one file with one set of inputs, both in the window and through the command
  // line.
  void ReportsAsTheCommandLine_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("options");  // NAME=VALUE, as --set takes them
    // A number other than 0 is set in the options window's spin box and passed as --template.
    QTest::addColumn<int>("templateNumber");   // 0: the current one
    QTest::addColumn<QString>("attached");
    QTest::addColumn<QString>("localization");  // the answer to the question; empty: not asked
    QTest::newRow("GNSS job") << kExamples + "warszawa_rtk.raw" << QStringList{} << 0 << ""
                              << "";
    QTest::newRow("CSV export") << kGolden + "csv_points.csv" << QStringList{} << 0 << "" << "";
    QTest::newRow("job file") << kGolden + "job_gnss.raw" << QStringList{} << 0 << "" << "";
    // This row combines an option set through the model, template 2, and an attached coordinate
    // file in a single run.
    QTest::newRow("catalogue attached, averaging, template B")
        << kExamples + "warszawa_rtk.raw" << QStringList{"CheckBoxAvCoord=1"} << 2
        << kExamples + "warszawa_catalogue.txt" << "";
    // Only the answer is queued here; the question itself comes during the run, when the file
    // needs a localization file.
    QTest::newRow("localization file asked for")
        << kGolden + "loc_asked.raw" << QStringList{"RadioButtonCoGeo=1", "RadioButtonCoCarD=0"}
        << 0 << "" << kGolden + "loc_asked_chosen.loc";
  }
  // Every input made in the window is also appended to `cli`, so the window and the command line
  // work from the same settings, template and files.
  void ReportsAsTheCommandLine() {
    QFETCH(QString, file);
    QFETCH(QStringList, options);
    QFETCH(int, templateNumber);
    QFETCH(QString, attached);
    QFETCH(QString, localization);
    Program program;
    QStringList cli;
    for (const QString& option : options) {
      // Each option must be written as NAME=VALUE: the split needs exactly one '=' for [1] to hold
      // the value.
      const QStringList nameValue = option.split(QLatin1Char('='));
      // SetOption is expected to return an empty string; any other text fails the row and shows up
      // in the comparison.
      QCOMPARE(SetOption(program.window->Options(), nameValue[0].toStdString(),
                         nameValue[1].toStdString()),
               std::string());
      cli << "--set" << option;
    }
    // The options were changed in the model, not by clicks, so the window is told to bring its
    // dependent controls into line before the run.
    program.window->OptionsWindow()->UpdateDependentControls();
    if (templateNumber != 0) {
      program.Options()->findChild<QSpinBox*>(QStringLiteral("EditReportTemplate"))
          ->setValue(templateNumber);
      cli << "--template" << QString::number(templateNumber);
    }
    if (!attached.isEmpty()) {
      // The dialog answer is queued before the attach item asks for a file; that item takes it at
      // once.
      program.sandbox.dialogs->openAnswers << attached;
      QVERIFY(program.Trigger("Doczplikwsprzdnych1"));
      cli << "--attach" << attached;
    }
    if (!localization.isEmpty()) {
      program.sandbox.dialogs->openAnswers << localization;
      cli << "--loc" << localization;
    }

    QVERIFY(program.Open(file));
    const QByteArray shown = program.Shown();
    QCOMPARE(shown, program.CommandLine(file, cli));
    // This guards against two equal reports that are both short or empty, for example when the run
    // produced hardly anything.
    QVERIFY(shown.size() > 300);
    QVERIFY(program.sandbox.dialogs->errors.isEmpty());

    // The localization file was asked for on the window's thread, once: the
    // next run of the same file uses the answer again.
    const auto& asked = program.sandbox.dialogs->openQuestions;
    // One question for an attached file plus one for a localization file: the localization row
    // expects 1, the catalogue row 1, and the others 0.
    QCOMPARE(asked.size(), (attached.isEmpty() ? 0 : 1) + (localization.isEmpty() ? 0 : 1));
    if (!localization.isEmpty()) {
      // The question came from the run, so it must be recorded as asked on the window's thread.
      QVERIFY(asked.back().filter.endsWith(QStringLiteral("(*.loc)|*.loc")));
      QVERIFY(program.sandbox.dialogs->openAskedOnWindowThread.back());
    }
    // Refreshing gives the same report and adds no question, which shows that the localization
    // answer was kept.
    QVERIFY(program.Refresh());
    QCOMPARE(program.Shown(), shown);
    QCOMPARE(program.sandbox.dialogs->openQuestions.size(), asked.size());
  }

  // The localization file chosen for a RAW file is used again while that
  // file is opened again; another file in between forgets it.
  void TheChosenLocalizationFileHoldsForItsRawFile() {
    // Trace: the first open asks and takes the queued answer (1 question), and reopening the same
    // file asks nothing. After another file, the reopen asks again (2 questions); no answer is
    // left, so it is cancelled and the report differs.
    Program program;
    const QString raw = kGolden + "loc_asked.raw";
    auto& dialogs = *program.sandbox.dialogs;
    dialogs.openAnswers << kGolden + "loc_asked_chosen.loc";
    QVERIFY(program.Open(raw));
    const QByteArray report = program.Shown();
    QVERIFY(program.Open(raw));
    QCOMPARE(dialogs.openQuestions.size(), 1);
    QCOMPARE(program.Shown(), report);
    QVERIFY(program.Open(kExamples + "warszawa_rtk.raw"));
    QVERIFY(program.Open(raw));  // asked again, and cancelled: no localization report
    QCOMPARE(dialogs.openQuestions.size(), 2);
    QVERIFY(program.Shown() != report);
  }

  void OptionsAndTemplateChangeTheNextRun() {
    Program program;
    const QString file = kExamples + "warszawa_rtk.raw";
    QVERIFY(program.Open(file));
    const QByteArray before = program.Shown();

    // The options window is shown modal, and the OK button hides it again.
    QVERIFY(program.Trigger("Opcje1"));
    QVERIFY(program.Options()->isVisible());
    QVERIFY(program.Options()->isModal());
    ClickOption(program, "CheckBoxDate");
    ClickOption(program, "CheckBoxCode");
    ClickOption(program, "ButtonOK");
    QVERIFY(!program.Options()->isVisible());
    QVERIFY(program.Refresh());
    const QByteArray after = program.Shown();
    QVERIFY(after != before);
    // "OK" stored the options where the command line reads them too.
    QCOMPARE(after, program.CommandLine(file));
    // Setting the two options explicitly on the command line gives the same report, so OK stored
    // exactly those two changes.
    QCOMPARE(after, program.CommandLine(file, {"--set", "CheckBoxDate=1", "--set", "CheckBoxCode=0"}));

    // The template editor counts as it is, stored or not.
    program.Options()->findChild<QPlainTextEdit*>(QStringLiteral("MemoReportTemplate"))
        ->setPlainText(QStringLiteral("Nagłówek próbny\n$RAPORT"));
    QVERIFY(program.Refresh());
    QVERIFY(program.Shown().startsWith("Nagłówek próbny\n"));
    // The new report must end with the earlier report's text from that heading on, so the template
    // changed only what comes before it.
    QVERIFY(program.Shown().endsWith(after.mid(after.indexOf("Nazwa projektu"))));
  }

  // Rows cross the two report encodings with the two save destinations: the save dialog, or a file
  // next to the RAW file.
  void SavesTheTextAreaAsItIs_data() {
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<bool>("besideRaw");
    QTest::newRow("Windows-1250, dialog") << false << false;
    QTest::newRow("UTF-8, dialog") << true << false;
    QTest::newRow("Windows-1250, beside the RAW file") << false << true;
    QTest::newRow("UTF-8, beside the RAW file") << true << true;
  }
  void SavesTheTextAreaAsItIs() {
    QFETCH(bool, utf8);
    QFETCH(bool, besideRaw);
    Program program;
    // The copy is named so that a report saved next to it lands on pomiar.txt inside the sandbox.
    const QString raw = Copy(program.sandbox, kExamples + "warszawa_rtk.raw", "pomiar.raw");
    QVERIFY(program.Open(raw));
    // The user's note at the end of the report is saved with it.
    program.Memo()->moveCursor(QTextCursor::End);
    program.Memo()->insertPlainText(QStringLiteral("Uwagi: żółć"));
    if (utf8) ClickOption(program, "RadioButtonTxtUtf8");
    if (besideRaw) ClickOption(program, "RadioButtonTxtSaveDef");
    const QString target = program.sandbox.File(besideRaw ? "pomiar.txt" : "wybrany.txt");
    // The target already holds other text, so the comparison proves the file was replaced as a
    // whole.
    WriteFile(target, "an older report, replaced");
    // The answer is queued in every row; in the beside-the-RAW rows it must stay unused, which the
    // question count checks.
    program.sandbox.dialogs->saveAnswers << target;

    QVERIFY(program.Trigger("ZapiszplikTXT1"));
    const auto& asked = program.sandbox.dialogs->saveQuestions;
    // Saving next to the RAW file asks nothing; saving through the dialog asks once, with the
    // filter, suffix and starting folder checked below.
    QCOMPARE(asked.size(), besideRaw ? 0 : 1);
    if (!besideRaw) {
      QCOMPARE(asked[0].filter,
               QStringLiteral("Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki (*.*)|*.*"));
      QCOMPARE(asked[0].defaultSuffix, QStringLiteral("txt"));
      QCOMPARE(asked[0].folder, QFileInfo(raw).absolutePath());
    }
    QVERIFY(program.sandbox.dialogs->errors.isEmpty());

    const QString encoding = utf8 ? "utf8" : "cp1250";
    const QString cliReport = program.sandbox.File("cli.txt");
    // With -o the report goes to cliReport; the returned text is not needed.
    program.CommandLine(raw, {"-o", cliReport, "--encoding", encoding});
    // The typed note as the chosen encoding writes it, ended by CRLF: the saved file is exactly
    // the command-line report followed by this note.
    const QByteArray note = utf8 ? QByteArray("Uwagi: \xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\r\n")
                                 : QByteArray("Uwagi: \xBF\xF3\xB3\xE6\r\n");
    const QByteArray saved = ReadFile(target);
    QCOMPARE(saved, ReadFile(cliReport) + note);
    // The heading must appear in the chosen encoding with CRLF endings, which shows the whole file
    // was converted and not just the note.
    QVERIFY(saved.contains(utf8 ? "RAPORT Z POMIARÓW GNSS\r\n" : "RAPORT Z POMIAR\xD3W GNSS\r\n"));
  }

  void SavingNeverReplacesTheSourceAndTellsOfFailures() {
    Program program;
    // A RAW file named .txt: saving beside it would replace it.
    const QString raw = Copy(program.sandbox, kExamples + "warszawa_rtk.raw", "pomiar.txt");
    const QByteArray original = ReadFile(raw);
    QVERIFY(program.Open(raw));
    ClickOption(program, "RadioButtonTxtSaveDef");
    QVERIFY(program.Trigger("ZapiszplikTXT1"));
    // The source stays byte for byte as it was, and exactly one error is reported.
    QCOMPARE(ReadFile(raw), original);
    QCOMPARE(program.sandbox.dialogs->errors.size(), 1);

    ClickOption(program, "RadioButtonTxtSaveAs");
    // The folder does not exist, so the write fails and the error must name the file.
    program.sandbox.dialogs->saveAnswers << program.sandbox.File("no-folder/report.txt");
    QVERIFY(program.Trigger("ZapiszplikTXT1"));
    QCOMPARE(program.sandbox.dialogs->errors.size(), 2);
    QVERIFY(program.sandbox.dialogs->errors.back().contains(QStringLiteral("report.txt")));
    // No answer is left in the queue, so the dialog counts as cancelled; the error count stays at
    // 2.
    QVERIFY(program.Trigger("ZapiszplikTXT1"));  // cancelled: nothing written, nothing said
    QCOMPARE(program.sandbox.dialogs->errors.size(), 2);
  }

  // The message column is text the error must contain: the file name, plus the line number when a
  // record is damaged.
  void AFailedRunKeepsTheReportShown_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");  // empty: the file is missing
    QTest::addColumn<QString>("message");
    QTest::newRow("damaged record") << "zly.raw"
                                    << QByteArray("JB,NMJOB1\r\nES,EMGRS80\r\n"
                                                  "PJ,TP20x2,LA0,LN21,N 0,E 7500000\r\n")
                                    << "zly.raw, line 3";
    QTest::newRow("missing file") << "brak.raw" << QByteArray() << "brak.raw";
  }
  // A good report is made first, then the failing file is opened; everything shown before must
  // remain.
  void AFailedRunKeepsTheReportShown() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    Program program;
    const QString good = kExamples + "warszawa_rtk.raw";
    QVERIFY(program.Open(good));
    const QByteArray report = program.Shown();
    const QString caption = program.window->windowTitle();
    // In the missing-file row nothing is written, so the path names no file.
    if (!content.isEmpty()) WriteFile(program.sandbox.File(name), content);

    // The failed run returns false and reports exactly one error.
    QVERIFY(!program.Open(program.sandbox.File(name)));
    QCOMPARE(program.sandbox.dialogs->errors.size(), 1);
    QVERIFY2(program.sandbox.dialogs->errors[0].contains(message),
             qPrintable(program.sandbox.dialogs->errors[0]));
    // The report, its visibility, the title, the current file and the menu all stay as they were
    // before the failed run.
    QCOMPARE(program.Shown(), report);
    QVERIFY(program.Memo()->isVisibleTo(program.window.get()));
    QCOMPARE(program.window->windowTitle(), caption);
    QCOMPARE(program.window->CurrentRawFile(), good);
    QVERIFY(program.window->menuBar()->isEnabled());
    // The program goes on with the report it shows.
    QVERIFY(program.Refresh());
    QCOMPARE(program.Shown(), report);
  }

  // The same item attaches a file or detaches it, depending on whether a file is attached; its
  // caption shows which.
  void AttachesAndDetachesTheCoordinateFile() {
    Program program;
    const QString catalogue = kExamples + "warszawa_catalogue.txt";
    // No answer is queued, so the question is cancelled: nothing is attached and the caption stays
    // the same.
    QVERIFY(program.Trigger("Doczplikwsprzdnych1"));  // cancelled
    QCOMPARE(program.Item("Doczplikwsprzdnych1")->text(),
             QStringLiteral("Dołącz plik współrzędnych..."));
    program.sandbox.dialogs->openAnswers << catalogue;
    QVERIFY(program.Trigger("Doczplikwsprzdnych1"));
    // The attach question uses an empty filter.
    QCOMPARE(program.sandbox.dialogs->openQuestions.back().filter, QString());
    QCOMPARE(program.Item("Doczplikwsprzdnych1")->text(),
             QStringLiteral("Odłącz plik współrzędnych (warszawa_catalogue.txt)"));
    QCOMPARE(program.window->AttachedCoordFile(), catalogue);
    // Triggered while a file is attached, the item detaches it without a question; the queue would
    // have no answer to give anyway.
    QVERIFY(program.Trigger("Doczplikwsprzdnych1"));
    QCOMPARE(program.sandbox.dialogs->openQuestions.size(), 2);  // detaching asks nothing
    QCOMPARE(program.Item("Doczplikwsprzdnych1")->text(),
             QStringLiteral("Dołącz plik współrzędnych..."));
    QVERIFY(program.window->AttachedCoordFile().isEmpty());
  }

  // The first open question starts with no folder. Once a file is chosen, its folder is stored in
  // the settings and the next question starts there.
  void TheOpenDialogRemembersTheFolder() {
    Program program;
    // A subfolder is made so that the stored folder differs from the sandbox root.
    QDir(program.sandbox.File(QString())).mkdir(QStringLiteral("pomiary"));
    const QString raw =
        Copy(program.sandbox, kExamples + "warszawa_rtk.raw", "pomiary/warszawa.raw");
    program.sandbox.dialogs->openAnswers << raw;
    // Choosing a file in the open dialog starts a run, so Finish must wait for it.
    QVERIFY(program.Trigger("OtwrzplikRAW1"));
    QVERIFY(program.Finish());
    const auto& asked = program.sandbox.dialogs->openQuestions;
    QCOMPARE(asked[0].folder, QString());
    QVERIFY(asked[0].filter.startsWith(QStringLiteral("Pliki RAW (*.raw;*.rw5)|*.raw;*.rw5")));
    // Compared in native separators, because that is the form the settings file must hold.
    const QString folder = QDir::toNativeSeparators(QFileInfo(raw).absolutePath());
    SettingsStore store(program.sandbox.SettingsFile());
    QCOMPARE(QString::fromStdString(store.ReadSetting("setup", "InitialDir", "")), folder);
    // No answer is left, so this question is cancelled and starts no run.
    QVERIFY(program.Trigger("OtwrzplikRAW1"));  // cancelled
    QCOMPARE(asked[1].folder, folder);
    QVERIFY(!program.window->IsRunning());
  }

  // Refresh reports the lines read at the last open and does not read the file from disk again.
  // Once the file is deleted, refresh starts no run.
  void RefreshReportsTheLinesReadBefore() {
    Program program;
    const QString raw = Copy(program.sandbox, kExamples + "warszawa_rtk.raw", "pomiar.raw");
    QVERIFY(program.Open(raw));
    const QByteArray report = program.Shown();
    // The file on disk changes, but the refreshed report must match the earlier one.
    WriteFile(raw, "JB,NMINNY\r\n");  // changed on disk: not read again
    QVERIFY(program.Refresh());
    QCOMPARE(program.Shown(), report);
    QFile::remove(raw);
    QVERIFY(program.Trigger("WczytajponownieplikRAW1"));
    QVERIFY(!program.window->IsRunning());  // a file gone since: nothing to do
  }

  // Only a single argument naming an existing file starts a run: two arguments, a missing file and
  // a folder start none.
  void StartsWithTheFileOfTheOnlyArgument_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("opens");
    const QString raw = kExamples + "warszawa_rtk.raw";
    QTest::newRow("one existing file") << QStringList{raw} << true;
    QTest::newRow("two arguments") << QStringList{raw, raw} << false;
    QTest::newRow("no such file") << QStringList{kExamples + "brak.raw"} << false;
    QTest::newRow("a folder") << QStringList{kExamples} << false;
  }
  void StartsWithTheFileOfTheOnlyArgument() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, opens);
    Program program(arguments);
    QCOMPARE(program.window->IsRunning(), opens);
    if (opens) {
      QVERIFY(program.Finish());
      // The window stores the argument's absolute path.
      QCOMPARE(program.window->CurrentRawFile(), QFileInfo(arguments[0]).absoluteFilePath());
    }
  }

  // The drag-enter must be accepted, or a real drop would never reach the window. Both events go
  // to the viewport, where a drag over the text arrives.
  void ADroppedFileOpens() {
    Program program;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(kGolden + "csv_points.csv")});
    QWidget* text = program.Memo()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(text, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(text, &drop);
    QVERIFY(program.Finish());
    QCOMPARE(program.window->CurrentRawFile(), kGolden + "csv_points.csv");
  }

  // While a run goes on, the busy bar shows, the menu is disabled and the text is read-only; all
  // of them return to normal when it ends.
  void StaysUsableButBusyWhileARunGoesOn() {
    Program program;
    // No waiting here, so the checks below see the window while the run is still going.
    QVERIFY(program.window->OpenRawFile(kExamples + "warszawa_rtk.raw"));
    auto* busy = program.window->findChild<QProgressBar*>(QStringLiteral("ProgressBarBusy"));
    QVERIFY(busy->isVisibleTo(program.window.get()));
    QVERIFY(!program.window->menuBar()->isEnabled());
    QVERIFY(program.Memo()->isReadOnly());
    // A second open is refused while a run is going, and the current file stays the first one.
    QVERIFY(!program.window->OpenRawFile(kGolden + "csv_points.csv"));  // one run at a time
    QVERIFY(program.Finish());
    QVERIFY(!busy->isVisibleTo(program.window.get()));
    QVERIFY(program.window->menuBar()->isEnabled());
    QVERIFY(!program.Memo()->isReadOnly());
    QCOMPARE(program.window->CurrentRawFile(), kExamples + "warszawa_rtk.raw");
  }

  // The first window lives in its own block, so it is closed and destroyed before the settings are
  // read and a second window starts.
  void RemembersItsPlace() {
    Sandbox sandbox;
    const QRect place(40, 50, 640, 480);
    {
      GpsRawOpFrm window(sandbox.Context());
      window.StartUp({});
      window.show();
      window.setGeometry(place);
      QCOMPARE(window.geometry(), place);
      // close() returns true when the close was accepted; the place is stored when the window
      // closes.
      QVERIFY(window.close());
    }
    SettingsStore store(sandbox.SettingsFile());
    // The stored size is kept under the window's class name, and the second window restores the
    // whole rectangle from it.
    QCOMPARE(store.ReadSetting("GpsRawOpFrm", "Width", ""), "640");
    GpsRawOpFrm again(sandbox.Context());
    again.StartUp({});
    QCOMPARE(again.geometry(), place);
  }

  // Trace: select all and copy puts the whole report on the clipboard; delete empties the text;
  // paste brings it back; cut empties it again and leaves the report on the clipboard.
  void EditCommandsActOnTheText() {
    Program program;
    QVERIFY(program.Open(kGolden + "job_gnss.raw"));
    const QString report = program.Memo()->toPlainText();
    QVERIFY(program.Trigger("Zaznaczwszystko1"));
    QVERIFY(program.Trigger("Kopiuj1"));
    QCOMPARE(QApplication::clipboard()->text(), report);
    QVERIFY(program.Trigger("Usu1"));
    QVERIFY(program.Memo()->toPlainText().isEmpty());
    QVERIFY(program.Trigger("Wklej1"));
    QCOMPARE(program.Memo()->toPlainText(), report);
    QVERIFY(program.Trigger("Zaznaczwszystko1"));
    QVERIFY(program.Trigger("Wytnij1"));
    QVERIFY(program.Memo()->toPlainText().isEmpty());
    QCOMPARE(QApplication::clipboard()->text(), report);
  }

  // Without the coordinate-system catalogue the CSV converter says so, on
  // the worker thread, once per point; the user hears it once, after the run.
  void NoticesOfARunAreShownOnceAfterIt() {
    Sandbox sandbox;
    GpsRawOpFrm window(sandbox.Context(sandbox.Path()));  // a program folder without proj.txt
    window.StartUp({});
    QSignalSpy finished(&window, &GpsRawOpFrm::reportFinished);
    QVERIFY(window.OpenRawFile(kGolden + "csv_points.csv"));
    // The run has begun but no notice is shown yet; the converter's messages are held until the
    // run ends.
    QVERIFY(sandbox.dialogs->infos.isEmpty());
    QVERIFY(finished.wait(120000));
    QCOMPARE(finished.takeFirst().at(0).toBool(), true);
    // Exactly one notice arrives, even though the converter reports the missing definitions once
    // per point.
    QCOMPARE(sandbox.dialogs->infos,
             QStringList{QStringLiteral("Nie znaleziono definicji układów współrzędnych. "
                                        "Prawdopodobnie aplikacja nie została prawidłowo "
                                        "zainstalowana.")});
  }

  // The test accepts either an info or an error, provided exactly one message appears and it names
  // the service.
  void TheCloudCommandAnswers() {
    Program program;
    QVERIFY(program.Open(kExamples + "warszawa_rtk.raw"));
    QVERIFY(program.Trigger("MenuItemSendRawToCloud"));
    // The exchange runs on a worker; its answer comes back through the event
    // loop, as an error here: the sandbox's settings name no service.
    const auto& dialogs = *program.sandbox.dialogs;
    // QTRY_COMPARE keeps the event loop running until the count reaches 1, or fails after 60
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.infos.size() + dialogs.errors.size(), 1, 60000);
    const QString shown = dialogs.errors.isEmpty() ? dialogs.infos[0] : dialogs.errors[0];
    QVERIFY2(shown.contains(QStringLiteral("Cloud")), qPrintable(shown));
  }
};

PELMORANT_APP_TEST(GpsRawOpFrmTest);

}  // namespace pelmorant::app

#include "main_window_test.moc"
