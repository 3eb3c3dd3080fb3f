/*
 * Applies a language file's translations to Qt objects. Translate reads the "Translations" section
 * and splits each key into a path of object names and a final property name. FindComponent walks
 * that path from the given roots through the objects each one owns, and QtPropertyName maps the
 * handheld's property name to Qt's. Assign then converts the value text to the property's type and
 * writes it. ApplyLanguage chooses the language and runs Translate only when that language's file
 * exists.
 */
#include "app/translate.h"

#include <stdexcept>
#include <system_error>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QWidget>

#include "app/app_context.h"
#include "core/ini_file.h"
#include "core/numbers.h"
#include "core/text.h"
#include "lang/lang.h"
#include "report/options.h"

namespace pelmorant::app {
namespace {

constexpr std::string_view kTranslationsSection = "Translations";

bool IsWindow(const QObject& object) {
  const auto* widget = qobject_cast<const QWidget*>(&object);
  return widget != nullptr && widget->isWindow();
}

// The first candidate whose objectName matches without letter case wins, so with duplicate names
// the later ones are never reached.
QObject* FindNamed(const QList<QObject*>& candidates, const QString& name) {
  for (QObject* object : candidates)
    if (object->objectName().compare(name, Qt::CaseInsensitive) == 0) return object;
  return nullptr;
}

// The component a path leads to: the first part names a window, every
// further part a component that the one before owns, however deep.
QObject* FindComponent(const QList<QObject*>& roots, const QStringList& names) {
  // Translate calls this only after taking the property off a path of at least two parts, so
  // front() always exists.
  QObject* at = FindNamed(roots, names.front());
  for (qsizetype i = 1; at != nullptr && i < names.size(); ++i)
    at = FindNamed(at->findChildren<QObject*>(), names[i]);
  return at;
}

// The handheld's line breaks of a value ("#13", carriage returns) as Qt's.
QString QtLineBreaks(QString text) {
  // "\r\n" has to be replaced first; turning every '\r' into '\n' first would make "\r\n" two line
  // breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// The items of a list value: every piece before a separator, and the piece
// after the last one when it is not empty; blanks around items removed.
QStringList ListItems(const QString& value, const QString& separator) {
  QStringList pieces = value.split(separator);
  QStringList items;
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    const QString item = pieces[i].trimmed();
    // With separator ";", "a;b;" gives a and b, "a;;b" keeps the empty middle item, and an empty
    // value gives no items at all.
    if (i + 1 < pieces.size() || !item.isEmpty()) items << item;
  }
  return items;
}

void Assign(QObject& object, const QMetaProperty& property, const QString& value,
            const QString& separator, const QString& key) {
  const QString text = QtLineBreaks(value);
  // Only a multi-line editor whose key ends in "Lines" has its value split into lines; its "Text"
  // is written as it stands.
  const bool listOfLines = qobject_cast<QPlainTextEdit*>(&object) != nullptr &&
                           key.section(QLatin1Char('.'), -1).compare(
                               QLatin1String("Lines"), Qt::CaseInsensitive) == 0;
  switch (property.metaType().id()) {
    case QMetaType::QString:
      if (listOfLines) {
        const QStringList items = ListItems(text, separator);
        // A single item writes the text after the last separator, untrimmed; more items become one
        // line each.
        property.write(&object, items.size() == 1 ? text.section(separator, -1)
                                                  : items.join(QLatin1Char('\n')));
      } else {
        property.write(&object, text);
      }
      return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong: {
      long long number = 0;
      // A failed parse throws, which ends Translate at this key; ApplyLanguage catches it and
      // keeps what was already applied.
      if (!TryParseInt(Trim(text.toStdString()), number))
        throw std::runtime_error("'" + text.toStdString() + "' is not a whole number (" +
                                 key.toStdString() + ")");
      property.write(&object, QVariant::fromValue(number));
      return;
    }
    case QMetaType::Double:
      property.write(&object, ParseNumber(text.toStdString()));
      return;
    case QMetaType::Bool: {
      bool on = false;
      // Unlike whole numbers, a text that is not a boolean leaves the property unchanged and
      // raises no error.
      if (ParseBoolText(text.toStdString(), on)) property.write(&object, on);
      return;
    }
    case QMetaType::QStringList: {
      const QStringList items = ListItems(text, separator);
      property.write(&object, items.size() == 1 ? QStringList{text.section(separator, -1)} : items);
      return;
    }
    default:
      if (property.metaType() == QMetaType::fromType<QKeySequence>()) {
        property.write(&object, QKeySequence::fromString(text, QKeySequence::PortableText));
        return;
      }
      property.write(&object, text);  // Qt converts what it can
  }
}

}  // namespace

void TLanguage::SetSeparator(const QString& separator) {
  separator_ = separator.trimmed().isEmpty() ? QStringLiteral(",") : separator;
}

QByteArray QtPropertyName(const QObject& object, const QString& name) {
  const QString lower = name.toLower();
  if (lower == QLatin1String("caption")) {
    // A menu is a window of its own to Qt, yet its caption is its title.
    if (qobject_cast<const QMenu*>(&object) || qobject_cast<const QGroupBox*>(&object))
      return "title";
    if (IsWindow(object)) return "windowTitle";
    // A control that is not a window and has no "text" property falls back to windowTitle.
    return object.metaObject()->indexOfProperty("text") >= 0 ? "text" : "windowTitle";
  }
  if (lower == QLatin1String("hint")) return "toolTip";
  if ((lower == QLatin1String("text") || lower == QLatin1String("lines")) &&
      qobject_cast<const QPlainTextEdit*>(&object))
    return "plainText";
  // "Lines" has a meaning only for a multi-line editor; anywhere else the key is skipped.
  if (lower == QLatin1String("lines")) return {};
  const QMetaObject* meta = object.metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty p = meta->property(i);
    // This returns Qt's own spelling, so the later indexOfProperty lookup finds the property even
    // when the file's letter case differs.
    if (QString::fromLatin1(p.name()).compare(name, Qt::CaseInsensitive) == 0) return p.name();
  }
  return {};
}

