#include "framework/customisation.h"

#include "core/site.h"

#include <QDir>
#include <QFile>
#include <QJSEngine>

namespace tav::framework {

CustomisationResult runCustomisation(QObject* window, const QString& source, const QString& fileName)
{
    QJSEngine engine;
    engine.installExtensions(QJSEngine::ConsoleExtension);
    QJSValue ooKey = engine.newQObject(window);
    engine.globalObject().setProperty(QStringLiteral("ooKey"), ooKey);
    const QJSValue result = engine.evaluate(source, fileName);
    // The window stays owned by C++ whatever the script did with its handle.
    QJSEngine::setObjectOwnership(window, QJSEngine::CppOwnership);
    if (result.isError())
        return {false, result.toString()};
    return {};
}

QString adjustProgramFile(const QString& stem)
{
    const QString folder = core::site().path(QStringLiteral("prg"));
    const QString wanted = (stem + QStringLiteral(".js")).toLower();
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.toLower() == wanted)
            return dir.filePath(entry);
    return {};
}

}  // namespace tav::framework
