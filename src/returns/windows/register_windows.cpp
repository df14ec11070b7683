#include "returns/windows/register_windows.h"

#include "core/window_registry.h"
#include "returns/windows/busiform.h"
#include "returns/windows/media_windows.h"
#include "returns/windows/return_queries.h"

namespace tav::returns::windows {

void registerWindows(core::WindowRegistry& registry)
{
    registry.add(QStringLiteral("busiform"), core::WindowMode::Modal,
                 framework::CriteriaWindow::factory(busiformDeclaration()));
    registry.add(QStringLiteral("inoutexp"), core::WindowMode::Modeless, mediaWindowFactory(MediaWindow::inoutexp));
    registry.add(QStringLiteral("ininpexp"), core::WindowMode::Modeless, mediaWindowFactory(MediaWindow::ininpexp));
    registry.add(QStringLiteral("inioexp"), core::WindowMode::Modeless, mediaWindowFactory(MediaWindow::inioexp));
    registry.add(QStringLiteral("inbusi"), core::WindowMode::Modeless, mediaWindowFactory(MediaWindow::inbusi));
    registry.add(QStringLiteral("appnosfmt"), core::WindowMode::Modal, returnQueryFactory(ReturnForm::f403));
    registry.add(QStringLiteral("appnosfmt1"), core::WindowMode::Modal, returnQueryFactory(ReturnForm::f401));
    registry.add(QStringLiteral("lookbusi"), core::WindowMode::Modal,
                 framework::PickWindow::factory(returnListDeclaration(ReturnForm::f403)));
    registry.add(QStringLiteral("lookbusi1"), core::WindowMode::Modal,
                 framework::PickWindow::factory(returnListDeclaration(ReturnForm::f401)));
}

}  // namespace tav::returns::windows
