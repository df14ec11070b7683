// The program: makes or opens the site folder, registers the windows of every library and
// runs the start-up program.

#include "app/window_libraries.h"
#include "core/site.h"
#include "core/window_registry.h"
#include "core/windows/ledrix.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/translations.h"
#include "schema/builders.h"
#include "schema/rebuild.h"
#include "schema/store_catalogue.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavonel"));
    QApplication::setQuitOnLastWindowClosed(false);
    tav::ui::installTranslations();

    tav::schema::installCatalogue();

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption siteOption(QStringLiteral("site"), QStringLiteral("site folder"), QStringLiteral("DIR"));
    parser.addOption(siteOption);
    parser.process(app);
    QString siteDir = parser.value(siteOption);
    if (siteDir.isEmpty())
        siteDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/tavonel");

    const auto prepared = tav::core::prepareSite(siteDir, tav::schema::buildSiteDatabases);
    if (!prepared.ok) {
        tav::ui::msgbox(QStringLiteral("W") + prepared.message);
        return 1;
    }
    QDir::setCurrent(tav::core::site().root());
    // A replacement of the databases cut off by a crash is finished before anything opens them.
    QString error;
    if (!tav::schema::settleRebuildAtStart(tav::core::site().dataDir(), &error)) {
        tav::ui::msgbox(QStringLiteral("W資料庫重建未完成,無法整理:") + error);
        return 1;
    }

    tav::app::registerEveryWindow(tav::core::windowRegistry());
    return tav::core::windows::ledrix();
}
