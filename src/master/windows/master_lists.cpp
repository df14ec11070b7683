/*
 * Registers the four print lists by name; the goods and help windows open pgoods and phelpkv
 * through these names. All are modal except phelpkv.
 */
#include "master/windows/master_lists.h"

#include "core/window_registry.h"

namespace tav::master::windows {

void registerMasterLists(core::WindowRegistry& registry)
{
    registry.addForm<Pctm>(QStringLiteral("pctm"), core::WindowMode::Modal);
    registry.addForm<Psup>(QStringLiteral("psup"), core::WindowMode::Modal);
    registry.addForm<Pgoods>(QStringLiteral("pgoods"), core::WindowMode::Modal);
    registry.addForm<Phelpkv>(QStringLiteral("phelpkv"), core::WindowMode::Modeless);
}

}  // namespace tav::master::windows
