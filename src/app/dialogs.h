// The questions the windows ask the user - which file to open or save - and
// the messages they show. The windows ask through this interface only, so
// that the tests can answer in place of a person.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace pelmorant::app {

// One file question. The filter has the form the language files use:
// "description|patterns|description|patterns", patterns separated by ";"
// ("Pliki RAW (*.raw;*.rw5)|*.raw;*.rw5"); empty lists every file.
struct FileQuestion {
  QString title;
  QString filter;
  QString folder;         // where the dialog starts; empty: the current folder
  QString fileName;       // the name offered (save dialogs)
  QString defaultSuffix;  // added to a name typed without one (save dialogs)
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The chosen existing file; empty when the user cancels.
  virtual QString OpenFile(QWidget* parent, const FileQuestion& question) = 0;
  // The chosen file name, after the user agreed to replace an existing file;
  // empty when the user cancels.
  virtual QString SaveFile(QWidget* parent, const FileQuestion& question) = 0;
  // An error that ended a command; the program goes on.
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
  // An expected condition the user should hear of.
  virtual void ShowInfo(QWidget* parent, const QString& text) = 0;
};

// The platform's file dialogs and Qt's message boxes.
class QtDialogs : public Dialogs {
 public:
  QString OpenFile(QWidget* parent, const FileQuestion& question) override;
  QString SaveFile(QWidget* parent, const FileQuestion& question) override;
  void ShowError(QWidget* parent, const QString& text) override;
  void ShowInfo(QWidget* parent, const QString& text) override;
};

// The filter of a FileQuestion as Qt's name filters: "Pliki RAW (*.raw;*.rw5)|
// *.raw;*.rw5" gives "Pliki RAW (*.raw *.rw5)"; "*.*" means every file, with
// or without an extension. An empty filter gives no name filter.
QStringList QtNameFilters(const QString& filter);

// A file dialog of a window as a named component, so that a language file
// can give it another title or filter (GpsRawOpFrm.OpenDialog1.Title).
class FileDialogComponent : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString filter MEMBER filter)

 public:
  FileDialogComponent(const QString& name, QString dialogTitle, QString dialogFilter,
                      QObject* owner)
      : QObject(owner), title(std::move(dialogTitle)), filter(std::move(dialogFilter)) {
    setObjectName(name);
  }

  QString title;
  QString filter;
};

}  // namespace pelmorant::app
