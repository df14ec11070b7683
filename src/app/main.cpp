// The start-up program: makes or opens the site folder, restores the settings and shows
// the main window.

#include "core/global_catalogue.h"
#include "core/globals.h"
#include "core/settings_file.h"
#include "core/site.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/translations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QStandardPaths>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavonel"));
    tav::ui::installTranslations();

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption siteOption(QStringLiteral("site"), QStringLiteral("site folder"), QStringLiteral("DIR"));
    parser.addOption(siteOption);
    parser.process(app);
    QString siteDir = parser.value(siteOption);
    if (siteDir.isEmpty())
        siteDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/tavonel");

    const auto prepared = tav::core::prepareSite(siteDir);
    if (!prepared.ok) {
        tav::ui::msgbox(QStringLiteral("W") + prepared.message);
        return 1;
    }
    QDir::setCurrent(tav::core::site().root());
    auto& g = tav::core::globals();
    if (!tav::core::restoreGlobals(g))
        return 1;

    QMainWindow window;
    window.setCentralWidget(new QMdiArea);
    QString title = g.text(QStringLiteral("_xtitle"));
    title.remove(QChar(' '));
    window.setWindowTitle(QStringLiteral("Tavonel(標準版) 公司名稱:") + title + QStringLiteral("   軟體版本:V") +
                          g.text(QStringLiteral("_xverno")));
    window.resize(800, 523);
    tav::ui::setMainWindow(&window);
    window.show();
    return app.exec();
}
