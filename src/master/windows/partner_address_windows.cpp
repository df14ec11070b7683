/*
 * Registers the company, customer, supplier and address windows under the names used to open them.
 * The address pad and the two address transfer windows are modal, the others modeless.
 */
#include "master/windows/partner_address_windows.h"

#include "core/window_registry.h"
#include "master/windows/addredit.h"
#include "master/windows/addrtran.h"
#include "master/windows/company.h"
#include "master/windows/ctm_sup.h"
#include "master/windows/getaddr.h"

namespace tav::master::windows {

void registerPartnerAddressWindows(core::WindowRegistry& registry)
{
    using core::WindowMode;
    registry.addForm<company>(QStringLiteral("company"), WindowMode::Modeless);
    registry.addForm<ctm>(QStringLiteral("ctm"), WindowMode::Modeless);
    registry.addForm<sup>(QStringLiteral("sup"), WindowMode::Modeless);
    registry.addForm<getaddr>(QStringLiteral("getaddr"), WindowMode::Modal);
    registry.addForm<addredit>(QStringLiteral("addredit"), WindowMode::Modeless);
    // One class serves two names: the factory picks the mode, Import for addrtran and Convert for
    // addrtran2, and ignores the window arguments.
    registry.addForm<addrtran>(QStringLiteral("addrtran"), WindowMode::Modal,
                               [](const core::WindowArgs&) { return new addrtran(addrtran::Import); });
    registry.addForm<addrtran>(QStringLiteral("addrtran2"), WindowMode::Modal,
                               [](const core::WindowArgs&) { return new addrtran(addrtran::Convert); });
}

}  // namespace tav::master::windows
