/*
 * Builds one complete report case in a temporary site, with the data and layout the report runner
 * needs. The constructor opens the store, creates and fills the work table in one transaction,
 * opens a table-buffered cursor on it, selects that cursor and writes the layout file. It finally
 * points the caller at the session, so a test can start a report at once. The layout's expressions
 * read the table's columns by name, so the field list and the JSON have to change together. The
 * printer helper redirects the shared program printer to a file whose pages can then be examined.
 */
#pragma once
// A site with a report to run: a sales list layout in rpt/ (grouped by customer, group and
// grand totals, "第 n 頁,共 m 頁" from the engine and "nTotpage=" from the runner's count)
// and a cursor of invoices in a temporary work table, selected in the fixture's session.

#include "core/printer_choice.h"
#include "core/site.h"
#include "core/xreport.h"
#include "platform/store/builder.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/store/transaction.h"
#include "support/files.h"
#include "support/pdf_text.h"
#include "support/temp_site.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <gtest/gtest.h>

namespace tav::test {

// The name goes into the JSON as it is given, so it must hold no quotes or backslashes. `gamount`
// starts again with each `ctm` group and feeds the group footer, while `tamount` runs through the
// whole report and feeds the summary.
inline QByteArray reportLayoutJson(const QString& name)
{
    return QStringLiteral(R"({
  "format": "tavonel-layout", "version": 1, "name": "%1",
  "printer": {"paper": "A4", "orientation": "portrait", "source": "auto", "copies": 1, "printer": "office-laser"},
  "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10},
  "font": {"family": "Noto Sans CJK TC", "size": 10},
  "variables": [
    {"name": "gamount", "expr": "amount", "calc": "sum", "reset": "ctm"},
    {"name": "tamount", "expr": "amount", "calc": "sum", "reset": "report"}
  ],
  "groups": [
    {"name": "ctm", "expr": "ctmno",
     "header": {"height": 8, "elements": [
        {"type": "label", "x": 0, "y": 1, "w": 20, "h": 6, "text": "客戶:"},
        {"type": "field", "x": 20, "y": 1, "w": 60, "h": 6, "expr": "ctmname"}]},
     "footer": {"height": 8, "elements": [
        {"type": "field", "x": 50, "y": 1, "w": 60, "h": 6, "expr": "ctmname + ' 小計'"},
        {"type": "field", "x": 110, "y": 1, "w": 40, "h": 6, "expr": "gamount", "pattern": "999,999,999", "align": "right"}]}}
  ],
  "bands": {
    "title": {"height": 10, "elements": [
        {"type": "label", "x": 0, "y": 0, "w": 190, "h": 10, "text": "銷項發票明細表", "align": "center"}]},
    "detail": {"height": 6, "elements": [
        {"type": "field", "x": 0, "y": 0, "w": 40, "h": 6, "expr": "recpno"},
        {"type": "field", "x": 40, "y": 0, "w": 30, "h": 6, "expr": "recpdate", "pattern": "yyyy/MM/dd"},
        {"type": "field", "x": 110, "y": 0, "w": 40, "h": 6, "expr": "amount", "pattern": "999,999,999", "align": "right"}]},
    "pageFooter": {"height": 12, "elements": [
        {"type": "field", "x": 0, "y": 0, "w": 190, "h": 6, "expr": "'第 ' + _pageno + ' 頁,共 ' + _pagetotal + ' 頁'", "align": "center"},
        {"type": "field", "x": 0, "y": 6, "w": 190, "h": 6, "expr": "'nTotpage=' + nTotpage", "align": "center"}]},
    "summary": {"height": 10, "elements": [
        {"type": "label", "x": 50, "y": 2, "w": 40, "h": 6, "text": "總計"},
        {"type": "field", "x": 110, "y": 2, "w": 40, "h": 6, "expr": "tamount", "pattern": "999,999,999", "align": "right"}]}
  }
})").arg(name).toUtf8();
}

