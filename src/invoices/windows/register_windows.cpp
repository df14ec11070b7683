/*
 * Fills the window registry with the invoice windows, each under the name by which other windows
 * open it. A window that can be built without arguments is added directly; one that needs a side
 * or a declaration gets a factory, either here or in its own registration function.
 */
#include "invoices/windows/register_windows.h"

#include "core/window_registry.h"
#include "invoices/windows/inprecp.h"
#include "invoices/windows/outrecp.h"
#include "invoices/windows/pgoutrecp.h"
#include "invoices/windows/pobrecpform.h"
#include "invoices/windows/poutrecp.h"
#include "invoices/windows/recphead.h"
#include "invoices/windows/recpheadtran.h"
#include "invoices/windows/recpitem.h"
#include "invoices/windows/recpseq.h"
#include "invoices/windows/recpseqform.h"
#include "invoices/windows/return_document_window.h"
#include "invoices/windows/stock_pull_windows.h"

namespace tav::invoices::windows {

void registerWindows(core::WindowRegistry& registry)
{
    registry.addForm<Recphead>(QStringLiteral("recphead"), core::WindowMode::Modeless);
    registry.addForm<Recpheadtran>(QStringLiteral("recpheadtran"), core::WindowMode::Modeless);
    registry.addForm<Recpitem>(QStringLiteral("recpitem"), core::WindowMode::Modeless);
    registry.addForm<Recpseq>(QStringLiteral("recpseq"), core::WindowMode::Modeless);
    // Opened by the sales invoice window at New, over its own tables.
    registry.addForm<Recpseqform>(QStringLiteral("recpseqform"), core::WindowMode::Modal);
    // Opened by the sales invoice window's Print button, over its own tables.
    registry.addForm<Poutrecp>(QStringLiteral("poutrecp"), core::WindowMode::Modal);
    registry.addForm<Pgoutrecp>(QStringLiteral("pgoutrecp"), core::WindowMode::Modeless);
    // Opened by the return windows' Print buttons, over their own tables.
    registry.addForm<Pobrecpform>(QStringLiteral("pobrecpform"), core::WindowMode::Modal,
                                  [](const core::WindowArgs&) { return new Pobrecpform(CertificateSide::Sales); });
    // The class of the entry above under a second name, built for the purchase side. A return
    // window picks its print window through the print name in its declaration, so name and side
    // must stay matched: obrecp prints through pobrecpform, ipbrecp through pipbrecpform.
    registry.addForm<Pobrecpform>(QStringLiteral("pipbrecpform"), core::WindowMode::Modal,
                                  [](const core::WindowArgs&) { return new Pobrecpform(CertificateSide::Purchase); });
    registerStockPullWindows(registry);
    // Adds obrecp and ipbrecp. Their pull buttons open obrecpform and ipbrecpform by name, so
    // those names must agree with the declarations registered by the call above.
    registerReturnDocumentWindows(registry);
    registerInprecp(registry);
    registry.addForm<Outrecp>(QStringLiteral("outrecp"), core::WindowMode::Modeless);
}

}  // namespace tav::invoices::windows
