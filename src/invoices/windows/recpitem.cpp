/*
 * Opens a bought range with its header boxes closed to input, so that typing goes into the grid of
 * recpitem_v rows. Each refreshed signal runs showRange, which fills in the company name and shows
 * or hides the two-copy row. Save and Delete go through this window: saveSubRanges checks and
 * completes the rows before it steps the toolbar, while deleteSubRanges empties them in a
 * transaction of its own. Both work on the session's cursor for recpitem_v and move its position
 * as they go.
 */
#include "invoices/windows/recpitem.h"

#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/base/focus_controller.h"
#include "framework/controls/slabel.h"
#include "framework/forms/field_binding.h"
#include "framework/grids/xbrowse.h"
#include "framework/patterns/pick_window.h"
#include "framework/rules/fixed_width.h"
#include "invoices/windows/code_lists.h"
#include "invoices/windows/line_numbering.h"
#include "invoices/range_rules.h"
#include "invoices/windows/range_search.h"
#include "platform/store/cursor.h"
#include "platform/store/failure_cause.h"
#include "platform/store/transaction.h"
#include "platform/ui/msgbox.h"

#include <QGridLayout>
#include <QPushButton>

namespace tav::invoices::windows {

namespace {

using framework::ControlKind;

const QString kSubRanges = QStringLiteral("recpitem_v");

// A box of the number table, bound to its field, its label the table's column heading.
framework::ControlDecl numberCell(const char* field, int row, int column)
{
    // No label is given here: the constructor writes the headings on row 4 and the class names in
    // column 0, so the boxes start at column 1.
    return {.kind = ControlKind::stextbox, .name = QLatin1String(field), .field = QLatin1String(field),
            .place = {.row = row, .column = column}};
}

const framework::RecordDecl& declaration()
{
    // Built on the first call and kept for every later window, so nothing in it may depend on one
    // particular window.
    static const framework::RecordDecl d{
        .name = "recpitem",
        .caption = "發票購買設定管理系統",
        .header = "recpseq_v",
        .mainkey = "tradeno",
        .items = {{.view = kSubRanges,
                   .columns = {{"line_no", "項次"}, {"taxno", "稅 別"}, {"brecpno", "起始發票號碼"},
                               {"erecpno", "終止發票號碼"}, {"wakerno", "經辦人代號"},
                               framework::lookedUpName("經辦人名稱", "wakerno", "waker", "wakerno", "wakename"),
                               {"mnote", "說   明"},
                               {"typeno", "銷貨型態"}}}},
        .controls = {
            framework::boundBox("tradeno", "序        號", 0, 0),
            framework::boundBox("titleno", "公司代號", 0, 1),
            {.kind = ControlKind::stextbox, .name = "titlename", .label = "公司名稱", .width = 30,
             .place = {.row = 0, .column = 2, .columnSpan = 3}},
            framework::boundBox("datadate", "建檔日期", 1, 0),
            framework::boundBox("brecpmoth", "始迄月份", 2, 0),
            framework::boundBox("erecpmoth", "~", 2, 1),
            framework::boundBox("rfixmark", "三聯合併二聯序號", 3, 0, ControlKind::chkbox),
            numberCell("rphead3", 5, 1),
            numberCell("init3", 5, 2),
            numberCell("final3", 5, 3),
            numberCell("nowcount3", 5, 4),
            numberCell("rphead2", 6, 1),
            numberCell("init2", 6, 2),
            numberCell("final2", 6, 3),
            numberCell("nowcount2", 6, 4),
        },
    };
    return d;
}

// The number table: its column labels on row 4, a class's label in front of its row.
const char* const kNumberColumns[] = {"類別", "啟始字母", "啟始號碼", "終止號碼", "目前號碼"};
const char* const kTwoCopyRow[] = {"rphead2", "init2", "final2", "nowcount2"};

}  // namespace

Recpitem::Recpitem() : RecordWindow(declaration())
{
    // The bought range is shown only: its boxes never take input here.
    for (const framework::ControlDecl& c : decl().controls)
        if (QWidget* e = controls()->entryWidget(c.name))
            framework::focusController().join(e, [](int) { return false; });
    // What the clerk types is the grid of sub-ranges: Edit and Undo put the focus there.
    pgetkey = QStringLiteral("xbrowse1");
    for (int column = 0; column < int(std::size(kNumberColumns)); ++column)
        controlGrid()->addWidget(new framework::slabel(this, QString::fromUtf8(kNumberColumns[column])), 4, column);
    controlGrid()->addWidget(new framework::slabel(this, QStringLiteral("三聯")), 5, 0);
    m_twoCopyLabel = new framework::slabel(this, QStringLiteral("二聯"));
    controlGrid()->addWidget(m_twoCopyLabel, 6, 0);
    // The direct call covers the record already on show, since a signal sent before the connection
    // is not delivered afterwards.
    connect(this, &framework::stdforms::refreshed, this, [this] { showRange(); });
    showRange();
    framework::stdforms::hideForGood(toolbar()->newbtn);
    framework::stdforms::hideForGood(toolbar()->prnbtn);
    framework::stdforms::hideForGood(navigator()->browbtn);
    // The toolbar's own save is reached only through step(Save) at the end of saveSubRanges.
    // deleteSubRanges asks for no such step, so the bought range itself stays.
    toolbar()->setClick(framework::cmdmenu::Save, [this] { saveSubRanges(); });
    toolbar()->setClick(framework::cmdmenu::Delete, [this] { deleteSubRanges(); });
    toolbar()->seekprg = [this] { searchRange(this); };
    // Editors go by column position in the declaration: 1 is taxno, 4 is wakerno and 7 is typeno,
    // the looked-up name counting as 5. Moving a column there means changing these numbers.
    grid()->setColumnEditor(1, cellList({{QStringLiteral("2")}, {QStringLiteral("3")}}));
    grid()->setColumnEditor(4, clerkCell());
    grid()->setColumnEditor(7, cellList(saleTypeRows()));
    numberLinesOnEntry(grid(), [this] { return pcondflag == framework::COND_EDIT; });
}

// Runs without a current range too: a missing header, or one before its first or past its last
// row, gives a blank company name and a visible two-copy row.
void Recpitem::showRange()
{
    const store::Cursor* h = header();
    const bool range = h && !h->eof() && !h->bof();
    QString kind, name;
    if (range)
        findCompany(h->value(QStringLiteral("titleno")).toString(), kind, &name);
    controls()->setValue(QStringLiteral("titlename"), name.trimmed());
    // With two-copy invoices drawn on the three-copy row the two-copy row is not shown.
    const bool twoCopy = !range || h->value(QStringLiteral("rfixmark")).toInt() != 1;
    m_twoCopyLabel->setVisible(twoCopy);
    for (const char* field : kTwoCopyRow)
        if (QWidget* c = controls()->control(QLatin1String(field)))
            c->setVisible(twoCopy);
}

// No row is changed until subRangeSaveRefusal has passed them all against the range's numbers, so
// a refusal leaves the grid as typed. Dropping and completing the rows follow, and the toolbar
// step comes last.
void Recpitem::saveSubRanges()
{
    store::Cursor* h = header();
    store::Cursor* rows = session().cursor(kSubRanges);
    if (!h || !rows || h->eof() || h->bof())
        return;
    auto value = [h](const char* field) { return h->value(QLatin1String(field)); };
    RangeNumbers range;
    range.three = {value("init3").toString(), value("final3").toString(), value("nowcount3").toString()};
    range.two = {value("init2").toString(), value("final2").toString(), value("nowcount2").toString()};
    QList<SubRange> subRanges;
    // Every row is gathered, also those dropped further down, so an unfinished row still reaches
    // the check.
    for (bool more = rows->goTop(); more && !rows->eof(); more = rows->skip(1))
        subRanges.push_back({framework::rightTrimmed(rows->value(QStringLiteral("taxno")).toString()),
                             rows->value(QStringLiteral("brecpno")).toString(),
                             rows->value(QStringLiteral("erecpno")).toString()});
    if (const QString refusal = subRangeSaveRefusal(subRanges, range); !refusal.isEmpty()) {
        rows->goTop();
        ui::msgbox(refusal);
        return;
    }
    // Rows without a line number or a class are dropped; the others carry their range's
    // serial, company and months.
    auto dropped = [](const store::Cursor& c) {
        return c.value(QStringLiteral("line_no")).toDouble() == 0
            || c.value(QStringLiteral("taxno")).toString().trimmed().isEmpty();
    };
    while (rows->locate(dropped) && rows->remove()) {
    }
    for (bool more = rows->goTop(); more && !rows->eof(); more = rows->skip(1)) {
        rows->replace(QStringLiteral("tradeno"), value("tradeno"));
        rows->replace(QStringLiteral("titleno"), value("titleno"));
        // The field names differ: brecpmoth in the header, brecpmonth in the rows. Only the first
        // six characters are carried over; a shorter text passes whole.
        rows->replace(QStringLiteral("brecpmonth"), value("brecpmoth").toString().left(6));
        rows->replace(QStringLiteral("erecpmonth"), value("erecpmoth").toString().left(6));
    }
    rows->goTop();
    toolbar()->step(framework::cmdmenu::Save);
}

void Recpitem::deleteSubRanges()
{
    if (ui::msgbox(QStringLiteral("Y確定刪除本筆資料")) != ui::IDYES)
        return;
    store::Cursor* rows = session().cursor(kSubRanges);
    if (!rows)
        return;
    bool ok = false;
    QString why;
    {
        // The braces end the transaction's life before the failure branch below reverts the rows
        // and waits on a message box. Each step runs only while ok still holds.
        store::Transaction t({QStringLiteral("tax")});
        ok = t.ok();
        why = t.lastError();
        // After a removal the loop goes back to the top rather than skipping, so it takes
        // whichever row is now first: three rows take three passes, and a failed removal stops it.
        for (bool more = rows->goTop(); ok && more && !rows->eof(); more = rows->goTop())
            ok = rows->remove();
        ok = ok && rows->update(true);
        if (!ok && why.isEmpty())
            why = rows->lastError();
        if (ok && !t.commit()) {
            ok = false;
            why = t.lastError();
        }
    }
    if (!ok) {
        rows->revert();
        ui::msgbox(store::withCause(QStringLiteral("S存檔不成功,請重存!"), why));
        navigator()->last();
    }
    // Runs after success and failure alike, so the grid is read afresh in both cases.
    settings().requeryItems(session(), true);
    toolbar()->idleSet();
    refreshForm();
}

}  // namespace tav::invoices::windows