// Member order matters: `site` is declared first and so destroyed last, which keeps the folder in
// place while the session goes away. `caller` holds a pointer to `session`, so an object of this
// class has to stay alive while a report runs through it.
class ReportSite {
public:
    TempSite site;
    store::DataSession session;
    core::ReportCaller caller;
    store::TableDef def;   // the work table
    // Summed while the rows are inserted, so it equals what `tamount` reaches in the summary. With
    // 6 rows it is 1000 + 1370 + 1740 + 1100 + 1470 + 1840 = 8520.
    double amountTotal = 0;

    // `rows` invoices, 40 a customer, in a work table selected as "rsales"; the layout
    // "rsales" in the report folder.
    explicit ReportSite(int rows = 100)
    {
        // The data folder must exist and the connection must be open before the work table can be
        // created.
        store::ConnectOptions o;
        o.dataDir = site.path(QStringLiteral("data"));
        QDir().mkpath(o.dataDir);
        EXPECT_TRUE(store::connection().open(o));
        def.database = QStringLiteral("temp");
        def.name = QStringLiteral("rsales");
        def.fields = {{QStringLiteral("ctmno"), store::FieldType::Char, 10},
                      {QStringLiteral("ctmname"), store::FieldType::Char, 50, 0, false, true},
                      {QStringLiteral("recpno"), store::FieldType::Char, 10},
                      {QStringLiteral("recpdate"), store::FieldType::Date},
                      {QStringLiteral("amount"), store::FieldType::Numeric, 14, 0}};
        QString error;
        EXPECT_TRUE(store::createTable(def, &error)) << error.toStdString();
        const char* const names[] = {"台北電子", "新竹精密", "台中機械", "高雄鋼鐵"};
        store::Transaction t({QStringLiteral("temp")});
        for (int i = 0; i < rows; ++i) {
            // Amounts run from 1000 to 2000 in steps of 10 and differ for the first 101 rows,
            // since 37 and 101 share no factor. Row 3 gives 111 % 101 = 10, hence 1100.
            const double amount = 1000 + (i * 37 % 101) * 10;
            amountTotal += amount;
            // Rows 0 to 39 belong to C001 and row 40 begins C002. Names repeat after four
            // customers, so row 160 is C005 with the first name again. Dates repeat after 60 rows;
            // row 59 falls on 2024-02-29.
            EXPECT_TRUE(store::connection().exec(
                QStringLiteral("INSERT INTO temp.rsales (ctmno, ctmname, recpno, recpdate, amount) VALUES (?, ?, ?, ?, ?)"),
                {QStringLiteral("C%1").arg(i / 40 + 1, 3, 10, QLatin1Char('0')), QString::fromUtf8(names[(i / 40) % 4]),
                 QStringLiteral("AB%1").arg(10000000 + i), QDate(2024, 1, 1).addDays(i % 60).toString(Qt::ISODate), amount}));
        }
        // The rows are committed before the cursor is opened over the table.
        EXPECT_TRUE(t.commit());
        EXPECT_NE(session.openTable(def, QStringLiteral("rsales"), store::Buffering::Table), nullptr) << session.lastError().toStdString();
        EXPECT_TRUE(session.select(QStringLiteral("rsales")));
        writeFile(site.path(QStringLiteral("rpt/rsales.json")), reportLayoutJson(QStringLiteral("rsales")));
        caller.session = &session;
    }
    ~ReportSite()
    {
        // The cursors are closed while their connection is still open. This body runs before the
        // members are destroyed, so the site folder is still there too.
        session.closeAll();
        store::connection().close();
    }
    store::Cursor* cursor() { return session.cursor(QStringLiteral("rsales")); }
};

// The program printer set to write a PDF file at `path` (an older file there removed first);
// answers the path.
inline QString printToPdfFile(const QString& path)
{
    // Removing the older file keeps a failed print from passing as a new one. The format and file
    // name stay set on the shared printer until something sets them again.
    QFile::remove(path);
    core::programPrinter().setOutputFormat(QPrinter::PdfFormat);
    core::programPrinter().setOutputFileName(path);
    return path;
}

}  // namespace tav::test
