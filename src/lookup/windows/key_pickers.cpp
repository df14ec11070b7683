/*
 * Fills one declaration for salespeople and one for users, then registers both as modal pick
 * windows. Each declaration names the view its rows come from and gives one width per column, in
 * column order, so the two lists must grow together. The registered strings are how other windows
 * refer to a picker, so a rename has to reach them too.
 */
#include "lookup/windows/key_pickers.h"

#include "core/window_registry.h"
#include "framework/patterns/pick_window.h"

namespace tav::lookup::windows {

using framework::PickDeclaration;
using framework::PickWindow;

namespace {

PickDeclaration seeksales()
{
    PickDeclaration d;
    d.caption = QStringLiteral("業務選擇視窗");
    d.source = QStringLiteral("sales_sv");
    d.columns = {{QStringLiteral("salesno"), QStringLiteral("業務代號")},
                 {QStringLiteral("salesname"), QStringLiteral("業務名稱")}};
    d.widths = {110, 150};
    return d;
}

PickDeclaration seekuser()
{
    PickDeclaration d;
    d.caption = QStringLiteral("密碼設定選擇視窗");
    d.source = QStringLiteral("usermark_sv");
    d.columns = {{QStringLiteral("logno"), QStringLiteral("識別碼")}, {QStringLiteral("logname"), QStringLiteral("名稱")}};
    d.widths = {170, 190};
    d.minMaxButtons = true;
    return d;
}

}  // namespace

void registerKeyPickers(core::WindowRegistry& registry)
{
    registry.add(QStringLiteral("seeksales"), core::WindowMode::Modal, PickWindow::factory(seeksales()));
    registry.add(QStringLiteral("seekuser"), core::WindowMode::Modal, PickWindow::factory(seekuser()));
}

}  // namespace tav::lookup::windows
