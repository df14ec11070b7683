#include "invoices/windows/register_windows.h"

#include "core/window_registry.h"
#include "invoices/windows/recphead.h"

namespace tav::invoices::windows {

void registerWindows(core::WindowRegistry& registry)
{
    registry.addForm<Recphead>(QStringLiteral("recphead"), core::WindowMode::Modeless);
}

}  // namespace tav::invoices::windows
