/*
 * Prepares the data of the two entry prints. The constructor either joins the session of an open
 * register window or loads the stored entry into its own session under the same view names, so the
 * code after it reads one set of aliases in both cases. A run then puts the header's values into
 * the layout variables, gathers the lines, and selects the cursor holding them as its last step.
 * The output print copies the lines it finds in the line view into a work table, while the input
 * print queries the stored ones.
 */
#include "registers/windows/entry_prints.h"

#include "core/globals.h"
#include "core/init.h"
#include "core/tempfile.h"
#include "framework/base/open_window.h"
#include "framework/rules/catalogue_sql.h"
#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/failure_cause.h"
#include "platform/store/transaction.h"
#include "platform/ui/msgbox.h"
#include "registers/entry_print_rows.h"
#include "registers/windows/elsrecp.h"
#include "registers/windows/list_criteria.h"
#include "registers/windows/trecp.h"


namespace tav::registers::windows {

namespace {

// A null cursor counts as not on a row, so the result of a cursor lookup can be passed in
// unchecked.
bool onRow(const store::Cursor* c) { return c && !c->eof() && !c->bof(); }

// The open register window of the side, the active one first; a window already closed
// (hidden, waiting for its deletion) is passed over.
RegisterWindow* callerOf(Register side)
{
    // Both branches are cast to the common base because the conditional needs one type. A widget
    // of another class, or none at all, gives null, which is also how callerOf reports that no
    // window of the side is open.
    const auto sideOf = [side](QWidget* widget) -> RegisterWindow* {
        return side == Register::Output ? static_cast<RegisterWindow*>(qobject_cast<Trecp*>(widget))
                                        : static_cast<RegisterWindow*>(qobject_cast<Elsrecp*>(widget));
    };
    return sideOf(framework::openWindowWhere([&](QWidget* widget) { return sideOf(widget) != nullptr; }));
}

framework::PrintDeclaration declaration(const char* name, const char* caption, const char* report)
{
    framework::PrintDeclaration d;
    d.name = QString::fromLatin1(name);
    d.caption = QString::fromUtf8(caption);
    d.report = QString::fromLatin1(report);
    d.size = {520, 120};
    return d;
}

// A field as a work table's definition writes it.
QString notation(const store::FieldDef& f)
{
    // Gives for instance `rem C(20) zh` for a Chinese text field `rem` of width 20, and `amount
    // N(12,2)` for a numeric one of width 12 with 2 decimals. Other types are written as the
    // single character that is the enumerator's own value.
    QString type;
    switch (f.type) {
    case store::FieldType::Char: type = QStringLiteral("C(%1)").arg(f.width); break;
    case store::FieldType::Numeric: type = QStringLiteral("N(%1,%2)").arg(f.width).arg(f.decimals); break;
    default: type = QChar(char(f.type)); break;
    }
    return f.name + QLatin1Char(' ') + type + (f.chinese ? QStringLiteral(" zh") : QString());
}

// The stored rows of `table` whose `billno` is `billno`, in `order`, as the cursor `alias`.
void readStored(store::DataSession& s, const QString& table, const QString& alias, const QString& billno, const QString& order)
{
    const store::TableDef* t = store::findTable(table);
    if (!t)
        return;
    // The select list is built from the same definition that is handed to the query, so columns
    // and fields agree in number and order.
    QStringList names;
    for (const store::FieldDef& f : t->fields)
        names << f.name;
    // Only the serial is bound; the names and `order` become part of the statement's text and must
    // come from code, not from input.
    s.query(QStringLiteral("SELECT %1 FROM %2 WHERE billno = ? ORDER BY %3").arg(names.join(QLatin1String(", ")), framework::sqlTableName(*t), order),
            {billno.trimmed()}, alias, t->fields);
    // putEntry reads whatever row the cursor stands on, so it is left on the first one.
    if (store::Cursor* c = s.cursor(alias))
        c->goTop();
}

}  // namespace

EntryPrint::EntryPrint(Register side, framework::PrintDeclaration declaration)
    : PrintWindow(std::move(declaration)), m_side(side)
{
    // With a shared session the views are the window's own cursors: moving one here moves it for
    // the window as well.
    if (RegisterWindow* caller = callerOf(side)) {
        shareSession(caller->session());
        m_fromCaller = true;
        return;
    }
    // No register window: the stored entry of the serial handed over.
    const QString billno = core::globals().text(QStringLiteral("cBillno"));
    const bool output = side == Register::Output;
    readStored(session(), output ? QStringLiteral("trecp") : QStringLiteral("elsrecp"), headerView(), billno, QStringLiteral("_rid"));
    // The input side loads no lines here, since its prepareRun queries them itself.
    if (output)
        readStored(session(), QStringLiteral("trecitem"), lineView(), billno, QStringLiteral("billno, line_no, _rid"));
}

QString EntryPrint::headerView() const
{
    // The names must be those the register windows declare, as `elsrecp_v` is the `header` of
    // Elsrecp; a shared session is searched by them.
    return m_side == Register::Output ? QStringLiteral("trecp_v") : QStringLiteral("elsrecp_v");
}

QString EntryPrint::lineView() const
{
    return m_side == Register::Output ? QStringLiteral("trecitem_v") : QStringLiteral("elsritem_v");
}

bool EntryPrint::putEntry(QVariantMap& variables)
{
    const store::Cursor* header = session().cursor(headerView());
    // Without a current row the variables are still inserted, with blank texts and a null date, so
    // the layout finds each of them.
    const bool found = onRow(header);
    auto text = [&](const char* field) { return found ? header->value(QString::fromLatin1(field)).toString() : QString(); };
    variables.insert(QStringLiteral("cTitleno"), text("titleno"));
    variables.insert(QStringLiteral("cBillno"), text("billno"));
    variables.insert(QStringLiteral("cMonthno"), text("monthno"));
    variables.insert(QStringLiteral("dDatadate"), found ? header->value(QStringLiteral("datadate")).toDate() : QDate());
    // Derived from `dDatadate` as inserted just above, so the two inserts keep this order.
    variables.insert(QStringLiteral("cDatadate"), core::dateText(variables.value(QStringLiteral("dDatadate")).toDate()));
    variables.insert(QStringLiteral("nTotpage"), -1.0);
    return found;
}

Ptrecp::Ptrecp() : EntryPrint(Register::Output, declaration("ptrecp", "銷項發票資料列印", "rptrecp")) {}

bool Ptrecp::prepareRun(framework::PrintRun& run, QVariantMap& variables)
{
    putEntry(variables);
    // The lines as the register window holds them, each beside its customer's fields.
    const store::TableDef* lineTable = store::findTable(QStringLiteral("trecitem"));
    if (!lineTable)
        return false;
    // The order of these definitions is the order in which the loop below appends its values: the
    // line's fields, the customer's fields, the date text. A field added here needs its value
    // added there at the same place.
    QStringList fields;
    for (const store::FieldDef& f : lineTable->fields)
        fields << notation(f);
    for (const store::FieldDef& f : customerFields())
        fields << notation(f);
    fields << QStringLiteral("recpdatetext C(10)");   // the invoice date as the program shows it
    const QString table = run.workTable(fields);
    if (table.isEmpty())
        return false;
    store::Cursor* rows = run.session().cursor(table);
    store::Cursor* lines = run.session().cursor(lineView());
    // The walk below moves the line cursor, which may be the one behind the register window's
    // grid, so its place is noted first.
    const int wasAt = lines ? lines->recno() : 0;
    const bool wasOnRow = onRow(lines);
    CustomerFields customers;
    // All rows go in under one transaction, committed only if every append succeeded.
    store::Transaction t({rows->def().database});
    bool ok = t.ok();
    // Stops at the first failed append. A missing or empty line view leaves the work table empty
    // and is not an error.
    for (bool more = ok && lines && lines->goTop(); ok && more && !lines->eof(); more = lines->skip()) {
        QVariantList values;
        for (const store::FieldDef& f : lineTable->fields)
            values << lines->value(f.name);
        values << customers.of(lines->value(QStringLiteral("ctmno")).toString());
        values << core::dateText(lines->value(QStringLiteral("recpdate")).toDate());
        ok = rows->appendRow(values);
    }
    ok = ok && t.commit();
    // Done before the failure test, so the place is restored on both outcomes and before a message
    // box can show.
    if (lines && wasOnRow)
        lines->goTo(wasAt);   // the register window's grid stays on its line
    if (!ok) {
        ui::msgbox(store::withCause(QStringLiteral("W資料無法讀取"), rows->lastError() + t.lastError()));
        return false;
    }
    run.session().select(table);
    return true;
}

Pelsrecp::Pelsrecp() : EntryPrint(Register::Input, declaration("pelsrecp", "進項發票資料列印", "rpelsrecp")) {}

bool Pelsrecp::prepareRun(framework::PrintRun& run, QVariantMap& variables)
{
    putDecimals(variables);
    // Must come before the query, which takes the serial from the `cBillno` set here.
    putEntry(variables);
    // The stored lines of the entry, read afresh.
    const EntryPrintQuery q = inputEntryLines(variables.value(QStringLiteral("cBillno")).toString());
    // The result gets an alias of its own, because in a shared session `elsritem_v` belongs to the
    // register window's grid.
    const QString alias = core::tempfile(QStringLiteral("C"));
    if (!run.query(q.sql, q.params, alias, q.fields)) {
        ui::msgbox(store::withCause(QStringLiteral("W資料無法讀取"), run.session().lastError()));
        return false;
    }
    run.session().select(alias);
    return true;
}

}  // namespace tav::registers::windows
