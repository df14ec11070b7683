#include "framework/customisation.h"

#include "core/site.h"

#include "platform/script/programs.h"
#include "platform/script/script_host.h"

namespace tav::framework {

CustomisationResult runCustomisation(QObject* window, const QString& source, const QString& fileName)
{
    // The host's watchdog interrupts a program that runs too long; the window stays C++'s.
    script::ScriptHost host;
    host.expose(QStringLiteral("ooKey"), window);
    if (!host.run(source, fileName))
        return {false, host.lastError().text()};
    return {};
}

QString adjustProgramFile(const QString& stem)
{
    return script::findProgram(core::site().path(QStringLiteral("prg")), stem);
}

}  // namespace tav::framework
