/*
 * Asks for the ranges of dates, note numbers and goods codes from which stock notes are pulled
 * into an invoice document. One class serves four windows, each described by an entry of
 * stockPullDecls. The constructor builds the window from its entry and fills the ranges with
 * starting values; on the answer, compose reads the boxes back and turns them into one text,
 * through the entry's own answer function or else through pullAnswer. An empty text means that a
 * date could not be read.
 */
#include "invoices/windows/stock_pull_windows.h"

#include "core/init.h"
#include "core/window_registry.h"
#include "framework/controls/bgetkey.h"
#include "framework/controls/slabel.h"
#include "framework/controls/stextbox.h"
#include "framework/panels/pchoice_w.h"
#include "framework/panels/pchoice_x.h"
#include "invoices/shipment_pull.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"

#include <QComboBox>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tav::invoices::windows {

namespace {

// Translates a pull declaration into the one the base class takes. compose is only stored here and
// runs later, when the window gives its answer. The extra boxes are made at this point, so their
// lists are read anew for each window.
framework::CriteriaDeclaration criteria(const StockPullDecl& d, const std::function<QString()>& compose)
{
    framework::CriteriaDeclaration c;
    c.name = d.name;
    c.caption = d.caption;
    c.composeAnswer = [compose](framework::CriteriaWindow&) { return compose(); };
    if (d.controls)
        c.controls = d.controls();
    c.size = d.size;
    return c;
}

void lookUpIn(framework::bgetkey* box, const QString& picker, const QString& table, const QString& order,
              const QString& key)
{
    box->pshowform = picker;
    box->pshowselect = table;
    box->pshoworder = order;
    box->pshowkey = key;
}

// A date box's text read back; false for text that is no date.
bool typedDate(const QString& text, QDate* date)
{
    *date = text.trimmed().isEmpty() ? QDate() : core::textDate(text.trimmed());
    // Blank text passes with a null date, so a range may be left open; text that cannot be read
    // gives false. The date is written in both cases, so callers must check the result before
    // using it.
    return text.trimmed().isEmpty() || date->isValid();
}

}  // namespace

// The base class is built before the members, so decl is still whole when criteria reads it and is
// moved into m_decl only afterwards. The body must therefore use m_decl and no longer decl.
StockPullWindow::StockPullWindow(StockPullDecl decl)
    : CriteriaWindow(criteria(decl, [this] { return compose(); })),
      Pchoice_x1(new framework::pchoice_x(this, QStringLiteral("Pchoice_x1"))),
      Pchoice_w1(new framework::pchoice_w(this, QStringLiteral("Pchoice_w1"))),
      Pchoice_w3(new framework::pchoice_w(this, QStringLiteral("Pchoice_w3"))),
      m_decl(std::move(decl))
{
    Pchoice_x1->Slabel1->setText(m_decl.dateLabel);
    Pchoice_w1->Slabel1->setText(m_decl.noteLabel);
    Pchoice_w3->Slabel1->setText(QStringLiteral("貨品代號 從"));
    // Both ends of a range get the same look-up, so a number can be picked for either.
    for (framework::bgetkey* b : {Pchoice_w1->xbeginno, Pchoice_w1->xendno})
        lookUpIn(b, m_decl.notePicker, m_decl.noteTable, m_decl.noteOrder, QStringLiteral("tradeno"));
    for (framework::bgetkey* b : {Pchoice_w3->xbeginno, Pchoice_w3->xendno})
        lookUpIn(b, QStringLiteral("seekgood"), QStringLiteral("goods"), QStringLiteral("goodn"), QStringLiteral("goodno"));

    // The starting ranges cover every note: its earliest and latest dates (the notes' number
    // order need not follow their dates), the lowest and highest numbers and goods codes.
    const PullDefaults d = pullDefaults(m_decl.noteTable);
    QDate first = d.ranges.firstDate;
    QDate last = d.ranges.lastDate;
    // Without any note there are no dates to start from. A declaration with todayWithoutNotes then
    // starts both ends at today; the others keep the dates that pullDefaults gave.
    if (!d.anyNote && m_decl.todayWithoutNotes)
        first = last = QDate::currentDate();
    Pchoice_x1->xbeginno->setText(core::dateText(first));
    Pchoice_x1->xendno->setText(core::dateText(last));
    Pchoice_w1->xbeginno->setText(d.ranges.firstNote);
    Pchoice_w1->xendno->setText(d.ranges.lastNote);
    Pchoice_w3->xbeginno->setText(d.ranges.firstGoods);
    Pchoice_w3->xendno->setText(d.ranges.lastGoods);

    // Lists named here also accept text that is not among their entries. A name without a matching
    // list is passed over.
    for (const QString& list : m_decl.typedLists)
        if (auto* c = controls()->control<QComboBox>(list))
            c->setEditable(true);

    if (auto* column = qobject_cast<QVBoxLayout*>(layout())) {
        // Inserting at 0, 1 and 2 puts the dates, notes and goods above whatever the base class
        // has already laid out, in that order.
        int at = 0;
        for (QWidget* range : {static_cast<QWidget*>(Pchoice_x1), static_cast<QWidget*>(Pchoice_w1),
                               static_cast<QWidget*>(Pchoice_w3)})
            column->insertWidget(at++, range);
    }
}

