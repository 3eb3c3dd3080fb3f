// Runs one test class of the desktop program, named by the first argument
// (every class without one); the rest of the arguments go to QTest.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include "app/app_test.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty()) {
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QStringList arguments = QApplication::arguments();
  QString only;
  if (arguments.size() > 1 && !arguments[1].startsWith(QLatin1Char('-'))) only = arguments.takeAt(1);
  int failed = 0;
  int suites = 0;
  for (const auto& [name, make] : pelmorant::app::test::Registry()) {
    if (!only.isEmpty() && only != QLatin1String(name)) continue;
    ++suites;
    const std::unique_ptr<QObject> suite = make();
    failed += QTest::qExec(suite.get(), arguments);
  }
  if (suites == 0) {
    qCritical("no test class named %s", qPrintable(only));
    return 2;
  }
  return failed == 0 ? 0 : 1;
}
