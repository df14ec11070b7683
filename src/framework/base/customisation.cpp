#include "framework/base/customisation.h"

#include "core/site.h"
#include "framework/base/stdforms.h"

#include "platform/script/programs.h"
#include "platform/script/script_host.h"

namespace tav::framework {

CustomisationResult runCustomisation(QObject* window, const QString& source, const QString& fileName)
{
    // The host's watchdog interrupts a program that runs too long; the window stays C++'s.
    script::ScriptHost host;
    // Every control the window's paths name is reachable from it the same way: `ooKey.fgetkey1`
    // wherever the key box is laid out, `ooKey.Stdpage1.Page1.xbrowse1` on a page.
    host.expose(QStringLiteral("ooKey"), window, [](QObject* part) {
        QList<QObject*> members;
        if (part->isWidgetType())
            for (QWidget* w : stdforms::namedParts(static_cast<QWidget*>(part)))
                members << w;
        return members;
    });
    if (!host.run(source, fileName))
        return {false, host.lastError().text()};
    return {};
}

QString adjustProgramFile(const QString& stem)
{
    return script::findProgram(core::site().path(QStringLiteral("prg")), stem);
}

}  // namespace tav::framework