// Only the dates are checked; note numbers and goods codes go on as typed, and the order of the
// two ends is not compared.
QString StockPullWindow::compose()
{
    PullCriteria c;
    if (!typedDate(Pchoice_x1->xbeginno->text(), &c.firstDate) || !typedDate(Pchoice_x1->xendno->text(), &c.lastDate)) {
        ui::msgbox(QStringLiteral("W日期輸入錯誤"));
        return QString();
    }
    c.firstNote = Pchoice_w1->xbeginno->text();
    c.lastNote = Pchoice_w1->xendno->text();
    c.firstGoods = Pchoice_w3->xbeginno->text();
    c.lastGoods = Pchoice_w3->xendno->text();
    return m_decl.answer ? m_decl.answer(c, *controls()) : pullAnswer(c);
}

namespace {

// The shipment pull's boxes: the document kind (typed or chosen) and the department, whose
// list shows each code with its name and whose value is the code.
framework::ControlTable shipmentBoxes()
{
    using framework::ControlKind;
    // The first entry of each list is empty, so that no kind or department need be chosen. If a
    // query fails, that entry is all the list holds.
    QStringList kinds{QString()};
    QStringList depts{QString()};
    store::Connection& db = store::connection();
    QSqlQuery& k = db.prepared(QStringLiteral("SELECT tkindname FROM st.tkind ORDER BY tkindno, _rid"));
    if (k.exec())
        while (k.next())
            kinds << k.value(0).toString();
    k.finish();
    QSqlQuery& d = db.prepared(QStringLiteral("SELECT deptno, deptname FROM ga.dept ORDER BY deptno, _rid"));
    // The code is padded to two characters so that shipmentPullAnswer can cut it off again with
    // left(2): code 01 is listed as 01, a blank and the name, and a one-letter code A comes back
    // as A with a blank behind it. Padding and cut must be changed together.
    if (d.exec())
        while (d.next())
            depts << d.value(0).toString().leftJustified(2) + QLatin1Char(' ') + d.value(1).toString().trimmed();
    d.finish();
    return {
        {.kind = ControlKind::combo, .name = "combo5", .label = "單據類別", .width = 20, .items = kinds, .place = {.row = 0, .column = 0}},
        {.kind = ControlKind::combo, .name = "combo2", .label = "部       門", .width = 18, .items = depts, .place = {.row = 1, .column = 0}},
    };
}

QString shipmentPullAnswer(const PullCriteria& c, const framework::ControlSet& boxes)
{
    ShipmentCriteria s{c.firstNote, c.lastNote, c.firstGoods, c.lastGoods, c.firstDate, c.lastDate,
                       boxes.value(QStringLiteral("combo2")).toString().left(2), boxes.value(QStringLiteral("combo5")).toString()};
    return shipmentAnswer(s);
}

}  // namespace

// The entries are filled by position and built once. Only the first names extra boxes and an
// answer function of its own; the other three stop before those fields, so their windows show just
// the ranges and answer through pullAnswer.
const std::vector<StockPullDecl>& stockPullDecls()
{
    static const std::vector<StockPullDecl> decls = {
        {QStringLiteral("outrecpform"), QStringLiteral("銷貨資料轉入視窗"), QStringLiteral("銷貨期間 從"),
         QStringLiteral("銷貨單號 從"), QStringLiteral("seekoutp"), QStringLiteral("outp"), QStringLiteral("outpn"), false,
         shipmentBoxes, {QStringLiteral("combo5")}, shipmentPullAnswer, QSize(520, 250)},
        {QStringLiteral("obrecpform"), QStringLiteral("銷貨退回資料轉入視窗"), QStringLiteral("銷退期間 從"),
         QStringLiteral("銷退單號 從"), QStringLiteral("seekoutpback"), QStringLiteral("outback"), QStringLiteral("outbn"),
         true},
        {QStringLiteral("ipbrecpform"), QStringLiteral("進貨退回資料轉入視窗"), QStringLiteral("進退期間 從"),
         QStringLiteral("進退單號 從"), QStringLiteral("seekibp"), QStringLiteral("inpback"), QStringLiteral("inpbn"),
         false},
        {QStringLiteral("inprecpform"), QStringLiteral("進貨資料轉入視窗"), QStringLiteral("進貨期間 從"),
         QStringLiteral("進貨單號 從"), QStringLiteral("seekinp"), QStringLiteral("inp"), QStringLiteral("inpn"),
         true},
    };
    return decls;
}

void registerStockPullWindows(core::WindowRegistry& registry)
{
    for (const StockPullDecl& d : stockPullDecls())
        registry.addForm<StockPullWindow>(d.name, core::WindowMode::Modal,
                                          [d](const core::WindowArgs&) { return new StockPullWindow(d); });
}

}  // namespace tav::invoices::windows
