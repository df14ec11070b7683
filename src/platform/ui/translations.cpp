/*
 * Sets the default locale and installs Qt's own translators once per run; the application object
 * must exist first, since it owns them.
 */
#include "platform/ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tav::ui {

void installTranslations()
{
    static bool installed = false;
    if (installed)
        return;
    // Set before loading, so a missing translation file is not tried again.
    installed = true;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan));
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase_zh_TW", "qt_zh_TW"}) {
        auto* t = new QTranslator(QCoreApplication::instance());
        if (t->load(QString::fromLatin1(name), dir))
            QCoreApplication::installTranslator(t);
        else
            delete t;
    }
}

}  // namespace tav::ui
