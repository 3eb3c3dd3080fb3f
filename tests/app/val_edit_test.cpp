// The numeric field: its text after Enter or leaving it, its value, and the
// order in which leaving it is told.
#include <QApplication>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>

#include "app/app_test.h"
#include "app/val_edit.h"

namespace pelmorant::app {

// Checks TValEdit: its number formatting with a decimal comma, its rewriting of text on Enter or
// focus loss, and when exited is emitted.
class TValEditTest : public QObject {
  Q_OBJECT

 private slots:
  // Precision -1 gives the shortest form. Rows show the comma as the decimal mark and an E
  // exponent for very small or very large values.
  void FormatsWithTheFieldsPrecision_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("text");
    QTest::newRow("radius, shortest") << 0.05 << -1 << "0,05";
    QTest::newRow("mask angle, shortest") << 13.0 << -1 << "13";
    QTest::newRow("negative, shortest") << -2.5 << -1 << "-2,5";
    QTest::newRow("tiny, exponent") << 0.000001 << -1 << "1E-6";
    QTest::newRow("huge, exponent") << 1e20 << -1 << "1E20";
    // 0.1 + 0.2 is not exactly 0.3 in binary. Written with 15 significant digits, as the row name
    // says, the trailing noise rounds away and 0,3 remains.
    QTest::newRow("15 digits, no noise") << 0.1 + 0.2 << -1 << "0,3";
    QTest::newRow("two decimals") << 1.5 << 2 << "1,50";
    // 2.4 with no decimals rounds to 2, with no comma left.
    QTest::newRow("no decimals") << 2.4 << 0 << "2";
  }
  void FormatsWithTheFieldsPrecision() {
    QFETCH(double, value);
    QFETCH(int, precision);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatFieldNumber(value, precision)), text);
  }

  // Each row gives the precision, the typed text, whether the field is left with Tab (otherwise
  // Enter is pressed), the text shown afterwards, and Value().
  void RewritesTheTextOnEnterOrLeaving_data() {
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("leave");  // else Enter
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("value");
    QTest::newRow("point typed, left") << 2 << "1.5" << true << "1,50" << 1.5;
    QTest::newRow("trailing zero, Enter") << -1 << "0,050" << false << "0,05" << 0.05;
    // Text that is no number becomes 0, written in the field's precision: 0 for the shortest form,
    // 0,00 for two decimals.
    QTest::newRow("not a number, shortest") << -1 << "abc" << true << "0" << 0.0;
    QTest::newRow("not a number, two decimals") << 2 << "abc" << true << "0,00" << 0.0;
  }
  void RewritesTheTextOnEnterOrLeaving() {
    QFETCH(int, precision);
    QFETCH(QString, typed);
    QFETCH(bool, leave);
    QFETCH(QString, shown);
    QFETCH(double, value);
    TValEdit field;
    field.SetPrecision(precision);
    // SetPrecision rewrites the text, as PrecisionRewritesTheText shows. Clearing it lets
    // keyClicks type into an empty field.
    field.clear();
    QTest::keyClicks(&field, typed);
    QCOMPARE(field.text(), typed);  // typing is free
    if (leave) {
      QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
      QApplication::sendEvent(&field, &out);
    } else {
      QTest::keyClick(&field, Qt::Key_Return);
    }
    QCOMPARE(field.text(), shown);
    QCOMPARE(field.Value(), value);
  }

  void TellsOfLeavingBeforeTheTextChanges() {
    TValEdit field;
    field.setText(QStringLiteral("1.25"));
    QString seen;
    // The slot records the field's text at the moment exited is emitted.
    connect(&field, &TValEdit::exited, this, [&] { seen = field.text(); });
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&field, &out);
    // exited saw the raw 1.25, so the signal comes before the text is rewritten to 1,25.
    QCOMPARE(seen, QStringLiteral("1.25"));
    QCOMPARE(field.text(), QStringLiteral("1,25"));

    // A context menu taking the focus is no leaving.
    field.setText(QStringLiteral("2.5"));
    // A focus-out with popup reason, as a context menu gives, leaves 2.5 unformatted.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(&field, &popup);
    QCOMPARE(field.text(), QStringLiteral("2.5"));
  }

  void PrecisionRewritesTheText() {
    TValEdit field;
    field.setText(QStringLiteral("1,26"));
    // Changing the precision reformats the current value at once: 1,26 to one decimal becomes 1,3.
    field.SetPrecision(1);
    QCOMPARE(field.text(), QStringLiteral("1,3"));
    // Set through the Qt property, as a language file's Precision line does. The result is 1,300
    // rather than 1,260, so the value was taken from the already rounded 1,3.
    field.setProperty("precision", 3);  // as a language file sets it
    QCOMPARE(field.text(), QStringLiteral("1,300"));
  }
};

PELMORANT_APP_TEST(TValEditTest);

}  // namespace pelmorant::app

#include "val_edit_test.moc"
