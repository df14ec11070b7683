#include "invoices/windows/register_windows.h"

#include "core/window_registry.h"
#include "invoices/windows/outrecp.h"
#include "invoices/windows/outrecpform.h"
#include "invoices/windows/recphead.h"
#include "invoices/windows/recpheadtran.h"
#include "invoices/windows/recpitem.h"
#include "invoices/windows/recpseq.h"
#include "invoices/windows/recpseqform.h"

namespace tav::invoices::windows {

void registerWindows(core::WindowRegistry& registry)
{
    registry.addForm<Recphead>(QStringLiteral("recphead"), core::WindowMode::Modeless);
    registry.addForm<Recpheadtran>(QStringLiteral("recpheadtran"), core::WindowMode::Modeless);
    registry.addForm<Recpitem>(QStringLiteral("recpitem"), core::WindowMode::Modeless);
    registry.addForm<Recpseq>(QStringLiteral("recpseq"), core::WindowMode::Modeless);
    // Opened by the sales invoice window at New, over its own tables.
    registry.addForm<Recpseqform>(QStringLiteral("recpseqform"), core::WindowMode::Modal);
    registry.addForm<Outrecp>(QStringLiteral("outrecp"), core::WindowMode::Modeless);
    registerOutrecpform(registry);
}

}  // namespace tav::invoices::windows
