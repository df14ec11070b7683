/*
 * Builds a query window and a result list for each kind of document from one row of settings. A
 * typed number is the answer by itself; otherwise gather() turns the date range and the partner
 * into a SELECT whose rows the list shows. The boxes act on each other: leaving the number box
 * with a number locks the range boxes and fills them from the document, and entering it again
 * unlocks them. The callbacks keep references to the settings, which is why these live in a static
 * table.
 */
#include "lookup/windows/document_queries.h"

#include "core/window_registry.h"
#include "framework/controls/key_box.h"
#include "framework/rules/catalogue_sql.h"
#include "lookup/windows/query_boxes.h"
#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "platform/text/trim.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

namespace tav::lookup::windows {

namespace {

using framework::ControlKind;
using framework::GridColumn;
using framework::QueryWindow;

// The captions are UTF-8 literals, so they must not go through a Latin-1 conversion.
QString S(const char* s) { return QString::fromUtf8(s); }

// One entry serves twice: gather() selects the field and the result list shows it under the
// caption.
struct ListColumn {
    const char* field;
    const char* caption;
};

// What sets one document's pair apart from the others.
struct Member {
    const char* query;
    const char* queryCaption;
    const char* list;
    const char* listCaption;
    const char* table;         // the document header table
    const char* number;        // its number field
    const char* numberLabel;
    const char* picker;
    // Holds ISO date text, which gather() compares as text.
    const char* dateField;
    const char* rangeLabel;
    // Decides the partner's master table, fields, labels and picker, and whether leaving the
    // partner box looks the name up.
    bool customer;             // the partner: customer (ctm) or supplier (sup)
    const char* handBack;
    // Padded to ten positions for three of the documents; that of the sales returns is the bare
    // six letters.
    const char* cancelValue;
    std::vector<ListColumn> columns;   // of the result list; "tamount" in the amount mask
};

const Member& member(Document d)
{
    // The value of Document is the index into this table, so the rows must stay in the order of
    // the enum. Being static, they outlive the windows whose callbacks refer to them.
    static const Member members[] = {
        {"outrecpsfmt", "銷貨發票查詢處理", "lookoutrecp", "銷貨發票單據瀏覽", "outrecp", "recpno", "發票號碼", "seekoutrecp",
         "recpdate", "查詢發票日期範圍", true, "cRecpno", "NOSHOW    ",
         {{"recpno", "發票號碼"}, {"recpdate", "發票日期"}, {"ctmno", "客戶代號"}, {"ctmname", "發票抬頭"},
          {"tamount", "發票金額"}, {"titleno", "公司代號"}}},
        {"inprecpsfmt", "進貨發票查詢處理", "lookinprecp", "進貨發票單據瀏覽", "inprecp", "recpno", "發票號碼", "seekinprecp",
         "recpdate", "查詢發票日期範圍", false, "cRecpno", "NOSHOW    ",
         {{"recpno", "發票號碼"}, {"recpdate", "發票日期"}, {"supno", "廠商代號"}, {"supname", "廠商名稱"}, {"tamount", "發票金額"}}},
        {"obrecpsfmt", "銷退發票查詢處理", "lookobrecp", "銷退發票單據瀏覽", "obrecp", "billno", "序        號", "seekobrecp",
         "datadate", "日期範圍", true, "cBillno", "NOSHOW",
         {{"billno", "序        號"}, {"datadate", "日       期"}, {"ctmno", "客戶代號"}, {"ctmname", "客戶名稱"}, {"tamount", "發票金額"}}},
        {"ipbrecpsfmt", "進退發票查詢處理", "lookipbrecp", "進退發票單據瀏覽", "ipbrecp", "billno", "序        號", "seekipbrecp",
         "datadate", "進退發票日期範圍", false, "cBillno", "NOSHOW    ",
         {{"billno", "序       號"}, {"datadate", "日        期"}, {"supno", "廠商代號"}, {"supname", "廠商名稱"}, {"tamount", "發票金額"}}},
    };
    return members[int(d)];
}

QString partnerCode(const Member& m) { return S(m.customer ? "ctmno" : "supno"); }
QString partnerTable(const Member& m) { return S(m.customer ? "ctm" : "sup"); }
QString partnerName(const Member& m) { return S(m.customer ? "ctmname" : "supname"); }

// The partner's name box is left out because opening() disables it for good; unlocking the range
// must not open it.
const QStringList kRangeBoxes{QStringLiteral("partner"), QStringLiteral("date1"), QStringLiteral("date2")};

// The partner's name from its master, shown when the code is found.
void showPartnerName(QueryWindow& w, const Member& m, const QString& code, bool emptyWhenMissing)
{
    // A blank code counts as not found, without a lookup. With emptyWhenMissing false such a code,
    // or an unknown one, leaves the name shown before in place; with true it clears it.
    bool found = false;
    const QString name = code.trimmed().isEmpty() ? QString() : nameOf(partnerTable(m), partnerCode(m), partnerName(m), code, &found);
    if (found || emptyWhenMissing)
        w.controls()->setValue(QStringLiteral("partnername"), name);
}

// Leaving the number box: a number given switches the range boxes off and shows the
// document's partner and date; one not on file empties them.
bool numberLeft(QWidget* control, const Member& m)
{
    // The result is true on each path, so a number not on file is reported but not refused here.
    QueryWindow* w = queryOf(control);
    if (!w)
        return true;
    const QString typed = boxText(*w, QStringLiteral("number"), 10);
    const bool blank = typed.trimmed().isEmpty();
    // Done before the lookup, so the range boxes are locked for an unknown number too.
    enableBoxes(*w, kRangeBoxes, blank);
    if (blank)
        return true;
    const store::TableDef* t = store::findTable(S(m.table));
    std::vector<store::FieldDef> f;
    QSqlQuery q(store::connection().db());
    bool found = false;
    // The definitions come back in the order asked for, and the code below counts on it: f[0] the
    // number, f[1] the partner, f[2] the date.
    if (t && framework::catalogueFields(*t, {S(m.number), partnerCode(m), S(m.dateField)}, &f)) {
        // Names from the catalogue go into the text while the typed number is bound as a value. If
        // a number occurs more than once, the row stored first is taken.
        q.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY _rid LIMIT 1")
                      .arg(f[1].name, f[2].name, framework::sqlTableName(*t), f[0].name));
        // The box text may carry trailing blanks up to its width; "A12" padded to ten positions is
        // looked up as "A12".
        q.addBindValue(text::rightTrimmed(typed));
        found = q.exec() && q.next();
    }
    if (!found) {
        framework::keyBoxMessage(QStringLiteral("此資料不在檔內"));
        // Values of a document found earlier must not stay beside a number that does not exist.
        for (const char* box : {"partner", "partnername", "date1", "date2"})
            w->controls()->setValue(QLatin1String(box), QString());
        return true;
    }
    w->controls()->setValue(QStringLiteral("partner"), q.value(0).toString());
    // True, so that a partner missing from its master clears the name of the previous one.
    showPartnerName(*w, m, q.value(0).toString(), true);
    const QDate date = QDate::fromString(q.value(1).toString(), Qt::ISODate);
    // Both ends get the document's own date, so the range shrinks to that one day.
    showDate(*w, QStringLiteral("date1"), date);
    showDate(*w, QStringLiteral("date2"), date);
    return true;
}

// The number box switches the range boxes on whenever it takes the focus.
class EnableOnFocus : public QObject {
public:
    // The box is the parent and deletes the filter with itself, so nobody else needs to keep or
    // free it.
    EnableOnFocus(QueryWindow* w, QObject* box) : QObject(box), m_window(w) { box->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Without this the range boxes would stay locked after a number was given, and the user
        // could not go back to a search by range. If the number is still there on leaving,
        // numberLeft() locks them again.
        if (e->type() == QEvent::FocusIn)
            enableBoxes(*m_window, kRangeBoxes, true);
        // False lets the event go on to the box, which still has to take the focus.
        return false;
    }

private:
    QueryWindow* m_window;
};

// Runs on the built window and adds what the declaration does not cover: the starting range, the
// heading above the dates, the filter on the number box and the name lookup while typing.
void opening(QueryWindow& w, const Member& m)
{
    auto [first, last] = dateSpan(S(m.table), S(m.dateField));
    // With no dated document there is no span, and both ends become today.
    if (!first.isValid())
        first = last = QDate::currentDate();
    showDate(w, QStringLiteral("date1"), first);
    showDate(w, QStringLiteral("date2"), last);
    if (QWidget* name = w.controls()->entryWidget(QStringLiteral("partnername")))
        name->setEnabled(false);
    // Row 2 was left free by the places in the declaration, between the partner in row 1 and the
    // dates in row 3; the heading spans both columns.
    if (auto* grid = w.findChild<QGridLayout*>()) {
        auto* label = new QLabel(S(m.rangeLabel), &w);
        label->setObjectName(QStringLiteral("Label1"));
        grid->addWidget(label, 2, 0, 1, 2);
    }
    if (QWidget* number = w.controls()->entryWidget(QStringLiteral("number")))
        new EnableOnFocus(&w, number);
    // Every keystroke in the partner box shows the name of the code typed so far, when found.
    if (auto* partner = qobject_cast<QLineEdit*>(w.controls()->entryWidget(QStringLiteral("partner"))))
        QObject::connect(partner, &QLineEdit::textEdited, &w, [&w, &m] {
            // textEdited comes from the user's typing only, not from text set by code, which is
            // why numberLeft() shows the name itself. A code still incomplete is usually not on
            // file, hence the false below: the name is not wiped at each key. The window is the
            // context of the connection, so the references end with it.
            const QString code = boxText(w, QStringLiteral("partner"), 10);
            if (!code.trimmed().isEmpty())
                showPartnerName(w, m, code, false);
        });
}

// The documents of the date range, of the partner when one is given, by number.
framework::QueryGather gather(const QueryWindow& w, const Member& m)
{
    framework::QueryGather g;
    const store::TableDef* t = store::findTable(S(m.table));
    QStringList names;
    for (const ListColumn& c : m.columns)
        names << S(c.field);
    // An unknown table or field returns a gather without SQL.
    if (!t || !framework::catalogueFields(*t, names, &g.fields))
        return g;
    const QString date = S(m.dateField);
    const QDate from = boxDate(w, QStringLiteral("date1"));
    const QDate to = boxDate(w, QStringLiteral("date2"));
    // The first test is needed because an empty text sorts before every date and would pass the
    // second one. ISO dates sort as text in date order, so plain comparisons do.
    QStringList where{date + QStringLiteral(" <> ''"), date + QStringLiteral(" <= ?")};
    // The placeholder is in the text whatever the box holds, so a value must be bound for it even
    // when the date is empty.
    g.params << (to.isValid() ? to.toString(Qt::ISODate) : QString());
    if (!to.isValid())
        where << QStringLiteral("0");   // an empty to date matches nothing
    // Without a from date the range is open at its lower end.
    if (from.isValid()) {
        where << date + QStringLiteral(" >= ?");
        // Values are bound by position, so each must be added in the order of its condition: to
        // date, from date, partner.
        g.params << from.toString(Qt::ISODate);
    }
    const QString partner = boxText(w, QStringLiteral("partner"), 10);
    if (!partner.trimmed().isEmpty()) {
        where << partnerCode(m) + QStringLiteral(" = ?");
        g.params << text::rightTrimmed(partner);
    }
    // With all boxes filled, a sales invoice query reads WHERE recpdate <> '' AND recpdate <= ?
    // AND recpdate >= ? AND ctmno = ? ORDER BY recpno, _rid.
    g.sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4, _rid")
                .arg(names.join(QLatin1String(", ")), framework::sqlTableName(*t), where.join(QLatin1String(" AND ")), S(m.number));
    return g;
}

}  // namespace

