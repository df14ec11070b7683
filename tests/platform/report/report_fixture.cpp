/*
 * Supplies the sales report that several tests share: a layout in JSON, generated invoice rows,
 * the finished document, and helpers to sum rows and list a page's texts. salesDocument joins the
 * parts: it reads the layout, makes the rows, adds the company name as a caller variable and runs
 * the paginator. The rows depend only on the count, so a test can build them again and compare its
 * own sums with the printed totals.
 */
#include "report_fixture.h"

#include "platform/report/paginator.h"

#include <QDate>
#include <gtest/gtest.h>

namespace tav::test {

namespace {
const char* const customers[] = {"台北電子", "新竹精密", "台中機械", "嘉義食品", "台南紡織",
                                 "高雄鋼鐵", "宜蘭農產", "花蓮石材", "屏東水產", "澎湖觀光"};
}

// gamount and gtax restart with each customer, pamount with each page, and the other three
// variables run over the whole report. A4 is 210 mm wide, so two 10 mm margins leave the 190 mm
// the bands fill. Tests find totals by element order, so an element put between a caption and its
// amount breaks them. The raw string ends at the first closing parenthesis directly followed by a
// quote, so an expression ending in a call would cut it short.
QByteArray salesLayoutJson()
{
    return QByteArray(R"({
  "format": "tavonel-layout", "version": 1, "name": "rsales",
  "printer": {"paper": "A4", "orientation": "portrait", "source": "auto", "copies": 1},
  "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10},
  "font": {"family": "Noto Sans CJK TC", "size": 10},
  "variables": [
    {"name": "gamount", "expr": "amount", "calc": "sum", "reset": "ctm"},
    {"name": "gtax", "expr": "tax", "calc": "sum", "reset": "ctm"},
    {"name": "pamount", "expr": "amount", "calc": "sum", "reset": "page"},
    {"name": "tamount", "expr": "amount", "calc": "sum", "reset": "report"},
    {"name": "ttax", "expr": "tax", "calc": "sum", "reset": "report"},
    {"name": "ncount", "calc": "count", "reset": "report"}
  ],
  "groups": [
    {"name": "ctm", "expr": "ctmno",
     "header": {"height": 8, "elements": [
        {"type": "label", "x": 0, "y": 1, "w": 20, "h": 6, "text": "客戶:", "font": {"bold": true}},
        {"type": "field", "x": 20, "y": 1, "w": 30, "h": 6, "expr": "ctmno"},
        {"type": "field", "x": 50, "y": 1, "w": 60, "h": 6, "expr": "ctmname"}]},
     "footer": {"height": 8, "elements": [
        {"type": "line", "x": 100, "y": 0.5, "w": 90, "h": 0, "pen": 0.2},
        {"type": "field", "x": 50, "y": 1, "w": 60, "h": 6, "expr": "ctmname + ' 小計'"},
        {"type": "field", "x": 110, "y": 1, "w": 40, "h": 6, "expr": "gamount", "pattern": "999,999,999", "align": "right"},
        {"type": "field", "x": 150, "y": 1, "w": 40, "h": 6, "expr": "gtax", "pattern": "999,999,999", "align": "right"}]}}
  ],
  "bands": {
    "title": {"height": 14, "elements": [
        {"type": "label", "x": 0, "y": 0, "w": 190, "h": 10, "text": "銷項發票明細表", "align": "center",
         "font": {"size": 16, "bold": true}},
        {"type": "field", "x": 0, "y": 8, "w": 190, "h": 6, "expr": "ccompany", "align": "center"}]},
    "pageHeader": {"height": 10, "elements": [
        {"type": "label", "x": 0, "y": 2, "w": 40, "h": 6, "text": "發票號碼"},
        {"type": "label", "x": 40, "y": 2, "w": 30, "h": 6, "text": "發票日期"},
        {"type": "label", "x": 110, "y": 2, "w": 40, "h": 6, "text": "銷售額", "align": "right"},
        {"type": "label", "x": 150, "y": 2, "w": 40, "h": 6, "text": "稅額", "align": "right"},
        {"type": "box", "x": 0, "y": 1, "w": 190, "h": 8, "pen": 0.3}]},
    "detail": {"height": 6, "elements": [
        {"type": "field", "x": 0, "y": 0, "w": 40, "h": 6, "expr": "recpno"},
        {"type": "field", "x": 40, "y": 0, "w": 30, "h": 6, "expr": "recpdate", "pattern": "yyyy/MM/dd"},
        {"type": "field", "x": 110, "y": 0, "w": 40, "h": 6, "expr": "amount", "pattern": "999,999,999", "align": "right"},
        {"type": "field", "x": 150, "y": 0, "w": 40, "h": 6, "expr": "tax", "pattern": "999,999,999", "align": "right",
         "blankWhenZero": true}]},
    "pageFooter": {"height": 12, "elements": [
        {"type": "label", "x": 60, "y": 0, "w": 50, "h": 6, "text": "本頁合計", "align": "right"},
        {"type": "field", "x": 110, "y": 0, "w": 40, "h": 6, "expr": "pamount", "pattern": "999,999,999", "align": "right"},
        {"type": "field", "x": 0, "y": 6, "w": 190, "h": 6, "expr": "'第 ' + _pageno + ' 頁,共 ' + _pagetotal + ' 頁'",
         "align": "center"}]},
    "summary": {"height": 10, "elements": [
        {"type": "label", "x": 50, "y": 2, "w": 40, "h": 6, "text": "總計", "font": {"bold": true}},
        {"type": "field", "x": 70, "y": 2, "w": 40, "h": 6, "expr": "'共 ' + ncount + ' 筆'"},
        {"type": "field", "x": 110, "y": 2, "w": 40, "h": 6, "expr": "tamount", "pattern": "999,999,999", "align": "right"},
        {"type": "field", "x": 150, "y": 2, "w": 40, "h": 6, "expr": "ttax", "pattern": "999,999,999", "align": "right"}]}
  }
})");
}

