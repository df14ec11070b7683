/*
 * Builds the company record window from a declaration and adds what the general record window
 * lacks: code drop-downs with looked-up names, calendar buttons, a check before saving, and a
 * search and a browse of its own. The table kCodeLists ties each code field to its code table and
 * name box, and the declaration, the constructor and showNames all loop over it. Search passes its
 * answer through the global text cTitleno, which goToCode turns into a move of the header cursor
 * and a refresh of the form.
 */
#include "master/windows/company.h"

#include "core/globals.h"
#include "core/window_registry.h"
#include "core/init.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/base/pick_call.h"
#include "framework/base/window_access.h"
#include "framework/controls/simple_controls.h"
#include "framework/rules/entry_rule.h"
#include "framework/rules/fixed_width.h"
#include "lookup/browse_rows.h"
#include "master/windows/code_name_list.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"

#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QPushButton>

namespace tav::master::windows {

namespace {

using framework::ControlDecl;
using framework::ControlKind;

// A drop-down over a code table and the name box below it.
struct CodeList {
    const char* field;
    CodeTable table;
    const char* nameBox;
};
// A new entry needs both its field and its name box among the controls of declaration(): the
// constructor uses the name box's widget without a null test.
const CodeList kCodeLists[] = {
    {"areano", {"taxarea", "areano", "areaname"}, "areaname"},
    {"busitypeno", {"busitype", "busitypeno", "busitypena"}, "busitypena"},
    {"tpayno", {"tpay", "tpayno", "tpayname"}, "tpayname"},
};

// The date boxes with a calendar button beside them.
const char* const kCalendarDates[] = {"datadate", "clsdate", "clsdate1"};

// Adds the fixed choices to a bound combo; the code drop-downs get no items here, as the
// constructor fills them from their tables.
ControlDecl list(const char* field, const char* label, QStringList items, int row, int column)
{
    ControlDecl d = framework::boundBox(field, label, row, column, ControlKind::combo);
    d.items = std::move(items);
    return d;
}

const QStringList kCheckCodes{
    "1.由左最高起依* 1 3 7 9 之數 2.累加 3.以9-累加值之個位數", "A=數字8碼 B=A/13取商 A-B*13取個位",
    "檢查碼使用方式請參考使用說明", "3x6+4x5+7x10+8x9/100餘", "自訂函數udfchkrecno"};
const QStringList kLayouts{"八行", "N行", "八行(不套表)", "六行", "六行[不套表]", "只有進銷存使用", "5行", "A4",
                           "只有進銷存", "三聯140X75"};

framework::RecordDecl declaration()
{
    framework::RecordDecl d{
        .name = "company",
        .caption = "公司資料建立系統",
        .header = "company",
        .headerOrder = "companyn",
        .mainkey = "titleno",
        .controls = {
            {.kind = ControlKind::fgetkey, .name = "fgetkey1", .label = "公司代號", .field = "titleno",
             .lookup = {.picker = "seekcompany", .table = "company", .order = "companyn", .key = "titleno", .mainkey = true},
             .place = {.row = 0, .column = 0}},
            framework::boundBox("datadate", "建立日期", 0, 1, ControlKind::stextbox),
            framework::boundBox("titlename", "公司名稱", 1, 0),
            framework::boundBox("addresss", "住        址", 2, 0),
            framework::boundBox("tel1", "電        話", 3, 0),
            framework::boundBox("fax1", "傳        真", 3, 1),
            framework::boundBox("president", "負  責  人", 4, 0),
            framework::boundBox("taxno", "稅籍編號", 4, 1),
            framework::boundBox("idno", "統一編號", 5, 0),
            framework::boundBox("areano", "區域代號", 6, 0, ControlKind::combo),
            framework::boundBox("areaname", "區域名稱", 6, 1, ControlKind::stextbox),
            framework::boundBox("clsdate", "進項關帳日期", 7, 0, ControlKind::stextbox),
            framework::boundBox("clsdate1", "銷項關帳日期", 7, 1, ControlKind::stextbox),
            framework::boundBox("busitypeno", "申報種類", 8, 0, ControlKind::combo),
            framework::boundBox("busitypena", "申報名稱", 8, 1, ControlKind::stextbox),
            framework::boundBox("tpayno", "總繳代號", 9, 0, ControlKind::combo),
            framework::boundBox("tpayname", "總繳名稱", 9, 1, ControlKind::stextbox),
            list("chkrpno", "發票檢查碼", kCheckCodes, 10, 0),
            list("recpform", "發 票 格 式", kLayouts, 11, 0),
            framework::boundBox("ap401no", "申報書檔案編號", 12, 0),
        },
        .viewdbf = false,
        .helpBar = true,
        .keyRequired = true,
    };
    // boundBox ties each box to the field it is given, so the name boxes arrive bound as well.
    // Clearing the field unties areaname, busitypena and tpayname from the company record, and
    // showNames becomes their source.
    for (ControlDecl& c : d.controls)
        for (const CodeList& l : kCodeLists)
            if (c.name == QLatin1String(l.nameBox))
                c.field.clear();   // the name boxes show looked-up names
    return d;
}

}  // namespace

company::company() : RecordWindow(declaration())
{
    framework::stdforms::hideForGood(toolbar()->prnbtn);
    for (const CodeList& l : kCodeLists) {
        // The name follows from the code, so the user cannot enter it.
        controls()->entryWidget(QString::fromLatin1(l.nameBox))->setEnabled(false);
        if (auto* c = controls()->control<QComboBox>(QString::fromLatin1(l.field))) {
            // Filled before the signal is connected, so that loading the rows does not set off a
            // name lookup for this list.
            fillCodeNameList(c, l.table);
            connect(c, &QComboBox::currentTextChanged, this, [this] { showNames(); });
        }
    }
    for (const char* date : kCalendarDates)
        addCalendarButton(QString::fromLatin1(date));
    controls()->entryWidget(QStringLiteral("datadate"))->installEventFilter(this);
    // Needed beside currentTextChanged, which stays silent when the next record has the same code
    // as the last.
    connect(this, &framework::stdforms::refreshed, this, [this] { showNames(); });
    toolbar()->setClick(framework::cmdmenu::Save, [this] { save(); });
    toolbar()->seekprg = [this] { search(); };
    navigator()->setBrowseAction([this] { browse(); });
    // Comes last, so that the first display already finds the lists filled and the name lookups
    // connected.
    refreshForm();
}

// The constructor installs this filter on the datadate box. The date is set only in the new and
// edit states, so passing through the box while viewing changes nothing, and a date already there
// is kept. The event still goes on to the base class, as the box needs its focus handling.
bool company::eventFilter(QObject* watched, QEvent* event)
{
    // The creation date takes today's date when it is entered empty.
    if (event->type() == QEvent::FocusIn && (pcondflag == framework::COND_NEW || pcondflag == framework::COND_EDIT)
        && controls()->value(QStringLiteral("datadate")).toString().trimmed().isEmpty())
        controls()->setValue(QStringLiteral("datadate"), core::dateText(QDate::currentDate()));
    return framework::RecordWindow::eventFilter(watched, event);
}

// Sets all three names again whichever code changed, at the cost of one query each. A code missing
// from its table gives an empty name, which also clears the name left by the previous record.
void company::showNames()
{
    for (const CodeList& l : kCodeLists)
        controls()->setValue(QString::fromLatin1(l.nameBox),
                             codeName(l.table, controls()->value(QString::fromLatin1(l.field)).toString().trimmed()));
}

QPushButton* company::calendarButton(const QString& date) const
{
    // Relies on addCalendarButton naming its buttons this way, for example cale_clsdate for
    // clsdate. The result is null for a date box without a button.
    return findChild<QPushButton*>(QStringLiteral("cale_") + date);
}

void company::save()
{
    // An index of -1 means that no item is selected, while the first item has index 0 and counts
    // as chosen. A missing control counts as not chosen and so blocks the save.
    auto chosen = [this](const char* name) {
        auto* c = controls()->control<QComboBox>(QString::fromLatin1(name));
        return c && c->currentIndex() >= 0;
    };
    if (!chosen("chkrpno") || !chosen("recpform")) {
        ui::msgbox(QStringLiteral("W發票格式 或 檢查碼 沒有選擇，請先選擇"));
        return;
    }
    // The constructor put this method in the place of the Save click, so the toolbar's own step
    // has to be called from here for the save to go ahead.
    toolbar()->step(framework::cmdmenu::Save);
}

void company::goToCode(const QString& code)
{
    store::Cursor* h = header();
    if (!h)
        return;
    // Both sides are trimmed at the right, so a code padded with blanks to its field width matches
    // the same code without them.
    const QString wanted = framework::rightTrimmed(code);
    // When no row has the code, the first row is shown.
    if (!h->locate([&](const store::Cursor& c) { return framework::rightTrimmed(c.value(QStringLiteral("titleno")).toString()) == wanted; }))
        h->goTop();
    refreshForm();
}

void company::search()
{
    // Blanked beforehand, so that a code left by an earlier search is not taken for the answer of
    // this one. If it stays blank, goToCode looks for a blank code and falls back to the first
    // row.
    core::globals().setText(QStringLiteral("cTitleno"), QString(10, QLatin1Char(' ')));
    framework::openFrom(this, QStringLiteral("companysfmt"));
    const QString code = core::globals().text(QStringLiteral("cTitleno"));
    if (code.startsWith(QLatin1String("NOSHOW")))
        refreshForm();   // a cancelled search stays on its record
    else
        goToCode(code);
}

void company::browse()
{
    // The window name given to the navigator and the one given to browseRows must stay the same,
    // or the rows would not belong to the window shown.
    navigator()->browse(QStringLiteral("lookcompanybrs"), QStringLiteral("cTitleno"), QString(),
                        [](store::DataSession& s, const QString& alias) {
                            return lookup::browseRows(s, QStringLiteral("lookcompanybrs"), alias);
                        });
}

}  // namespace tav::master::windows
