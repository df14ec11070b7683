#include "invoices/windows/recphead.h"

#include "framework/cmdmenu.h"
#include "framework/fgetkey.h"
#include "framework/field_binding.h"
#include "framework/fixed_width.h"
#include "framework/fpointer.h"
#include "framework/window_access.h"
#include "framework/xbrowse.h"
#include "invoices/windows/code_lists.h"
#include "invoices/windows/line_numbering.h"
#include "platform/store/cursor.h"
#include "platform/store/database.h"

#include <QPushButton>

namespace tav::invoices::windows {

namespace {

using framework::ControlKind;

const QString kTracks = QStringLiteral("rphitem_v");

const framework::RecordDecl& declaration()
{
    static const framework::RecordDecl d{
        .name = "recphead",
        .caption = "發票字軌建立系統",
        .header = "rphead_v",
        .mainkey = "monthno",
        .items = {{.view = kTracks,
                   .columns = {{"line_no", "項次"}, {"taxtype", "稅別"}, {"recphead", "字軌"}, {"rem", "備註"}}}},
        .controls = {
            {.kind = ControlKind::fgetkey, .name = "fgetkey1", .label = "所屬年月", .field = "monthno",
             .lookup = {.picker = "seekrecphead", .table = "rphead", .order = "rpheadn", .key = "monthno", .mainkey = true},
             .place = {.row = 0, .column = 0}},
            {.kind = ControlKind::getkey, .name = "rpbdate", .label = "發票日期 從", .field = "rpbdate",
             .place = {.row = 1, .column = 0}},
            {.kind = ControlKind::getkey, .name = "rpedate", .label = "至", .field = "rpedate",
             .place = {.row = 1, .column = 1}},
        },
        .helpBar = true,
    };
    return d;
}

}  // namespace

Recphead::Recphead() : RecordWindow(declaration())
{
    addCalendarButton(QStringLiteral("rpbdate"));
    addCalendarButton(QStringLiteral("rpedate"));
    framework::stdforms::hideForGood(toolbar()->seabtn);
    framework::stdforms::hideForGood(toolbar()->prnbtn);
    framework::stdforms::hideForGood(navigator()->browbtn);
    toolbar()->setClick(framework::cmdmenu::Save, [this] { saveTracks(); });
    grid()->setColumnEditor(1, cellList({{QStringLiteral("3")}, {QStringLiteral("2")}}));
    numberLinesOnEntry(grid(), [this] { return pcondflag == framework::COND_NEW || pcondflag == framework::COND_EDIT; });
    // Two workstations may pass the key box's test with the same new period at once: the
    // save tests the key again inside its transaction, where no other writer can come between.
    settings().checkInsideSave = [this]() -> QString {
        if (pcondflag != framework::COND_NEW)
            return QString();
        const store::Cursor* h = header();
        const QString key = h ? framework::rightTrimmed(h->value(QStringLiteral("monthno")).toString()) : QString();
        const QVariant held = store::connection().scalar(
            QStringLiteral("SELECT count(*) FROM %1.rphead WHERE monthno = ?")
                .arg(store::Connection::schemaOf(QStringLiteral("tax"))),
            {key});
        return held.toInt() > 0 ? QStringLiteral("此編號已存在檔內") : QString();
    };
}

void Recphead::saveTracks()
{
    // Every track carries its period's key and dates, as the boxes hold them now.
    if (!binding()->flush())
        return;
    store::Cursor* h = header();
    store::Cursor* tracks = session().cursor(kTracks);
    if (h && tracks && !h->eof() && !h->bof()) {
        for (bool more = tracks->goTop(); more && !tracks->eof(); more = tracks->skip(1))
            for (const char* field : {"monthno", "rpbdate", "rpedate"})
                tracks->replace(QLatin1String(field), h->value(QLatin1String(field)));
        tracks->goTop();
    }
    toolbar()->step(framework::cmdmenu::Save);
}

}  // namespace tav::invoices::windows
