// Window texts from a language file: paths of objectNames without letter
// case, the handheld's property names, values split into lists, a broken
// number, and the English file the program ships.
#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include "app/app_test.h"
#include "app/main_window.h"
#include "app/options_window.h"
#include "app/translate.h"
#include "app/val_edit.h"
#include "lang/lang.h"

namespace pelmorant::app {

using test::Sandbox;
using test::WriteFile;

namespace {

// A program folder whose Languages.ini chooses `language`, with `lng` as
// that language's file.
void WriteLanguage(const Sandbox& program, const QString& language, const QByteArray& lng) {
  // Languages.ini names the chosen language in its [Language] section, with CR LF line ends. The
  // language's own file sits beside it as <language>.lng in the same folder.
  WriteFile(program.File(QStringLiteral("Languages.ini")),
            "[Language]\r\nName=" + language.toUtf8() + "\r\n");
  WriteFile(program.File(language + QStringLiteral(".lng")), lng);
}

// Returns true when ancestor is the object itself or any object on its parent chain. The walk ends
// at the top object, whose parent is null.
bool Within(const QObject* object, const QObject* ancestor) {
  for (; object != nullptr; object = object->parent())
    if (object == ancestor) return true;
  return false;
}

// An empty name stands for the window itself, which is how data rows reach the window's own
// properties such as windowTitle. Otherwise it returns the first descendant with that objectName,
// or null.
QObject* Find(QObject* window, const QString& name) {
  return name.isEmpty() ? window : window->findChild<QObject*>(name);
}

}  // namespace

// Builds one main window with a test language file before any slot runs. It then checks how the
// translation lands in that window and in its options window.
class TranslateTest : public QObject {
  Q_OBJECT

  Sandbox program_;
  // Lives for the whole class so every data row reads the same translated window. It is reset in
  // cleanupTestCase before the language file is cleared.
  std::unique_ptr<GpsRawOpFrm> window_;

 private slots:
  // The file mixes lines that must apply, lines naming unknown objects or properties, and an empty
  // value. One translation pass therefore serves every row of ReplacesTheTextsNamedByPath.
  void initTestCase() {
    WriteLanguage(program_, QStringLiteral("Testowy"),
                  "[Translations]\r\n"
                  "gpsrawopfrm.ZAPISZPLIKTXT1.caption=Save TXT file\r\n"
                  "GpsRawOpFrm.Plik1.Caption=File\r\n"
                  "GpsRawOpFrm.NoSuchItem.Caption=Nothing\r\n"
                  "GpsRawOpFrm.Zamknij1.Caption=Quit\r\n"
                  "GpsRawOpFrm.Zamknij1.NoSuchProperty=Nothing\r\n"
                  "GpsRawOpFrm.Opcje1.Caption=\r\n"
                  "GpsRawOpFrm.OpenDialog1.Title=Open a RAW file\r\n"
                  "PelmorantSetupFrm.Caption=Options\r\n"
                  "PelmorantSetupFrm.GroupBoxRMS.Caption=Errors\r\n"
                  "PelmorantSetupFrm.CheckBoxReduceELH.Hint=First line#13Second line\r\n"
                  "PelmorantSetupFrm.ValEditACRadius.Precision=3\r\n"
                  "PelmorantSetupFrm.ButtonCancel.Caption=Cancel\r\n"
                  "[Messages]\r\n"
                  "msgSaveTxtRep=Save TXT report\r\n");
    // The window takes the sandbox folder as its program folder, so it finds Languages.ini there.
    // The rows below expect texts from the file after StartUp, so StartUp is what applies it.
    window_ = std::make_unique<GpsRawOpFrm>(program_.Context(program_.Path()));
    window_->StartUp({});
  }

  // Clears the process-wide language file so that test classes run later see the built-in Polish
  // messages again.
  void cleanupTestCase() {
    window_.reset();
    SetLanguageFile({});
  }

