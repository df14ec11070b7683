#include "returns/windows/register_windows.h"

#include "core/window_registry.h"
#include "returns/windows/busiform.h"
#include "returns/windows/media_windows.h"

namespace tav::returns::windows {

void registerWindows(core::WindowRegistry& registry)
{
    registry.add(QStringLiteral("busiform"), core::WindowMode::Modal,
                 framework::CriteriaWindow::factory(busiformDeclaration()));
    registry.add(QStringLiteral("inoutexp"), core::WindowMode::Modeless, mediaWindowFactory(MediaWindow::inoutexp));
    registry.add(QStringLiteral("ininpexp"), core::WindowMode::Modeless, mediaWindowFactory(MediaWindow::ininpexp));
    registry.add(QStringLiteral("inioexp"), core::WindowMode::Modeless, mediaWindowFactory(MediaWindow::inioexp));
    registry.add(QStringLiteral("inbusi"), core::WindowMode::Modeless, mediaWindowFactory(MediaWindow::inbusi));
}

}  // namespace tav::returns::windows