framework::QueryDeclaration documentQueryDeclaration(Document document)
{
    // The callbacks below capture this by reference and run after this function has returned,
    // which holds only because member() returns a row of its static table.
    const Member& m = member(document);
    framework::QueryDeclaration d;
    d.caption = S(m.queryCaption);
    d.controls = {
        {.kind = ControlKind::fgetkey, .name = "number", .label = S(m.numberLabel), .width = 10,
         .leave = [&m](QWidget* c) { return numberLeft(c, m); },
         .lookup = {.picker = S(m.picker), .table = S(m.table), .key = S(m.number), .exitcond = true},
         .place = {.row = 0, .column = 0}, .start = QString(10, QLatin1Char(' '))},
        {.kind = ControlKind::fgetkey, .name = "partner", .label = S(m.customer ? "客戶代號" : "廠商代號"), .width = 10,
         .leave = [&m](QWidget* c) {
             // Only for suppliers does leaving the box look the name up again: a blank code clears
             // it, an unknown one keeps the name shown. For customers the name follows the typing
             // alone.
             if (QueryWindow* w = queryOf(c); w && !m.customer) {
                 const QString code = boxText(*w, QStringLiteral("partner"), 10);
                 showPartnerName(*w, m, code, code.trimmed().isEmpty());
             }
             return true;
         },
         .lookup = {.picker = S(m.customer ? "seekctm" : "seeksup"), .table = partnerTable(m), .key = partnerCode(m)},
         .place = {.row = 1, .column = 0}, .start = QString(10, QLatin1Char(' '))},
        {.kind = ControlKind::getkey, .name = "partnername", .label = S(m.customer ? "客戶名稱" : "廠商名稱"), .width = 50,
         .place = {.row = 1, .column = 1}, .start = QString()},
        {.kind = ControlKind::stextbox, .name = "date1", .label = "從:", .width = 10, .place = {.row = 3, .column = 0},
         .start = QString()},
        {.kind = ControlKind::stextbox, .name = "date2", .label = "至:", .width = 10, .place = {.row = 3, .column = 1},
         .start = QString()},
    };
    // The number is the only box tested as a criterion; the partner and the dates are read by
    // gather().
    d.criteria = {{"number", framework::QueryRule::HandBackCode}};
    d.table = S(m.table);
    d.keyField = S(m.number);
    d.keyWidth = 10;
    d.resultList = S(m.list);
    d.handBack = S(m.handBack);
    d.cancelValue = S(m.cancelValue);
    d.gather = [&m](const QueryWindow& w) { return gather(w, m); };
    d.opening = [&m](QueryWindow& w) { opening(w, m); };
    d.size = {520, 240};
    return d;
}

