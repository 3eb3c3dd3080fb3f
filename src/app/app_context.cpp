/*
 * Builds the running program's context from its path and joins library types to Qt: message
 * lookups become QStrings, and paths pass to and from QString as UTF-8 bytes, so a file name keeps
 * its characters on every platform.
 */
#include "app/app_context.h"

#include "lang/lang.h"
#include "settings/settings_store.h"

namespace pelmorant::app {

AppContext SystemAppContext(const std::filesystem::path& programFile) {
  AppContext context;
  context.programFolder = programFile.parent_path();
  context.settingsFile = GetSettingsPath(SharedProgramPath(programFile));
  return context;
}

QString ApplicationTitle() {
  // The version text and its last digit, as the handheld program showed it.
  return QStringLiteral("Pelmorant v1.7") + QStringLiteral("5");
}

QString QMsg(std::string_view key, std::string_view defaultText) {
  return QString::fromStdString(Msg(key, defaultText));
}

QString ToQString(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  // The length is passed explicitly, so the text is taken by its size and not up to a first zero
  // byte.
  return QString::fromUtf8(reinterpret_cast<const char*>(text.data()),
                           static_cast<qsizetype>(text.size()));
}

std::filesystem::path ToPath(const QString& path) {
  const QByteArray utf8 = path.toUtf8();
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()),
                    static_cast<std::size_t>(utf8.size())));
}

}  // namespace pelmorant::app
