/*
 * Edits the export details of one existing line at a time over a view. The constructor strips the
 * toolbar down to what an edit needs; search() exchanges the wanted line with its picker through
 * two global variables, then moves the view's cursor there. The goods-name default is reached by
 * two ways, from edit() and from the focus event of the box. Both go through fillGoodsName(),
 * which tests the edit state and the emptiness of the box itself, so a repeated call does no harm.
 */
#include "registers/windows/outrecp0.h"

#include "core/globals.h"
#include "core/param_catalogue.h"
#include "core/window_registry.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/base/focus_controller.h"
#include "framework/base/pick_call.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "framework/controls/text_control.h"
#include "framework/forms/field_binding.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"

#include <QEvent>
#include <QGridLayout>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tav::registers::windows {

namespace {

using framework::ControlKind;

const QString kView = QStringLiteral("outrecp0_v");
const QString kGoodName = QStringLiteral("goodname");

// The boxes that show the line and take no input.
const char* const kShownOnly[] = {"billno", "line_no", "recpno", "recpdate", "amount", "recpfmt"};

const framework::RecordDecl& declaration()
{
    // Being static, the declaration is built at the first call and lives until the program ends,
    // so the reference given to the base class stays valid for every window.
    static const framework::RecordDecl d{
        .name = "outrecp0",
        .caption = "零稅率發票資料管理系統",
        .header = kView,
        .mainkey = "billno",
        .controls = {
            framework::boundBox("billno", "序        號", 0, 0),
            framework::boundBox("line_no", "項        次", 0, 1),
            framework::boundBox("recpno", "發票號碼", 1, 0),
            framework::boundBox("recpdate", "發票日期", 1, 1),
            framework::boundBox("amount", "銷售金額", 2, 0),
            framework::boundBox("recpfmt", "發票格式", 2, 1),
            framework::boundBox("goodname", "貨務或勞務名稱", 3, 0),
            framework::boundBox("goodqty", "貨務或勞務數量", 3, 1),
            {.kind = ControlKind::getkey, .name = "noutna", .label = "文件名稱", .field = "noutna", .place = {.row = 5, .column = 0}},
            {.kind = ControlKind::getkey, .name = "noutno", .label = "文件號碼", .field = "noutno", .place = {.row = 5, .column = 1}},
            {.kind = ControlKind::getkey, .name = "youtna", .label = "類別名稱", .field = "youtna", .place = {.row = 7, .column = 0}},
            {.kind = ControlKind::getkey, .name = "youtno", .label = "報單號碼", .field = "youtno", .place = {.row = 7, .column = 1}},
            framework::boundBox("enddate", "結  關  日", 8, 0),
            {.kind = ControlKind::combo, .name = "outtype", .label = "外銷方式", .field = "outtype",
             .items = {"1 經海關", "2 非經海關", "3 郵寄", "4 扣底聯", "5 收入請款單", "6 其他"}, .place = {.row = 8, .column = 1}},
            framework::boundBox("tale", "計數", 9, 0),
        },
        .helpBar = true,
    };
    return d;
}

bool editing(int condflag) { return condflag == framework::COND_NEW || condflag == framework::COND_EDIT; }

}  // namespace

Outrecp0::Outrecp0() : RecordWindow(declaration())
{
    toolbar()->pmainfield = QStringLiteral("billno");
    // No new line, no delete and no print here: the lines are made by the register.
    for (auto b : {framework::cmdmenu::New, framework::cmdmenu::Delete, framework::cmdmenu::Print}) {
        // Each of the three buttons is hidden, disabled and given an empty click handler, so a
        // click that still reached one would do nothing.
        toolbar()->button(b)->setVisible(false);
        toolbar()->button(b)->setEnabled(false);
        toolbar()->setClick(b, [] {});
    }
    toolbar()->setClick(framework::cmdmenu::Search, [this] { search(); });
    toolbar()->setClick(framework::cmdmenu::Edit, [this] { edit(); });
    navigator()->setVisible(false);
    // The callback answers false whatever it is passed. This loop has to name every box that shows
    // the line only; a bound box missing from kShownOnly would be open to input.
    for (const char* name : kShownOnly)
        framework::focusController().join(controls()->entryWidget(QString::fromLatin1(name)), [](int) { return false; });

    auto* groupOut = new framework::slabel(this);
    groupOut->setText(QStringLiteral("非經海關出口證明文件"));
    // The declared controls leave grid rows 4 and 6 free: the document boxes stand in rows 5 and
    // 7, and the two headings go directly above them. Moving those boxes means moving the headings
    // too.
    controlGrid()->addWidget(groupOut, 4, 0);
    auto* groupIn = new framework::slabel(this);
    groupIn->setText(QStringLiteral("經海關出口證明文件"));
    controlGrid()->addWidget(groupIn, 6, 0);

    addCalendarButton(QStringLiteral("enddate"));

    // Without this filter eventFilter() would not see the focus event, and the default would come
    // from edit() alone.
    controls()->entryWidget(kGoodName)->installEventFilter(this);
}

bool Outrecp0::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested first, so the box is looked up by name only for focus events. The
    // event goes on to the base class in either case, and the box gets its focus as usual.
    if (event->type() == QEvent::FocusIn && watched == controls()->entryWidget(kGoodName))
        fillGoodsName();
    return RecordWindow::eventFilter(watched, event);
}

void Outrecp0::fillGoodsName()
{
    // Only while editing: an idle window never changes the buffered row.
    if (!editing(pcondflag) || !controls()->value(kGoodName).toString().trimmed().isEmpty())
        return;
    controls()->setValue(kGoodName, core::mark(core::param::mark205_zeroname));
}

void Outrecp0::edit()
{
    // The state is read after the step, so nothing is filled or focused if the window did not
    // reach an edit state.
    toolbar()->step(framework::cmdmenu::Edit);
    if (!editing(pcondflag))
        return;
    fillGoodsName();
    // This move can raise the focus event that calls fillGoodsName() again; the name filled just
    // before makes that second call return early, unless the parameter itself is blank.
    framework::focusController().moveFocusTo(controls()->entryWidget(kGoodName));
}

void Outrecp0::search()
{
    // Clearing cBillno first keeps the result of an earlier search from being taken for the answer
    // of this one.
    core::globals().setText(QStringLiteral("cBillno"), QString());
    framework::openFrom(this, QStringLiteral("outrecp0sfmt"));
    const QString billno = core::globals().text(QStringLiteral("cBillno"));
    if (billno.startsWith(QLatin1String("NOSHOW")))
        return;
    const double lineNo = core::globals().number(QStringLiteral("nLine_no"));
    // The view is read again before the cursor is placed, so the line is sought among the fresh
    // rows and the position found is the one shown by refreshForm().
    session().requery(kView);
    if (store::Cursor* view = header()) {
        const QString wanted = billno.trimmed();
        // Both parts of the key must agree, since lines can share a billno. The text is compared
        // without outer blanks on either side, and the line number as a number, so 3 and 3.0 are
        // the same line.
        if (!view->locate([&](const store::Cursor& c) {
                return c.value(QStringLiteral("billno")).toString().trimmed() == wanted &&
                       c.value(QStringLiteral("line_no")).toDouble() == lineNo;
            }))
            view->goTop();
        if (view->eof())
            view->goTop();
    }
    refreshForm();
}

}  // namespace tav::registers::windows