report::Layout salesLayout()
{
    report::Layout layout;
    QString error;
    // EXPECT, since ASSERT returns without a value and cannot be used in a function that returns
    // one. A failure is recorded and the layout goes back as it stands.
    EXPECT_TRUE(report::layoutFromJson(salesLayoutJson(), layout, &error)) << error.toStdString();
    return layout;
}

report::TableRows salesRows(int count)
{
    report::TableRows rows({"ctmno", "ctmname", "recpno", "recpdate", "amount", "tax"});
    for (int i = 0; i < count; ++i) {
        // Each customer gets 100 consecutive rows, and the last also takes what comes after row
        // 999, so the index stays within the ten names.
        const int c = std::min(i / 100, 9);
        // 37 and 101 share no factor, so 101 consecutive rows take 101 different amounts from 1000
        // to 13500. Row 1 gives 1000 + 37 * 125 = 5625, with a tax of 281.25 rounded to 281. Every
        // seventh row, from row 0, has no tax, which exercises blankWhenZero.
        const double amount = 1000 + (i * 37 % 101) * 125;
        const double tax = i % 7 == 0 ? 0 : std::round(amount * 0.05);
        // The order must match the names above, as salesTotals and the tests read columns by
        // index. Dates run from 1 January to 29 February 2024 and start over.
        rows.append({QStringLiteral("C%1").arg(c + 1, 3, 10, QLatin1Char('0')), QString::fromUtf8(customers[c]),
                     QStringLiteral("AB%1").arg(10000000 + i), QDate(2024, 1, 1).addDays(i % 60), amount, tax});
    }
    return rows;
}

report::Document salesDocument(int count)
{
    report::Document doc;
    report::RenderOptions options;
    options.variables.insert("ccompany", QStringLiteral("台灣測試股份有限公司"));
    QString error;
    EXPECT_TRUE(report::paginate(salesLayout(), salesRows(count), options, doc, &error)) << error.toStdString();
    return doc;
}

// Adds up the rows themselves, so the engine's sum variables are checked against a figure they had
// no part in.
SalesTotals salesTotals(const report::TableRows& rows)
{
    SalesTotals t;
    for (int r = 0; r < rows.rowCount(); ++r) {
        t.amount += rows.value(r, 4).toDouble();
        t.tax += rows.value(r, 5).toDouble();
    }
    return t;
}

QStringList pageTexts(const report::Page& page)
{
    QStringList texts;
    // Lines and boxes are left out; empty texts stay, as a test counts on them to see a blanked
    // zero.
    for (const report::Item& item : page.items)
        if (item.kind == report::Item::Kind::Text)
            texts << item.text;
    return texts;
}

}  // namespace tav::test
