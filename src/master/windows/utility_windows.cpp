/*
 * Registers four window names for three form classes, with the about window and both folder copy
 * windows modal and delst modeless.
 */
#include "master/windows/utility_windows.h"

#include "core/window_registry.h"
#include "master/windows/delst.h"
#include "master/windows/pbackup.h"
#include "master/windows/versview.h"

namespace tav::master::windows {

void registerUtilityWindows(core::WindowRegistry& registry)
{
    registry.addForm<pbackup>(QStringLiteral("pbackup"), core::WindowMode::Modal);
    // This name needs its own factory, since pbackup built without an argument is the backup
    // window.
    registry.addForm<pbackup>(QStringLiteral("preduce"), core::WindowMode::Modal,
                              [](const core::WindowArgs&) { return new pbackup(FolderCopyKind::Restore); });
    registry.addForm<delst>(QStringLiteral("delst"), core::WindowMode::Modeless);
    registry.addForm<versview>(QStringLiteral("versview"), core::WindowMode::Modal);
}

}  // namespace tav::master::windows
