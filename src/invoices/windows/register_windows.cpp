#include "invoices/windows/register_windows.h"

#include "core/window_registry.h"
#include "invoices/windows/recphead.h"
#include "invoices/windows/recpitem.h"
#include "invoices/windows/recpseq.h"

namespace tav::invoices::windows {

void registerWindows(core::WindowRegistry& registry)
{
    registry.addForm<Recphead>(QStringLiteral("recphead"), core::WindowMode::Modeless);
    registry.addForm<Recpitem>(QStringLiteral("recpitem"), core::WindowMode::Modeless);
    registry.addForm<Recpseq>(QStringLiteral("recpseq"), core::WindowMode::Modeless);
}

}  // namespace tav::invoices::windows
