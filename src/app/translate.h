// Window texts from a language file. Its section "Translations" holds one
// entry per property to replace: the key is a dotted path of component names
// ending with a property name, GpsRawOpFrm.Plik1.Caption or
// PelmorantSetupFrm.CheckBoxEQ.Hint, and the value is the new text ("#13"
// stands for a line break). Component names are the objectNames of the
// windows and their widgets and menu items, compared without letter case;
// the property names of the handheld's language files (Caption, Hint,
// Text, Lines...) are mapped to Qt's, and Qt's own names serve as well.
#pragma once

#include <filesystem>
#include <string>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QObject;

namespace pelmorant::app {

class TLanguage {
 public:
  // The language file; empty when none is in use.
  std::filesystem::path LanguageFile;
  // The keys of the "Translations" section, as the last Translate read them.
  QStringList Properties;

  // What separates the items of a list-valued property (";" at first); an
  // empty or blank text sets ",".
  const QString& Separator() const { return separator_; }
  void SetSeparator(const QString& separator);

  // Applies the "Translations" section to the windows `roots` and what they
  // own, key by key in file order. A key whose path or property is not
  // found, or whose value is empty, is skipped. Throws std::runtime_error
  // when a whole-number property is given a text that is not a whole number;
  // the keys after it are then not applied.
  void Translate(const QList<QObject*>& roots);

 private:
  QString separator_ = QStringLiteral(";");
};

// The Qt property that the property `name` of a language file stands for on
// `object`: Caption is a window's title, a group box's or menu's title, or a
// control's text; Hint is the tool tip; Text and Lines of a multi-line editor
// are its plain text. Any other name is looked up among the object's
// properties without letter case. Empty when the object has no such property.
QByteArray QtPropertyName(const QObject& object, const QString& name);

// The start-up step of the language: reads "Languages.ini" of
// `programFolder`, chooses the language for every message (Msg) and, when
// its file exists there, translates the windows `roots`. Any error is
// ignored: the windows then keep what was applied. Returns the language name.
std::string ApplyLanguage(const std::filesystem::path& programFolder,
                          const QList<QObject*>& roots, TLanguage& language);

}  // namespace pelmorant::app
