/*
 * Implements the Dialogs interface with Qt. A language-file filter is turned into Qt name filters,
 * open and save questions go to QFileDialog, and messages go to QMessageBox with the program's
 * title as their caption.
 */
#include "app/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

#include "app/app_context.h"

namespace pelmorant::app {

QStringList QtNameFilters(const QString& filter) {
  QStringList filters;
  const QStringList parts = filter.split(QLatin1Char('|'));
  // Parts come in pairs, a description and then its patterns. A trailing description without
  // patterns is dropped, and an empty filter splits into one empty part, so it gives no filter.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString pattern = p.trimmed();
      if (pattern.isEmpty()) continue;
      // "*.*" is every file where names need no dot; Qt would ask for one.
      patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    }
    if (patterns.isEmpty()) continue;
    // Qt reads the patterns from the description's last parentheses, so the
    // description shows them once, separated as Qt separates them.
    QString description = parts[i].trimmed();
    // Only a parenthesised group at the very end of the description, with no parentheses inside
    // it, is removed; one in the middle stays.
    static const QRegularExpression shownPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    description.remove(shownPatterns);
    filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
  }
  return filters;
}

QString QtDialogs::OpenFile(QWidget* parent, const FileQuestion& question) {
  return QFileDialog::getOpenFileName(parent, question.title, question.folder,
                                      QtNameFilters(question.filter).join(QStringLiteral(";;")));
}

QString QtDialogs::SaveFile(QWidget* parent, const FileQuestion& question) {
  QString start = question.folder;
  // With no folder, the offered name alone is where the dialog starts; otherwise it is joined to
  // the folder with "/".
  if (!question.fileName.isEmpty())
    start = start.isEmpty() ? question.fileName : start + QLatin1Char('/') + question.fileName;
  QFileDialog dialog(parent, question.title, start);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList filters = QtNameFilters(question.filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(question.defaultSuffix);
  if (dialog.exec() != QDialog::Accepted) return {};
  // value(0) gives an empty string when nothing was selected, the same as a cancel.
  return dialog.selectedFiles().value(0);
}

void QtDialogs::ShowError(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, ApplicationTitle(), text);
}

void QtDialogs::ShowInfo(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, ApplicationTitle(), text);
}

}  // namespace pelmorant::app
