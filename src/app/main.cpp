// pelmorant-gui: the desktop program. One argument naming a file opens it.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/app_context.h"
#include "app/main_window.h"
#include "settings/log.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("pelmorant"));

  // Qt's own dialogs (files, questions) in the user's language; the program's
  // texts come from its language files.
  QTranslator qtTexts;
  if (qtTexts.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);

  const auto program = pelmorant::app::ToPath(QCoreApplication::applicationFilePath());
  pelmorant::app::AppContext context = pelmorant::app::SystemAppContext(program);
  pelmorant::StartLog::Start(context.settingsFile, program);

  pelmorant::app::GpsRawOpFrm window(context);
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  window.StartUp(arguments);
  window.show();
  return application.exec();
}