framework::PickDeclaration documentListDeclaration(Document document)
{
    const Member& m = member(document);
    framework::PickDeclaration d;
    d.caption = S(m.listCaption);
    d.rows = framework::PickRows::CallerSelected;
    // The amount column gets its own kind of column for its mask; the others show their field
    // plainly.
    for (const ListColumn& c : m.columns)
        d.columns.push_back(QLatin1String(c.field) == QLatin1String("tamount") ? amountColumn(S(c.field), S(c.caption))
                                                                               : GridColumn{S(c.field), S(c.caption)});
    // A cancel leaves the hand-back as the query left it: ten blanks. A single click chooses
    // nothing in any of the four lists, so a cancel after one hands back no document.
    d.cancelValue = QString(10, QLatin1Char(' '));
    // The same variable as the query's, so the choice made in the list becomes the answer of the
    // pair.
    d.handBack = S(m.handBack);
    d.centred = true;
    d.size = {700, 400};
    return d;
}

void registerDocumentQueries(core::WindowRegistry& registry)
{
    for (Document doc : {Document::SalesInvoice, Document::PurchaseInvoice, Document::SalesReturn, Document::PurchaseReturn}) {
        // The query opens its list by the name in resultList, which is the name registered here
        // from the same row.
        const Member& m = member(doc);
        registry.add(S(m.query), core::WindowMode::Modal, QueryWindow::factory(documentQueryDeclaration(doc)));
        registry.add(S(m.list), core::WindowMode::Modal, framework::PickWindow::factory(documentListDeclaration(doc)));
    }
}

}  // namespace tav::lookup::windows