  // Each row gives the window to search, an objectName (empty for the window itself), the Qt
  // property and its value after translation.
  void ReplacesTheTextsNamedByPath_data() {
    QTest::addColumn<bool>("optionsWindow");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("expected");
    // The file writes this path in different letter case and the property as "caption", yet the
    // action's text changes. Path components and property names therefore match regardless of
    // case.
    QTest::newRow("letter case of a path") << false << "ZapiszplikTXT1" << QByteArray("text")
                                           << QVariant("Save TXT file");
    QTest::newRow("menu title") << false << "Plik1" << QByteArray("title") << QVariant("File");
    // The NoSuchItem line before this one names no object, yet translation goes on and still
    // applies this Caption line.
    QTest::newRow("after an unknown component") << false << "Zamknij1" << QByteArray("text")
                                                << QVariant("Quit");
    // Opcje1.Caption= has an empty value, so the action keeps its built-in text, Opcje.
    QTest::newRow("empty value skipped") << false << "Opcje1" << QByteArray("text")
                                         << QVariant("Opcje");
    // The file's Title of OpenDialog1 lands on the Qt property title.
    QTest::newRow("file dialog title") << false << "OpenDialog1" << QByteArray("title")
                                       << QVariant("Open a RAW file");
    // PelmorantSetupFrm.Caption has no child component, so it sets windowTitle of the options
    // window itself.
    QTest::newRow("window caption") << true << "" << QByteArray("windowTitle")
                                    << QVariant("Options");
    QTest::newRow("group box caption") << true << "GroupBoxRMS" << QByteArray("title")
                                       << QVariant("Errors");
    // #13 inside a value becomes a line break, and Hint maps to toolTip.
    QTest::newRow("hint with a line break") << true << "CheckBoxReduceELH"
                                            << QByteArray("toolTip")
                                            << QVariant("First line\nSecond line");
    // Precision is a whole-number property: the text 3 arrives as the int 3, not as a string.
    QTest::newRow("whole number") << true << "ValEditACRadius" << QByteArray("precision")
                                  << QVariant(3);
    QTest::newRow("button caption") << true << "ButtonCancel" << QByteArray("text")
                                    << QVariant("Cancel");
    // CheckBoxEQ has no line in the file, so it keeps its built-in Polish caption.
    QTest::newRow("not in the file") << true << "CheckBoxEQ" << QByteArray("text")
                                     << QVariant("Informacje o odbiorniku");
  }
  void ReplacesTheTextsNamedByPath() {
    QFETCH(bool, optionsWindow);
    QFETCH(QString, object);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, expected);
    // The options window is reached through the main window. Both branches are cast to QObject* so
    // the conditional has one type.
    QObject* window = optionsWindow ? static_cast<QObject*>(window_->OptionsWindow())
                                    : static_cast<QObject*>(window_.get());
    QObject* target = Find(window, object);
    // Checked first so that a renamed object fails here instead of crashing on a null target.
    QVERIFY(target != nullptr);
    QCOMPARE(target->property(property.constData()), expected);
  }

  void MessagesComeFromTheSameFile() {
    // msgSaveTxtRep is under [Messages], so it comes from the file. msgAttachCP is absent, so QMsg
    // returns the Polish default it was given.
    QCOMPARE(QMsg("msgSaveTxtRep", "Zapisz raport TXT"), QStringLiteral("Save TXT report"));
    QCOMPARE(QMsg("msgAttachCP", "Dołącz plik współrzędnych..."),
             QStringLiteral("Dołącz plik współrzędnych..."));
    // 12 is the number of lines under [Translations] in initTestCase's file. That count includes
    // the unknown object, the unknown property and the empty value, so every key read is kept
    // whether or not it applied. The [Messages] entry is not counted.
    QCOMPARE(window_->Language().Properties.size(), 12);
  }

  // Each row gives the separator, the Lines value written to the file, and the memo text expected
  // afterwards.
  void ListValuesAreSplitAtTheSeparator_data() {
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("lines");
    QTest::newRow("items trimmed") << ";" << "a; b ;c" << "a\nb\nc";
    QTest::newRow("empty last piece dropped") << ";" << "a;b;" << "a\nb";
    QTest::newRow("no separator") << ";" << "one line" << "one line";
    // With one item the piece after the separator is taken, and for x; that piece is empty, so the
    // memo ends up empty.
    QTest::newRow("one item: the piece after the separator") << ";" << "x;" << "";
    // A separator of a single space is treated as a comma.
    QTest::newRow("blank separator means comma") << " " << "a,b" << "a\nb";
  }
  // Each row builds its own file, form and TLanguage, so a separator set for one row never reaches
  // another.
  void ListValuesAreSplitAtTheSeparator() {
    QFETCH(QString, separator);
    QFETCH(QString, value);
    QFETCH(QString, lines);
    Sandbox sandbox;
    WriteFile(sandbox.File(QStringLiteral("x.lng")),
              "[Translations]\r\nForm.Memo.Lines=" + value.toUtf8() + "\r\n");
    QWidget form;
    form.setObjectName(QStringLiteral("Form"));
    // The memo starts as "before", so a memo left untouched fails every row, including the one
    // expecting empty text.
    auto* memo = new QPlainTextEdit(QStringLiteral("before"), &form);
    memo->setObjectName(QStringLiteral("Memo"));
    TLanguage language;
    language.LanguageFile = sandbox.Path(QStringLiteral("x.lng"));
    // The separator is set before Translate reads the Lines value.
    language.SetSeparator(separator);
    language.Translate({&form});
    QCOMPARE(memo->toPlainText(), lines);
  }

