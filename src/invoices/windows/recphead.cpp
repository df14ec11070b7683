#include "invoices/windows/recphead.h"

#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/base/window_access.h"
#include "framework/controls/fgetkey.h"
#include "framework/forms/field_binding.h"
#include "framework/grids/xbrowse.h"
#include "framework/rules/fixed_width.h"
#include "invoices/windows/code_lists.h"
#include "invoices/windows/line_numbering.h"
#include "platform/store/cursor.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"

#include <QPushButton>

namespace tav::invoices::windows {

namespace {

using framework::ControlKind;

const QString kTracks = QStringLiteral("rphitem_v");

// The even month that ends the two-month period of a key typed with its odd first month
// ("11501" gives "11502"); blank for any other key.
QString endMonthOfOddKey(const QString& key)
{
    const QString k = key.trimmed();
    bool digits = false;
    const int month = k.right(2).toInt(&digits);
    if (k.size() < 4 || !digits || month < 1 || month > 11 || month % 2 == 0)
        return {};
    return k.chopped(2) + QStringLiteral("%1").arg(month + 1, 2, 10, QLatin1Char('0'));
}

// Leaving the period box with an odd month: the tracks are looked up under the period's end
// month, so the clerk is told which key finds them; the text stays as typed.
bool periodLeft(QWidget* box)
{
    const framework::stdforms* w = framework::stdforms::of(box);
    if (!w || (w->pcondflag != framework::COND_NEW && w->pcondflag != framework::COND_EDIT))
        return true;
    const QString typed = framework::ControlSet::valueOf(box).toString().trimmed();
    const QString end = endMonthOfOddKey(typed);
    if (!end.isEmpty())
        ui::msgbox(QStringLiteral("W所屬年月 %1 是單月：字軌依每期的結束月份(雙月)查找，本期請輸入 %2").arg(typed, end));
    return true;
}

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
             .leave = periodLeft,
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
