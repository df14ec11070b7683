/*
 * Holds one replaceable callback that ends the running event loop, and falls back to the
 * application's quit while none is installed.
 */
#include "core/program_end.h"

#include <QCoreApplication>

namespace tav::core {

namespace {

std::function<void()>& installedEnd()
{
    static std::function<void()> end;
    return end;
}

}  // namespace

void setProgramEnd(std::function<void()> end) { installedEnd() = std::move(end); }

void endProgram()
{
    if (const std::function<void()>& end = installedEnd())
        end();
    else
        QCoreApplication::quit();
}

}  // namespace tav::core