  void AWholeNumberThatIsNoneEndsTheTranslation() {
    Sandbox sandbox;
    // Lines apply in file order. The label's caption is set first, then Precision=two cannot be
    // read as a whole number and throws. The Hint after it is never reached.
    WriteFile(sandbox.File(QStringLiteral("x.lng")),
              "[Translations]\r\n"
              "Form.Label.Caption=first\r\n"
              "Form.Field.Precision=two\r\n"
              "Form.Label.Hint=never\r\n");
    QWidget form;
    form.setObjectName(QStringLiteral("Form"));
    auto* label = new QLabel(&form);
    label->setObjectName(QStringLiteral("Label"));
    auto* field = new TValEdit(&form);
    field->setObjectName(QStringLiteral("Field"));
    TLanguage language;
    language.LanguageFile = sandbox.Path(QStringLiteral("x.lng"));
    // The exception leaves Translate, and the checks below show what was applied before it.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, language.Translate({&form}));
    QCOMPARE(label->text(), QStringLiteral("first"));
    // An empty tool tip shows that translation stopped at the bad number rather than skipping that
    // line.
    QCOMPARE(label->toolTip(), QString());
  }

  // Every text a person reads in the two windows has its entry in the
  // English file, under the property name a translator uses.
  void TheEnglishFileTranslatesEveryWindowText() {
    // A fresh sandbox and window, apart from window_, so that the shipped English file is read
    // without the test file.
    Sandbox program;
    WriteLanguage(program, QStringLiteral("English"),
                  test::ReadFile(QStringLiteral(PELMORANT_SOURCE_DIR "/data/English.lng")));
    // The window is built but not started, so the properties collected below still hold the
    // built-in Polish texts.
    GpsRawOpFrm window(program.Context(program.Path()));
    QStringList missing;
    QStringList untranslated;
    // One readable text: its object, its Qt property, its Polish value before translation, and the
    // key Window.Object.Property the English file must contain.
    struct Text {
      QObject* object;
      QByteArray property;
      QString polish;
      QString key;
    };
    QList<Text> texts;
    for (QObject* root : {static_cast<QObject*>(&window),
                          static_cast<QObject*>(window.OptionsWindow())}) {
      QList<QObject*> objects = root->findChildren<QObject*>();
      if (root != &window) objects.prepend(root);  // the main window's caption is the title
      for (QObject* object : objects) {
        // Objects of the options window are descendants of the main window too. Skipping them in
        // the first pass keeps them from getting main-window keys.
        if (root == &window && Within(object, window.OptionsWindow())) continue;
        const QString name = object->objectName();
        // Unnamed objects cannot be reached by a path, and qt_ names belong to Qt's internal
        // children.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) ||
            qobject_cast<QLineEdit*>(object) || qobject_cast<QPlainTextEdit*>(object))
          continue;  // values, not texts
        QList<QByteArray> seen;  // Caption and Title are both a menu's title
        // The language-file property names in the order they are tried. QtPropertyName maps each
        // one to this object's Qt property, or to an empty name when it has none.
        for (const char* property : {"Caption", "Hint", "Title", "Filter"}) {
          const QByteArray qtName = QtPropertyName(*object, QString::fromLatin1(property));
          if (qtName.isEmpty() || seen.contains(qtName) ||
              (qobject_cast<QAction*>(object) && qtName == "toolTip"))
            continue;  // an action's tip repeats its text
          seen << qtName;
          const int index = object->metaObject()->indexOfProperty(qtName.constData());
          // Only a real, writable property can take a translation. Dynamic or read-only ones are
          // left out.
          if (index < 0 || !object->metaObject()->property(index).isWritable()) continue;
          const QString polish = object->property(qtName.constData()).toString();
          // An empty text is nothing a person reads, so it needs no entry.
          if (polish.isEmpty()) continue;
          // The root itself gets the bare window name, giving keys such as
          // PelmorantSetupFrm.Caption. Children get Window.Child.
          const QString path = object == root ? root->objectName()
                                              : root->objectName() + QLatin1Char('.') + name;
          // The key uses the language-file property name, not the Qt one, since that is what a
          // translator writes.
          texts.append({object, qtName, polish, path + QLatin1Char('.') + property});
        }
      }
    }
    // Requiring more than 70 texts guards against a walk that finds almost nothing and passes the
    // checks below vacuously. The count is printed on failure.
    QVERIFY2(texts.size() > 70, qPrintable(QString::number(texts.size())));

    // StartUp applies English.lng to both windows, so each collected property now holds its
    // translated value.
    window.StartUp({});
    SetLanguageFile({});  // the messages of the other tests stay Polish
    // Keys are compared without letter case, as the translation matches paths.
    const QStringList keys = window.Language().Properties;
    for (const Text& text : texts) {
      if (!keys.contains(text.key, Qt::CaseInsensitive)) missing << text.key;
      const QString now = text.object->property(text.property.constData()).toString();
      // Texts that read the same in both languages; finding one of these unchanged is not a miss.
      static const QStringList neutral = {"OK", "RMS2D, RMS1D", "mp, mh", "Windows-1250",
                                          "UTF-8"};
      // Any other text still equal to its Polish value has an entry that did not take effect.
      if (now == text.polish && !neutral.contains(now)) untranslated << text.key;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char(' '))));
  }
};

// Registers the class under its name, so test_main runs it alone when that name is the first
// argument.
PELMORANT_APP_TEST(TranslateTest);

}  // namespace pelmorant::app

#include "translate_test.moc"
