/*
 * Edits help entries in a record window whose key, index number, topic and text are bound to the
 * helpkv table. The constructor hides the browse button and connects the toolbar's search and
 * print. Search exchanges the entry number with its query window through the global cHelpno and
 * then moves the header cursor.
 */
#include "master/windows/helpkv.h"

#include "core/globals.h"
#include "core/window_registry.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/base/pick_call.h"
#include "framework/base/window_access.h"
#include "framework/rules/fixed_width.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"

#include <QPushButton>

namespace tav::master::windows {

namespace {

using framework::ControlKind;

const QString kHelp = QStringLiteral("helpkv");

// The names helpkv, helpkvn and helpno stand both in the record's own settings and in the lookup
// of the key box, so a renamed table, order or key has to be changed in both places.
framework::RecordDecl declaration()
{
    return framework::RecordDecl{
        .name = "helpkv",
        .caption = "操作說明建立管理系統",
        .header = kHelp,
        .headerOrder = "helpkvn",
        .mainkey = "helpno",
        .controls = {
            {.kind = ControlKind::fgetkey, .name = "helpno", .label = "編     號", .field = "helpno",
             .lookup = {.picker = "seekhelp", .table = "helpkv", .order = "helpkvn", .key = "helpno", .mainkey = true},
             .place = {.row = 0, .column = 0}},
            {.kind = ControlKind::getkey, .name = "context", .label = "索引序號", .field = "context", .place = {.row = 1, .column = 0}},
            {.kind = ControlKind::getkey, .name = "topic", .label = "說明主題", .field = "topic", .place = {.row = 2, .column = 0}},
            {.kind = ControlKind::textget, .name = "details", .label = "內    容", .field = "details",
             .place = {.row = 3, .column = 0}},
        },
        .viewdbf = false,
        .helpBar = true,
    };
}

}  // namespace

Helpkv::Helpkv() : RecordWindow(declaration())
{
    hideForGood(navigator()->browbtn);
    toolbar()->seekprg = [this] { searchHelp(); };
    toolbar()->printprg = [] { core::windowRegistry().open(QStringLiteral("phelpkv")); };
}

// The global is blanked first, so a query left without a choice does not reuse an earlier number.
// Both sides are compared without trailing blanks, and a number that is not found leads to the
// first entry.
void Helpkv::searchHelp()
{
    core::globals().setText(QStringLiteral("cHelpno"), QString(10, QLatin1Char(' ')));
    framework::openFrom(this, QStringLiteral("helpsfmt"));
    const QString key = framework::rightTrimmed(core::globals().text(QStringLiteral("cHelpno")));
    // Created after the query window has returned and alive to the end of the function, so it
    // spans both the move and the refresh.
    framework::KeepSelected keep(session());
    if (store::Cursor* h = header()) {
        if (!h->locate([&](const store::Cursor& c) { return framework::rightTrimmed(c.value(QStringLiteral("helpno")).toString()) == key; }))
            h->goTop();
    }
    refreshForm();
}

void registerHelpkv(core::WindowRegistry& registry)
{
    registry.addForm<Helpkv>(QStringLiteral("helpkv"), core::WindowMode::Modeless);
}

}  // namespace tav::master::windows
