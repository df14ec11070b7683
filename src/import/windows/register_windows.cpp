/*
 * Enters the import windows in the registry under the names by which they are opened. The entry
 * and exchange windows are modeless and the two questions modal.
 */
#include "import/windows/register_windows.h"

#include "core/window_registry.h"
#include "import/windows/inchoice.h"
#include "import/windows/outputi.h"
#include "import/windows/outputo.h"
#include "import/windows/tranout.h"

namespace tav::import::windows {

void registerWindows(core::WindowRegistry& registry)
{
    registry.addForm<Tranout>(QStringLiteral("tranout"), core::WindowMode::Modeless);
    registry.addForm<TranoutOld>(QStringLiteral("tranout_old"), core::WindowMode::Modeless);
    // Complete windows that nothing in the menus opens, and the two questions of outputi.
    registry.addForm<Outputo>(QStringLiteral("outputo"), core::WindowMode::Modeless);
    registry.addForm<Outputi>(QStringLiteral("outputi"), core::WindowMode::Modeless);
    // Both questions are the one class Inchoice, whose constructor needs a kind, so each name has
    // a factory that supplies it and returns a new object.
    registry.addForm<Inchoice>(QStringLiteral("inchoice"), core::WindowMode::Modal,
                               [](const core::WindowArgs&) { return new Inchoice(Inchoice::Kind::SameNumbers); });
    registry.addForm<Inchoice>(QStringLiteral("overpri"), core::WindowMode::Modal,
                               [](const core::WindowArgs&) { return new Inchoice(Inchoice::Kind::Repricing); });
}

}  // namespace tav::import::windows
