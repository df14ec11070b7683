/*
 * Prints one sales invoice and then marks it printed. The constructor fixes the number from the
 * global `cRecpno` and chooses the session, the calling window's or its own, and run() does the
 * rest. It gathers the report variables, settles the check code and form, copies the lines to a
 * padded work table, sends that to the report once or once per A4 copy, and only then writes the
 * mark and rereads the views. Each refusal on the way shows a message and returns before the mark.
 * In a shared session the cursors moved here are the caller's own.
 */
#include "invoices/windows/poutrecp.h"

#include "core/dates.h"
#include "core/globals.h"
#include "core/param_catalogue.h"
#include "core/report_rows.h"
#include "framework/base/report_handoff.h"
#include "framework/base/stdforms.h"
#include "invoices/check_code.h"
#include "invoices/print_forms.h"
#include "invoices/print_mark.h"
#include "invoices/print_numerals.h"
#include "invoices/windows/print_caller.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/store/transaction.h"
#include "platform/ui/msgbox.h"
#include "reporting/spaceprn.h"

#include <QSqlQuery>

namespace tav::invoices::windows {

namespace {

// The header gives the variables, the goods lines give only `cTop_tradeno`, and the lines that
// reach the paper come from `outritem2_v`.
const QString kInvoice = QStringLiteral("outrecp_v");
const QString kGoodsLines = QStringLiteral("outritem_v");
const QString kPrintedLines = QStringLiteral("outritem2_v");

// The printed lines' fields, as the work table holds them.
const QStringList& lineFields()
{
    // Each entry starts with the view's field name, because copyLines() uses the same list to
    // create the work table and to read the view. The order is also the order of the values in an
    // appended row.
    static const QStringList fields{
        QStringLiteral("recpno C(10)"),     QStringLiteral("recpdate D"),       QStringLiteral("line_no N(5,1)"),
        QStringLiteral("goodname C(40) zh"), QStringLiteral("tradeqty N(13,3)"), QStringLiteral("unit C(4) zh"),
        QStringLiteral("saleprice N(14,4)"), QStringLiteral("amount N(14,4)"),  QStringLiteral("rem C(40) zh"),
        QStringLiteral("pkno I")};
    return fields;
}

// Cuts the notation at its first blank: "goodname C(40) zh" gives "goodname".
QString fieldName(const QString& notation) { return notation.section(QLatin1Char(' '), 0, 0); }

bool onRow(const store::Cursor* c) { return c && !c->eof() && !c->bof(); }

QString trimmedText(const QVariant& v) { return v.toString().trimmed(); }

// The first row of a look-up by a bound code: the named columns, or an empty map.
QVariantMap firstRow(const QString& sql, const QString& code, const QStringList& columns)
{
    // A failed query and a missing row both give the empty map, so callers fall back to their
    // defaults in either case. A row that is found has all its columns, even NULL ones.
    QVariantMap row;
    QSqlQuery& q = store::connection().prepared(sql);
    q.addBindValue(code);
    if (q.exec() && q.next())
        for (int i = 0; i < columns.size(); ++i)
            row.insert(columns.at(i), q.value(i));
    // The query is held by reference and belongs to the connection, so its result set is released
    // here and not by a destructor.
    q.finish();
    return row;
}

framework::PrintDeclaration declaration()
{
    framework::PrintDeclaration d;
    d.name = QStringLiteral("poutrecp");
    d.caption = QStringLiteral("銷貨發票資料列印");
    d.report = QStringLiteral("rprecp1");
    d.criteria = {
        {.kind = framework::ControlKind::getkey, .name = QStringLiteral("recpno"), .label = QStringLiteral("發票號碼"),
         .width = 10, .place = {.row = 0, .column = 0}},
        {.kind = framework::ControlKind::chkbox, .name = QStringLiteral("duplicate"), .label = QStringLiteral("列印副聯"),
         .place = {.row = 1, .column = 0}, .start = true},
    };
    return d;
}

}  // namespace

Poutrecp::Poutrecp() : PrintWindow(declaration())
{
    // The number goes into the box before the session is chosen, since openOwnViews() reads it
    // back through recpno(). The box is disabled, so the window stays on this one invoice.
    const QString number = core::globals().text(QStringLiteral("cRecpno"));
    criteria()->setValue(QStringLiteral("recpno"), number);
    criteria()->control(QStringLiteral("recpno"))->setEnabled(false);
    criteria()->setValue(QStringLiteral("duplicate"), true);
    if (framework::stdforms* caller = callerHolding(kInvoice, this)) {
        shareSession(caller->session());
        m_fromCaller = true;
    } else {
        openOwnViews();
    }
}

QString Poutrecp::recpno() const { return criteria()->value(QStringLiteral("recpno")).toString().trimmed(); }

bool Poutrecp::openOwnViews()
{
    store::DataSession& s = session();
    store::Cursor* invoice = s.openView(kInvoice);
    if (!invoice)
        return false;
    // The outcome of the seek is not tested here: invoiceVariables() compares the number on the
    // row before anything is printed.
    invoice->seek({{QStringLiteral("recpno")}}, {recpno()});
    return s.openView(kGoodsLines) && s.openView(kPrintedLines);
}

bool Poutrecp::invoiceVariables(QVariantMap& v, int& chkrpno, int& recpform)
{
    store::Cursor* invoice = session().cursor(kInvoice);
    // Both sides are compared trimmed, so padding in the field does not matter. A missing cursor,
    // a position off the rows and a row of another invoice all end in the same message.
    if (!onRow(invoice) || trimmedText(invoice->value(QStringLiteral("recpno"))) != recpno()) {
        ui::msgbox(QStringLiteral("W發票資料不在檔內,無法列印發票:") + recpno());
        return false;
    }
    auto field = [invoice](const char* name) { return invoice->value(QString::fromLatin1(name)); };
    // The numerals are worked out before any variable is set, so a total that cannot be written in
    // them stops the run at once.
    const TotalNumerals numerals = totalNumerals(field("tamount").toDouble());
    if (!numerals.ok()) {
        ui::msgbox(numerals.refusal);
        return false;
    }
    const QString titleno = trimmedText(field("titleno"));
    const QString ctmno = trimmedText(field("ctmno"));
    const QDate date = field("recpdate").toDate();
    v.insert(QStringLiteral("cRecpno"), recpno());
    v.insert(QStringLiteral("cCtmno"), ctmno);
    v.insert(QStringLiteral("cCtmname"), trimmedText(field("ctmname")));
    v.insert(QStringLiteral("cAddresss"), trimmedText(field("addressr")));
    v.insert(QStringLiteral("cIdno"), trimmedText(field("idno")));
    v.insert(QStringLiteral("cTitleno"), titleno);
    v.insert(QStringLiteral("dRecpdate"), date);
    v.insert(QStringLiteral("dTradedate"), date);
    const core::Value d = core::Value::date(date);
    v.insert(QStringLiteral("lcYear"), core::getdate(QStringLiteral("D"), d, "0", "0", "0", "Y").toText());
    v.insert(QStringLiteral("lcMon"), core::getdate(QStringLiteral("D"), d, "0", "0", "0", "M").toText());
    v.insert(QStringLiteral("lcDay"), core::getdate(QStringLiteral("D"), d, "0", "0", "0", "D").toText());
    // Pairs of report variable and header field. All are passed as doubles, the marks and the type
    // included.
    const char* numbers[][2] = {{"nTaxmark", "taxmark"}, {"nAmount", "amount"},   {"nTax", "tax"},
                                {"nTamount", "tamount"}, {"nPmark", "pmark"},     {"nRecptype", "recptype"},
                                {"nOutmark", "outmark"}};
    for (const auto& [variable, name] : numbers)
        v.insert(QString::fromLatin1(variable), field(name).toDouble());
    // The boxes count from 0 and the report variables from 1: boxes[0] becomes `cGtamo1`.
    for (int i = 0; i < numerals.boxes.size(); ++i)
        v.insert(QStringLiteral("cGtamo%1").arg(i + 1), numerals.boxes.at(i));
    // Type 2 gets the two-part title; every other value gets the three-part one.
    v.insert(QStringLiteral("cTRecpname"), field("recptype").toInt() == 2 ? QStringLiteral("電子計算機統一發票(二聯式)")
                                                                           : QStringLiteral("電子計算機統一發票(三聯式)"));

    const QVariantMap company = firstRow(QStringLiteral("SELECT titlename, chkrpno, recpform FROM ga.company WHERE titleno = ?"),
                                         titleno, {QStringLiteral("titlename"), QStringLiteral("chkrpno"), QStringLiteral("recpform")});
    const bool hasCompany = !company.isEmpty();
    // Without a company row both settings are 1. A row whose column is NULL gives 0 instead,
    // because toInt() of a null value is 0.
    chkrpno = hasCompany ? company.value(QStringLiteral("chkrpno")).toInt() : 1;
    recpform = hasCompany ? company.value(QStringLiteral("recpform")).toInt() : 1;
    v.insert(QStringLiteral("cTitlename"), trimmedText(company.value(QStringLiteral("titlename"))));
    v.insert(QStringLiteral("nChkrpno"), double(chkrpno));
    v.insert(QStringLiteral("nRecpform"), double(recpform));

    const QVariantMap customer = firstRow(QStringLiteral("SELECT attention, tel1, payday, paytype FROM st.ctm WHERE ctmno = ?"), ctmno,
                                          {QStringLiteral("attention"), QStringLiteral("tel1"), QStringLiteral("payday"),
                                           QStringLiteral("paytype")});
    // For an unknown customer the map is empty, so the texts come out blank and the two numbers 0.
    v.insert(QStringLiteral("cAttention"), trimmedText(customer.value(QStringLiteral("attention"))));
    v.insert(QStringLiteral("cTel1"), trimmedText(customer.value(QStringLiteral("tel1"))));
    v.insert(QStringLiteral("nPayday"), customer.value(QStringLiteral("payday")).toDouble());
    v.insert(QStringLiteral("nPaytype"), customer.value(QStringLiteral("paytype")).toDouble());

    store::Cursor* goods = session().cursor(kGoodsLines);
    QString topTradeno;
    // This moves the goods cursor to its first row; rereadViews() puts it there again after the
    // print.
    if (goods && goods->goTop() && !goods->eof())
        topTradeno = trimmedText(goods->value(QStringLiteral("tradeno")));
    v.insert(QStringLiteral("cTop_tradeno"), topTradeno);
    return true;
}

// The work table of the printed lines, filled with blank rows to a whole number of
// invoices; its alias, or empty after the message.
QString Poutrecp::copyLines(framework::PrintRun& run, bool a4, int rows)
{
    // The A4 form has one more column, `accname`, at the end. Every row appended to that table
    // must therefore carry one value more than lineFields() has, here and in run().
    QStringList fields = lineFields();
    if (a4)
        fields << QStringLiteral("accname C(2) zh");
    const QString work = run.workTable(fields);
    if (work.isEmpty())
        return {};
    store::DataSession& s = session();
    store::Cursor* table = s.cursor(work);
    store::Cursor* lines = s.cursor(kPrintedLines);
    QString error;
    {
        // The copy is one transaction on the work table's database. The inner block ends it before
        // spaceprn() goes to work on the same table.
        store::Transaction t({table->def().database});
        bool ok = t.ok();
        // The loop stops at the first row that cannot be appended. Without a lines cursor it
        // copies nothing and the commit still follows.
        for (bool more = ok && lines && lines->goTop(); ok && more && !lines->eof(); more = lines->skip()) {
            QVariantList row;
            for (const QString& f : lineFields())
                row << lines->value(fieldName(f));
            if (a4)
                row << QString();
            ok = table->appendRow(row);
        }
        // The table's own message is preferred; the transaction's is used when the table has none.
        if (!ok || !t.commit())
            error = table->lastError().isEmpty() ? t.lastError() : table->lastError();
    }
    // Pads to a multiple of `rows`: with 8 rows to an invoice, 10 lines become 16.
    if (error.isEmpty())
        reporting::spaceprn(rows, s, work, QStringLiteral("goodname"), &error, QString::fromUtf8(invoiceBlankMark));
    if (!error.isEmpty()) {
        ui::msgbox(QStringLiteral("W發票資料整理失敗,請重試!") + error);
        return {};
    }
    // output() takes its rows from the selected cursor, so the work table has to be the selected
    // one when this returns.
    s.select(work);
    return work;
}

bool Poutrecp::prepareRun(framework::PrintRun&, QVariantMap&)
{
    return false;   // every run is the invoice's own (run() below)
}

void Poutrecp::output(const QString& layout, int kind, int firstPage, int lastPage, const QString& exportProgram,
                      QVariantMap& variables)
{
    // Each pass starts at the first row, because the A4 steps in run() leave the cursor further
    // down.
    if (store::Cursor* rows = session().selected())
        rows->goTop();
    // Set again on every call, since the A4 copies share one variable map.
    variables.insert(QStringLiteral("nTotpage"), -1.0);
    framework::xReport2(*this, kind, layout, firstPage, lastPage, exportProgram, variables);
}

void Poutrecp::run(int kind, int firstPage, int lastPage, const QString& exportProgram)
{
    QVariantMap v;
    int chkrpno = 1;
    int recpform = 1;
    {
        // This block bounds the life of the print run and its work table; the mark and the reread
        // come after it. Every return inside it leaves the invoice unmarked.
        framework::PrintRun scope(session());
        if (!invoiceVariables(v, chkrpno, recpform))
            return;
        // A mark of 1 asks before printing again, and any answer but yes ends the run.
        if (v.value(QStringLiteral("nPmark")).toInt() == 1
            && ui::msgbox(QStringLiteral("Y發票已經列印過是否要繼續列印?")) != ui::IDYES)
            return;
        const CheckCode code = checkCode(chkrpno, recpno());
        if (!code.ok()) {
            ui::msgbox(code.refusal);
            return;
        }
        v.insert(QStringLiteral("cChkrecpno"), code.code);
        const InvoiceForm form = invoiceForm(recpform, preclineno, core::mark(core::param::mark2_80_a4lines));
        if (form.kind == InvoiceForm::Kind::Refused) {
            ui::msgbox(form.refusal);
            return;
        }
        // The rows of one invoice, for layouts that start a page per invoice.
        v.insert(QStringLiteral("nRecprows"), double(form.rows));
        // A layout that cannot be read would print nothing: the invoice is not marked.
        if (form.kind != InvoiceForm::Kind::NoOutput) {
            QStringList layouts{form.layout};
            // The A4 form uses a second layout, so both are tried before the first copy goes out;
            // otherwise a print could stop halfway.
            if (form.kind == InvoiceForm::Kind::A4)
                layouts << QStringLiteral("rprecpA42");
            for (const QString& layout : layouts) {
                report::Layout l;
                QString error;
                if (!core::loadReportLayout(layout, l, &error)) {
                    ui::msgbox(QStringLiteral("W") + error);
                    return;
                }
            }
            const QString work = copyLines(scope, form.kind == InvoiceForm::Kind::A4, form.rows);
            if (work.isEmpty())
                return;
            if (form.kind == InvoiceForm::Kind::Layout) {
                output(form.layout, kind, firstPage, lastPage, exportProgram, v);
            } else {
                store::Cursor* rows = session().cursor(work);
                QString error;
                bool ok = true;
                // The labels below need seven rows, so a table of 5 rows gets 2 empty ones. The
                // extra value in each is for `accname`.
                while (ok && rows->rowCount() < 7)
                    ok = rows->appendRow(QVariantList(lineFields().size() + 1));
                const bool duplicate = criteria()->value(QStringLiteral("duplicate")).toBool();
                for (const A4Copy& copy : a4Copies()) {
                    // Copies flagged as duplicates are left out when the box is not ticked; the
                    // others print regardless.
                    if (!ok || (copy.duplicate && !duplicate))
                        continue;
                    // The remarks are erased in the work table, not in the invoice's lines, and do
                    // not come back for later passes. Copies that show remarks must therefore come
                    // before the first duplicate in a4Copies().
                    if (copy.duplicate)   // the remarks stay off the duplicate and the third copy
                        for (bool more = rows->goTop(); ok && more && !rows->eof(); more = rows->skip())
                            ok = rows->replace(QStringLiteral("rem"), QString());
                    // This row also stays in the table for any copy that follows.
                    if (ok && copy.lnType == 3)
                        ok = rows->appendRow(QVariantList(lineFields().size() + 1));
                    // Writes this copy's seven labels, accname[0] to accname[6], over those of the
                    // copy before. Rows from the eighth on keep `accname` blank.
                    int i = 0;
                    for (bool more = rows->goTop(); ok && more && !rows->eof() && i < 7; more = rows->skip(), ++i)
                        ok = rows->replace(QStringLiteral("accname"), copy.accname.at(i));
                    if (!ok)
                        break;
                    v.insert(QStringLiteral("lnType"), double(copy.lnType));
                    v.insert(QStringLiteral("lnPh"), double(copy.lnPh));
                    output(copy.layout, kind, firstPage, lastPage, exportProgram, v);
                }
                // Copies sent before the failure are already out, but the invoice stays unmarked.
                if (!ok) {
                    ui::msgbox(QStringLiteral("W發票資料整理失敗,請重試!") + rows->lastError());
                    return;
                }
            }
        }
    }
    // Reached after a completed print and also for a form without output. If the mark cannot be
    // written the clerk is told, and the views are reread all the same.
    QString error;
    if (!markPrinted(session(), recpno(), &error))
        ui::msgbox(QStringLiteral("W發票列印註記無法寫入:") + error);
    rereadViews();
}

void Poutrecp::rereadViews()
{
    store::DataSession& s = session();
    if (store::Cursor* invoice = s.cursor(kInvoice)) {
        // After the requery the cursor is placed on the invoice again by number, so a calling
        // window stays on its record. If the number is no longer found, it goes to the first row.
        s.requery(kInvoice);
        if (!invoice->seek({{QStringLiteral("recpno")}}, {recpno()}) || invoice->eof()
            || trimmedText(invoice->value(QStringLiteral("recpno"))) != recpno())
            invoice->goTop();
    }
    // An alias that is not open in this session is passed over.
    for (const QString& alias : {kGoodsLines, kPrintedLines})
        if (s.cursor(alias) && s.requery(alias))
            s.cursor(alias)->goTop();
    refreshForm();
}

}  // namespace tav::invoices::windows
