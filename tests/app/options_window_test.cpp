// The options window over the options model: the first start, the
// dependent controls, "OK" and "Anuluj", and the numbered templates.
#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>

#include "app/app_test.h"
#include "app/options_window.h"
#include "app/val_edit.h"
#include "lang/lang.h"
#include "settings/settings_store.h"
#include "settings/templates.h"

namespace pelmorant::app {

using test::Sandbox;
using test::WriteFile;

namespace {

// Converts a StringList of std::string into a QStringList so that template lines can be compared
// with QCOMPARE.
QStringList Lines(const StringList& lines) {
  QStringList out;
  for (const std::string& line : lines) out << QString::fromStdString(line);
  return out;
}

// Lists the keys of the templates stored in the settings file, in the order ListTemplates returns
// them.
QStringList StoredTemplateKeys(const std::filesystem::path& settings) {
  QStringList keys;
  for (const StoredTemplate& t : ListTemplates(TIniFile32(settings))) keys << QString::fromStdString(t.key);
  return keys;
}

// Opens a new store on each call, so it reads what is on disk now; "(none)" means the key is
// absent.
std::string Stored(const std::filesystem::path& settings, std::string_view section,
                   std::string_view key) {
  SettingsStore store(settings);
  return store.ReadSetting(section, key, "(none)");
}

// When the button is missing, QVERIFY2 records the failure and returns from this helper only, so
// no click happens.
void Click(QWidget& window, const QString& name) {
  auto* button = window.findChild<QAbstractButton*>(name);
  QVERIFY2(button != nullptr, qPrintable(name));
  button->click();
}

// Sends a focus-out as if the user had tabbed away, so the field's handling on leaving runs; that
// turns the typed 0.1 into 0,1 below.
void Leave(QWidget* field) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(field, &out);
}

}  // namespace

class PelmorantSetupFrmTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives the language, the contents of an older settings file, the template keys
  // expected on disk, and the editor's line count and first line.
  void FirstStart_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("settings");  // empty: no settings file
    QTest::addColumn<QStringList>("keys");     // templates stored
    QTest::addColumn<int>("editorLines");
    QTest::addColumn<QString>("editorFirst");
    // In Polish with no settings file, three templates are stored and the editor shows the
    // nine-line first one.
    QTest::newRow("Polish, no settings file")
        << "Polski" << QByteArray() << QStringList{"1", "2", "3"} << 9 << "Data: $DATAR";
    // In another language no template is stored, and the editor holds only $RAPORT.
    QTest::newRow("another language") << "English" << QByteArray() << QStringList{} << 1
                                      << "$RAPORT";
    // The older template section is stored as template 1, and the defaults follow it, making keys
    // 1 to 4.
    QTest::newRow("template of an older version")
        << "Polski"
        << QByteArray("[TCheckBox]\r\nCheckBoxDate=1\r\n[MemoReportTemplate]\r\n"
                      "0=\" Stary nagłówek \"\r\n1=\"$RAPORT\"\r\n")
        << QStringList{"1", "2", "3", "4"} << 2 << " Stary nagłówek ";
  }
  void FirstStart() {
    QFETCH(QString, language);
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, keys);
    QFETCH(int, editorLines);
    QFETCH(QString, editorFirst);
    Sandbox sandbox;
    // The language named in Languages.ini is applied by InitLanguage before the window reads its
    // options.
    WriteFile(sandbox.File(QStringLiteral("Languages.ini")),
              "[Language]\r\nName=" + language.toUtf8() + "\r\n");
    InitLanguage(sandbox.Path());
    if (!settings.isEmpty()) WriteFile(sandbox.File(QStringLiteral("settings.ini")), settings);

    ReportOptions options;
    PelmorantSetupFrm window(options, sandbox.SettingsFile(), sandbox.dialogs);
    window.LoadOptions();
    // The language is restored before any check, because a failed QCOMPARE returns at once and
    // would otherwise leave the next test in this language.
    InitLanguage(PELMORANT_PROGRAM_DIR);  // Polish again for the next test

    // After a first start, template 1 is selected in the spin box, in the model and in the stored
    // settings.
    QVERIFY(window.FirstStart());
    QCOMPARE(window.findChild<QSpinBox*>(QStringLiteral("EditReportTemplate"))->value(), 1);
    QCOMPARE(options.EditReportTemplate, 1);
    QCOMPARE(Stored(sandbox.SettingsFile(), "TSpinEdit", "EditReportTemplate"), "1");
    QCOMPARE(StoredTemplateKeys(sandbox.SettingsFile()), keys);
    const StringList shown = window.TemplateLines();
    QCOMPARE(static_cast<int>(shown.size()), editorLines);
    QCOMPARE(QString::fromStdString(shown.front()), editorFirst);
    QCOMPARE(QString::fromStdString(shown.back()), QStringLiteral("$RAPORT"));
    // With four keys, template 2 holds the default that first-start template 1 holds when there is
    // no older template.
    if (keys.size() == 4)  // the defaults follow the older template
      QCOMPARE(Lines(LoadTemplate(sandbox.SettingsFile(), 2)), Lines(DefaultTemplateA()));
    // The date option is on only when the older settings file set it.
    QCOMPARE(options.CheckBoxDate, !settings.isEmpty());

    // The next start is no first start: nothing is written again.
    ReportOptions again;
    PelmorantSetupFrm second(again, sandbox.SettingsFile(), sandbox.dialogs);
    second.LoadOptions();
    QVERIFY(!second.FirstStart());
    QCOMPARE(StoredTemplateKeys(sandbox.SettingsFile()), keys);
  }

  void DependentControls_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QStringList>("unchecked");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("disabled");
    // These four controls are enabled only while averaging is on.
    const QStringList averaging = {"LabelSearchRadius", "ValEditACRadius", "CheckBoxAvCoordUseH",
                                   "CheckBoxAvCoordUseRMS"};
    QTest::newRow("defaults") << QStringList{} << QStringList{"RadioButtonCoCarD", "RadioButtonRMS",
                                                              "RadioButtonTxtSaveAs"}
                              << QStringList{"RadioButtonCoCar", "RadioButtonMp",
                                             "RadioButtonTxtSaveDef"}
                              << QStringList{"CheckBoxDTnowgs", "CheckBoxBPinu", "EditCtrlPtSuffix"}
                              << averaging;
    QTest::newRow("transformation off") << QStringList{"CheckBoxDT"} << QStringList{}
                                        << QStringList{"CheckBoxDT"} << QStringList{}
                                        << QStringList{"CheckBoxDTnowgs"};
    QTest::newRow("base stations off: increments give way")
        << QStringList{"CheckBoxBP"} << QStringList{"RadioButtonCoCar"}
        << QStringList{"RadioButtonCoCarD", "CheckBoxBP"} << QStringList{}
        << QStringList{"CheckBoxBPinu", "RadioButtonCoCarD"};
    QTest::newRow("averaging on") << QStringList{"CheckBoxAvCoord"} << QStringList{"CheckBoxAvCoord"}
                                  << QStringList{} << averaging << QStringList{};
    QTest::newRow("control list off") << QStringList{"CheckBoxCtrlPtsCoord"} << QStringList{}
                                      << QStringList{} << QStringList{}
                                      << QStringList{"LabelCtrlPtSuffix", "EditCtrlPtSuffix"};
    QTest::newRow("cartesian forms exclude each other")
        << QStringList{"RadioButtonCoCar"} << QStringList{"RadioButtonCoCar"}
        << QStringList{"RadioButtonCoCarD"} << QStringList{"RadioButtonCoCarD"} << QStringList{};
    QTest::newRow("both cartesian forms off") << QStringList{"RadioButtonCoCarD"} << QStringList{}
                                              << QStringList{"RadioButtonCoCar", "RadioButtonCoCarD"}
                                              << QStringList{} << QStringList{};
    QTest::newRow("error columns are a pair")
        << QStringList{"RadioButtonMp"} << QStringList{"RadioButtonMp"}
        << QStringList{"RadioButtonRMS"} << QStringList{} << QStringList{};
    QTest::newRow("saving beside the RAW file")
        << QStringList{"RadioButtonTxtSaveDef"} << QStringList{"RadioButtonTxtSaveDef"}
        << QStringList{"RadioButtonTxtSaveAs"} << QStringList{} << QStringList{};
    QTest::newRow("saving with the dialog again")
        << QStringList{"RadioButtonTxtSaveDef", "RadioButtonTxtSaveAs"}
        << QStringList{"RadioButtonTxtSaveAs"} << QStringList{"RadioButtonTxtSaveDef"}
        << QStringList{} << QStringList{};
  }
  // Each row clicks its buttons in order, then checks each control's check state against the model
  // and each control's enabled state.
  void DependentControls() {
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, checked);
    QFETCH(QStringList, unchecked);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, disabled);
    Sandbox sandbox;
    ReportOptions options;
    PelmorantSetupFrm window(options, sandbox.SettingsFile(), sandbox.dialogs);
    window.LoadOptions();
    for (const QString& name : clicks) Click(window, name);
    for (const auto& [names, on] : {std::pair{checked, true}, std::pair{unchecked, false}}) {
      for (const QString& name : names) {
        QCOMPARE(window.findChild<QAbstractButton*>(name)->isChecked(), on);
        // The window shows the model the runs read.
        const std::string inModel =
            name == QLatin1String("RadioButtonTxtSaveAs")
                ? (options.RadioButtonTxtSaveAs ? "1" : "0")
                : OptionValueText(options, *FindOption(name.toStdString()));
        QCOMPARE(inModel, on ? "1" : "0");
      }
    }
    // The enabled and disabled lists are checked the same way, with the failing control's name in
    // the message.
    for (const auto& [names, on] : {std::pair{enabled, true}, std::pair{disabled, false}})
      for (const QString& name : names)
        QVERIFY2(window.findChild<QWidget*>(name)->isEnabled() == on, qPrintable(name));
  }

  // A click changes the model at once. Cancel takes back the model, the controls and the template
  // and writes nothing; OK writes each value into its section.
  void OkStoresAndCancelTakesBack() {
    Sandbox sandbox;
    ReportOptions options;
    PelmorantSetupFrm window(options, sandbox.SettingsFile(), sandbox.dialogs);
    window.LoadOptions();
    auto* memo = window.findChild<QPlainTextEdit*>(QStringLiteral("MemoReportTemplate"));

    Click(window, QStringLiteral("CheckBoxDate"));
    memo->setPlainText(QStringLiteral("not stored"));
    // The model already holds the click, before OK or Cancel.
    QVERIFY(options.CheckBoxDate);  // in effect for the next run at once
    Click(window, QStringLiteral("ButtonCancel"));
    QVERIFY(!options.CheckBoxDate);
    QVERIFY(!window.findChild<QAbstractButton*>(QStringLiteral("CheckBoxDate"))->isChecked());
    QCOMPARE(Lines(window.TemplateLines()), Lines(DefaultTemplateA()));
    // Cancel wrote nothing: the key is still absent from the settings file.
    QCOMPARE(Stored(sandbox.SettingsFile(), "TCheckBox", "CheckBoxDate"), "(none)");

    Click(window, QStringLiteral("CheckBoxDate"));
    // Averaging must be on for the radius field to be enabled and to take input.
    Click(window, QStringLiteral("CheckBoxAvCoord"));  // the radius is its parameter
    window.findChild<QSpinBox*>(QStringLiteral("SpinEditPrecXY"))->setValue(2);
    auto* radius = window.findChild<TValEdit*>(QStringLiteral("ValEditACRadius"));
    radius->clear();
    // The typed 0.1 becomes 0,1 once the field is left, both in the field and in the model.
    QTest::keyClicks(radius, QStringLiteral("0.1"));
    Leave(radius);
    QCOMPARE(radius->text(), QStringLiteral("0,1"));
    QCOMPARE(options.ValEditACRadius, "0,1");
    Click(window, QStringLiteral("RadioButtonTxtUtf8"));
    Click(window, QStringLiteral("ButtonOK"));
    QCOMPARE(Stored(sandbox.SettingsFile(), "TCheckBox", "CheckBoxDate"), "1");
    QCOMPARE(Stored(sandbox.SettingsFile(), "TSpinEdit", "SpinEditPrecXY"), "2");
    QCOMPARE(Stored(sandbox.SettingsFile(), "TEdit", "ValEditACRadius"), "0,1");

    // A second window reads what OK wrote, including the UTF-8 encoding chosen before OK.
    ReportOptions reloaded;
    PelmorantSetupFrm next(reloaded, sandbox.SettingsFile(), sandbox.dialogs);
    next.LoadOptions();
    QVERIFY(reloaded.CheckBoxDate);
    QCOMPARE(reloaded.SpinEditPrecXY, 2);
    QCOMPARE(next.findChild<TValEdit*>(QStringLiteral("ValEditACRadius"))->text(),
             QStringLiteral("0,1"));
    QCOMPARE(next.ReportFileEncoding(), TextEncoding::kUtf8);
    QVERIFY(sandbox.dialogs->errors.isEmpty());
  }

  // Templates are stored by number: an unused number shows only $RAPORT, and a saved text comes
  // back when its number is chosen again.
  void TemplatesByNumber() {
    Sandbox sandbox;
    ReportOptions options;
    PelmorantSetupFrm window(options, sandbox.SettingsFile(), sandbox.dialogs);
    window.LoadOptions();
    auto* number = window.findChild<QSpinBox*>(QStringLiteral("EditReportTemplate"));
    auto* memo = window.findChild<QPlainTextEdit*>(QStringLiteral("MemoReportTemplate"));

    number->setValue(5);
    QCOMPARE(options.EditReportTemplate, 5);
    QCOMPARE(memo->toPlainText(), QStringLiteral("$RAPORT"));  // nothing stored under 5
    // The typed "#10" is stored, and it comes back split into two lines.
    memo->setPlainText(QStringLiteral("Nagłówek#10$RAPORT"));
    Click(window, QStringLiteral("ButtonSaveTemplate"));
    number->setValue(1);
    QCOMPARE(Lines(window.TemplateLines()), Lines(DefaultTemplateA()));
    number->setValue(5);
    // "#10" typed by the user comes back as a line break.
    QCOMPARE(Lines(window.TemplateLines()), (QStringList{"Nagłówek", "$RAPORT"}));

    memo->clear();
    // An empty editor saves nothing, so template 5 keeps its earlier two lines after switching
    // away and back.
    QVERIFY(!window.SaveTemplate());  // an empty editor stores nothing
    number->setValue(4);
    number->setValue(5);
    QCOMPARE(Lines(window.TemplateLines()), (QStringList{"Nagłówek", "$RAPORT"}));
  }

  // A plain file takes the place of the settings folder, so no write can succeed.
  void WriteFailuresAreShownAndTheWindowStays() {
    Sandbox sandbox;
    WriteFile(sandbox.File(QStringLiteral("not-a-folder")), "x");
    ReportOptions options;
    PelmorantSetupFrm window(options, sandbox.Path(QStringLiteral("not-a-folder/settings.ini")),
                             sandbox.dialogs);
    window.LoadOptions();  // the first start cannot store; it goes on in memory
    QCOMPARE(Lines(window.TemplateLines()), Lines(DefaultTemplateA()));
    QVERIFY(sandbox.dialogs->errors.isEmpty());
    window.show();
    // The failed OK shows one error and leaves the window open; a failed template save adds a
    // second error, which names the settings file.
    Click(window, QStringLiteral("ButtonOK"));
    QCOMPARE(sandbox.dialogs->errors.size(), 1);
    QVERIFY(window.isVisible());
    QVERIFY(!window.SaveTemplate());
    QCOMPARE(sandbox.dialogs->errors.size(), 2);
    QVERIFY(sandbox.dialogs->errors.back().contains(QStringLiteral("settings.ini")));
  }
};

PELMORANT_APP_TEST(PelmorantSetupFrmTest);

}  // namespace pelmorant::app

#include "options_window_test.moc"