void TLanguage::Translate(const QList<QObject*>& roots) {
  Properties.clear();
  const TIniFile32 file(LanguageFile, IniRules::kStrict, IniSave::kOnSave);
  for (const auto& entry : file.ReadSectionEntries(kTranslationsSection))
    Properties << QString::fromStdString(entry.first);

  for (const QString& rawKey : Properties) {
    const QString key = rawKey.trimmed();
    if (key.isEmpty()) continue;
    // The value is read under the untrimmed key, because the entry is stored under that key; only
    // the path uses the trimmed one.
    std::string value = file.ReadString(kTranslationsSection, rawKey.toStdString(), "");
    // "A#13B" becomes "A\rB" here, and Assign's QtLineBreaks then turns it into "A\nB".
    ReplaceAll(value, "#13", "\r");
    QStringList names = key.split(QLatin1Char('.'));
    if (names.size() < 2) continue;
    const QString propertyName = names.takeLast();
    QObject* component = FindComponent(roots, names);
    // A value left empty after the "#13" replacement is skipped and does not clear the property.
    if (component == nullptr || value.empty()) continue;
    const QByteArray qtName = QtPropertyName(*component, propertyName);
    if (qtName.isEmpty()) continue;
    const QMetaObject* meta = component->metaObject();
    const int index = meta->indexOfProperty(qtName.constData());
    // A read-only property is skipped rather than written.
    if (index < 0 || !meta->property(index).isWritable()) continue;
    Assign(*component, meta->property(index), QString::fromStdString(value), separator_, key);
  }
}

std::string ApplyLanguage(const std::filesystem::path& programFolder,
                          const QList<QObject*>& roots, TLanguage& language) {
  // InitLanguage runs outside the try, so an exception it throws is not caught here.
  const std::string name = InitLanguage(programFolder);
  try {
    const std::filesystem::path file = programFolder / (name + ".lng");
    std::error_code ec;
    // The error_code overload turns a missing or unreadable path into false instead of an
    // exception.
    if (std::filesystem::is_regular_file(file, ec)) {
      language.LanguageFile = file;
      language.Translate(roots);
    }
  } catch (...) {
    // A broken language file leaves the windows as far as it got.
  }
  return name;
}

}  // namespace pelmorant::app
