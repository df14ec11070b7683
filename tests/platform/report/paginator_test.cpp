/*
 * Runs small layouts through report::paginate and compares the items placed on the pages with
 * texts, positions and counts worked out by hand. The helpers build a one-field list layout and
 * its rows; a test then changes the bands, groups or options it is about and calls run, which
 * fills a Document. The subtotal test uses the sales fixture instead. Failure tests check that the
 * error names the cause and that the Document passed in is left alone.
 */
#include "report_fixture.h"

#include "platform/report/paginator.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace tav;
using report::Element;

namespace {

Element field(const QString& expr, double x = 0, double w = 40, const QString& pattern = QString())
{
    Element e;
    e.type = Element::Type::Field;
    e.expression = expr;
    e.pattern = pattern;
    e.rect = QRectF(x, 0, w, 6);
    return e;
}

// A plain list: a 6 mm detail of `amount`, 10 mm margins, a footer with the page numbers.
report::Layout listLayout()
{
    report::Layout l;
    l.name = "rlist";
    l.font = {report::defaultFontFamily(), 10, false, false};
    l.detail.heightMm = 6;
    l.detail.elements = {field("amount", 0, 40, "999,999")};
    l.pageFooter.heightMm = 6;
    l.pageFooter.elements = {field("_pageno + '/' + _pagetotal", 0, 40)};
    return l;
}

// Each run of three rows shares a kind: rows 0 to 2 are K0, 3 to 5 are K1, and so on, so a test
// knows from the row number alone where a group breaks.
report::TableRows amounts(const QList<double>& values)
{
    report::TableRows rows({"amount", "kind"});
    for (int i = 0; i < values.size(); ++i)
        rows.append({values.at(i), QStringLiteral("K%1").arg(i / 3)});
    return rows;
}

bool run(const report::Layout& layout, const report::RowSource& rows, report::Document& doc, QString* error = nullptr,
         report::RenderOptions options = {})
{
    return report::paginate(layout, rows, options, doc, error);
}

}  // namespace

// Checks the engine's totals against sums made here from the same generated rows. 250 rows give
// three customers with 100, 100 and 50 rows. The amounts are whole numbers, so adding them as
// doubles is exact and plain equality holds.
TEST(Paginator, GroupSubtotalsPageTotalsAndGrandTotal)
{
    const report::TableRows rows = test::salesRows(250);
    const report::Document doc = test::salesDocument(250);
    QMap<QString, double> byCustomer;
    for (int r = 0; r < rows.rowCount(); ++r)
        byCustomer[rows.value(r, 1).toString()] += rows.value(r, 4).toDouble();

    QStringList subtotalNames;
    int pageTotalsChecked = 0;
    for (const report::Page& page : doc.pages) {
        double detailSum = 0;
        const auto& items = page.items;
        // Items are found by their neighbours in layout order: the amount stands two after the
        // invoice number, a group or page total one after its caption. The page footer comes after
        // the details of its page, so detailSum is complete when the page total is met. Reordering
        // elements in the sales layout breaks these offsets.
        for (int i = 0; i < items.size(); ++i) {
            const QString& t = items.at(i).text;
            if (t.startsWith("AB1"))
                detailSum += items.at(i + 2).value.toDouble();   // number, date, amount
            if (t.endsWith(QStringLiteral(" 小計"))) {
                const QString name = t.chopped(3);
                subtotalNames << name;
                EXPECT_EQ(items.at(i + 1).value.toDouble(), byCustomer.value(name)) << name.toStdString();
            }
            if (t == QStringLiteral("本頁合計")) {
                EXPECT_EQ(items.at(i + 1).value.toDouble(), detailSum);
                ++pageTotalsChecked;
            }
        }
    }
    // Each footer names its own group (the group's last row), in order.
    EXPECT_EQ(subtotalNames, QStringList({QStringLiteral("台北電子"), QStringLiteral("新竹精密"), QStringLiteral("台中機械")}));
    EXPECT_EQ(pageTotalsChecked, doc.pageCount());
    const QStringList last = test::pageTexts(doc.pages.last());
    EXPECT_TRUE(last.contains(QStringLiteral("共 250 筆")));
    // One arg call fills both %1 places, as the last page's number equals the page count.
    EXPECT_TRUE(last.contains(QStringLiteral("第 %1 頁,共 %1 頁").arg(doc.pageCount())));
}

TEST(Paginator, PageTotalIsCountedOrTakenFromTheCaller)
{
    QList<double> values(100, 1.0);
    report::Document doc;
    ASSERT_TRUE(run(listLayout(), amounts(values), doc));
    const int pages = doc.pageCount();
    ASSERT_GT(pages, 2);
    EXPECT_EQ(test::pageTexts(doc.pages.first()).last(), QStringLiteral("1/%1").arg(pages));
    EXPECT_EQ(test::pageTexts(doc.pages.last()).last(), QStringLiteral("%1/%1").arg(pages));

    report::RenderOptions known;
    known.pageTotal = 7;   // a count the caller made itself stays as passed
    ASSERT_TRUE(run(listLayout(), amounts(values), doc, nullptr, known));
    // The document is reused: the second run replaces its pages instead of adding to them, and the
    // passed total changes the printed text, not the number of pages.
    EXPECT_EQ(doc.pageCount(), pages);
    EXPECT_EQ(test::pageTexts(doc.pages.first()).last(), "1/7");
}

TEST(Paginator, PrintWhenAndBlankWhenZero)
{
    report::Layout l = listLayout();
    Element tax = field("amount * 0", 50, 20, "999");
    tax.blankWhenZero = true;
    Element big = field("'大額'", 80, 20);
    big.printWhen = "amount >= 100";
    l.detail.elements << tax << big;
    l.detail.printWhen = "kind != 'K1'";   // rows 3 to 5 are left out
    report::Document doc;
    ASSERT_TRUE(run(l, amounts({5, 150, 0, 7, 8, 9, 250}), doc));
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = test::pageTexts(doc.pages.first());
    // A blanked zero keeps its item with an empty text, while an element whose printWhen is false
    // adds no item. So 5 gives two texts and 150 gives three; the plain amount field still prints
    // 0.
    EXPECT_EQ(texts, QStringList({"5", "", "150", "", QStringLiteral("大額"), "0", "", "250", "", QStringLiteral("大額"), "1/1"}));
}

TEST(Paginator, GroupOnNewPageRepeatsItsHeader)
{
    report::Layout l = listLayout();
    report::Group g;
    g.name = "kind";
    g.expression = "kind";
    g.newPage = true;
    g.repeatHeader = true;
    g.header.heightMm = 6;
    g.header.elements = {field("'類別 ' + kind", 0, 40)};
    l.groups = {g};
    // 60 mm less two 5 mm margins and the 6 mm footer leaves 44 mm for a page's other bands. After
    // the 6 mm group header 38 mm remain, room for six 6 mm rows (36 mm) but not for seven.
    l.printer.sizeMm = QSizeF(100, 60);
    l.marginsMm = QMarginsF(5, 5, 5, 5);
    QList<double> values(9, 1.0);
    report::Document doc;
    ASSERT_TRUE(run(l, amounts(values), doc));
    QStringList firsts;
    for (const report::Page& p : doc.pages)
        firsts << test::pageTexts(p).first();
    EXPECT_EQ(firsts, QStringList({QStringLiteral("類別 K0"), QStringLiteral("類別 K1"), QStringLiteral("類別 K2")}));

    // Seven rows of one kind run over onto a second page (six fit under the header), which
    // starts with the header again.
    report::TableRows one({"amount", "kind"});
    for (int i = 0; i < 7; ++i)
        one.append({1.0, "K0"});
    ASSERT_TRUE(run(l, one, doc));
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(test::pageTexts(doc.pages.at(1)).first(), QStringLiteral("類別 K0"));
    // count compares whole strings, so the footer 1/2 is not taken for an amount of 1.
    EXPECT_EQ(test::pageTexts(doc.pages.at(0)).count("1"), 6);
    EXPECT_EQ(test::pageTexts(doc.pages.at(1)).count("1"), 1);
}

TEST(Paginator, FixedPositionsOnPreprintedPaper)
{
    report::Layout l = listLayout();
    Element stamp = field("'統一編號 12345678'", 0, 50);
    // With pagePosition the rectangle counts from the corner of the paper. Taken from the band,
    // inside the 10 mm margins, it would land at 130.5 by 43.25.
    stamp.rect = QRectF(120.5, 33.25, 50, 6);
    stamp.pagePosition = true;
    l.pageHeader.heightMm = 20;
    l.pageHeader.elements = {stamp};
    report::Document doc;
    ASSERT_TRUE(run(l, amounts({1, 2}), doc));
    EXPECT_EQ(doc.pages.first().items.first().rect, QRectF(120.5, 33.25, 50, 6));
    // The first detail row sits under the header, inside the margin.
    EXPECT_EQ(doc.pages.first().items.at(1).rect.topLeft(), QPointF(10, 30));
}

TEST(Paginator, EmptyRowsStillPrintTitleAndSummary)
{
    report::Layout l = listLayout();
    l.title.heightMm = 10;
    l.title.elements = {field("ctitle", 0, 80)};
    l.summary.heightMm = 6;
    // With no rows there is no current record, so amount evaluates to null and the concatenation
    // prints the word null; the count starts at 0 and stays there.
    l.summary.elements = {field("'共 ' + ncount + ' 筆 ' + amount", 0, 80)};
    l.variables = {{"ncount", "", report::Variable::Calc::Count, "report"}};
    report::RenderOptions options;
    options.variables.insert("ctitle", QStringLiteral("銷項發票明細表"));
    report::Document doc;
    QString error;
    ASSERT_TRUE(run(l, amounts({}), doc, &error, options)) << error.toStdString();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(test::pageTexts(doc.pages.first()),
              QStringList({QStringLiteral("銷項發票明細表"), QStringLiteral("共 0 筆 null"), "1/1"}));
}

TEST(Paginator, FailuresNameTheExpressionAndLeaveTheDocument)
{
    struct Case {
        const char* expr;
        const char* fragment;
    };
    // Three ways an expression can fail: an unknown name met while evaluating, a syntax error, and
    // a script that never returns, which the 200 ms limit below has to end.
    const Case cases[] = {
        {"nosuch + 1", "nosuch is not defined"},
        {"amount +", "運算式 \"amount +\" 有誤"},
        {"(function() { while (true) {} })()", "已中斷"},
    };
    for (const Case& c : cases) {
        report::Layout l = listLayout();
        l.detail.elements << field(c.expr, 50, 40);
        report::Document doc;
        doc.name = "untouched";
        report::RenderOptions options;
        options.timeLimitMs = 200;
        QString error;
        EXPECT_FALSE(run(l, amounts({1, 2}), doc, &error, options)) << c.expr;
        EXPECT_TRUE(error.startsWith(QStringLiteral("報表 rlist 無法產生:"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.fragment))) << error.toStdString();
        EXPECT_EQ(doc.name, "untouched");
    }
}

TEST(Paginator, FieldsStandAboveCallerVariablesAndABandTallerThanAPageEnds)
{
    report::Layout l = listLayout();
    l.detail.elements = {field("amount + ':' + nrate", 0, 40)};
    report::RenderOptions options;
    // amount exists both as a field (1) and as a caller variable (999); the text 1:0.05 shows that
    // the field wins, while nrate is found only among the variables.
    options.variables.insert("amount", 999);
    options.variables.insert("nrate", 0.05);
    report::Document doc;
    ASSERT_TRUE(run(l, amounts({1}), doc, nullptr, options));
    EXPECT_EQ(test::pageTexts(doc.pages.first()).first(), "1:0.05");

    l.detail.heightMm = 400;   // taller than the paper: one row a page, never a loop
    ASSERT_TRUE(run(l, amounts({1, 2, 3}), doc, nullptr, options));
    EXPECT_EQ(doc.pageCount(), 3);
}

TEST(Paginator, RepeatedGroupHeaderTallerThanTheRoomIsRefused)
{
    // 60 mm paper, 5 mm margins and a 6 mm page footer leave 44 mm; a 10 mm page header
    // and a repeated 35 mm group header do not fit on a continued page.
    report::Layout l = listLayout();
    l.printer.paper = "Custom";
    l.printer.sizeMm = QSizeF(100, 60);
    l.marginsMm = QMarginsF(5, 5, 5, 5);
    l.pageHeader.heightMm = 10;
    l.pageHeader.elements = {field("'表頭'", 0, 40)};
    report::Group g;
    g.name = "kind";
    // A constant expression puts all twenty rows in one group, so a page after the first continues
    // it and has to repeat the header. 10 + 35 = 45 mm is over the 44 mm there is.
    g.expression = "'K'";
    g.repeatHeader = true;
    g.header.heightMm = 35;
    g.header.elements = {field("'類別'", 0, 40)};
    l.groups = {g};
    report::Document doc;
    doc.name = "untouched";
    QString error;
    EXPECT_FALSE(run(l, amounts(QList<double>(20, 1.0)), doc, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("重印的群組表頭高度超出紙張"))) << error.toStdString();
    EXPECT_EQ(doc.name, "untouched");

    // The reader refuses the same layout from its file.
    QByteArray json = report::layoutToJson(l);
    report::Layout read;
    EXPECT_FALSE(report::layoutFromJson(json, read, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("重印的群組表頭高度超出紙張"))) << error.toStdString();

    // One millimetre less and it prints, the header on every page.
    l.groups.first().header.heightMm = 33;
    // The two headers now take 43 of the 44 mm. That leaves 1 mm for a 6 mm row, and the run must
    // still move on and end.
    ASSERT_TRUE(run(l, amounts(QList<double>(20, 1.0)), doc, &error)) << error.toStdString();
    EXPECT_GT(doc.pageCount(), 1);
    for (const report::Page& p : doc.pages)
        EXPECT_TRUE(test::pageTexts(p).contains(QStringLiteral("類別")));
}

TEST(Paginator, ElementWithoutFontTakesTheLayoutSize)
{
    // Fonts merge property by property: the bold label gives no size and takes the layout's 9,
    // while the label with size 8 keeps its own. The layout names no family, so the default one
    // applies. There is no page footer, hence exactly three items.
    const QByteArray json = R"({"format": "tavonel-layout", "version": 1, "font": {"size": 9},
        "bands": {"detail": {"height": 6, "elements": [
            {"type": "field", "x": 0, "y": 0, "w": 40, "h": 6, "expr": "amount"},
            {"type": "label", "x": 40, "y": 0, "w": 40, "h": 6, "text": "粗", "font": {"bold": true}},
            {"type": "label", "x": 80, "y": 0, "w": 40, "h": 6, "text": "小", "font": {"size": 8}}]}}})";
    report::Layout l;
    QString error;
    ASSERT_TRUE(report::layoutFromJson(json, l, &error)) << error.toStdString();
    report::Document doc;
    ASSERT_TRUE(run(l, amounts({1}), doc, &error)) << error.toStdString();
    const QList<report::Item>& items = doc.pages.first().items;
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(0).font.sizePt, 9);
    EXPECT_FALSE(items.at(0).font.bold);
    EXPECT_EQ(items.at(1).font.sizePt, 9);
    EXPECT_TRUE(items.at(1).font.bold);
    EXPECT_EQ(items.at(2).font.sizePt, 8);
    EXPECT_EQ(items.at(0).font.family, report::defaultFontFamily());
}

namespace {

// Rows kept elsewhere whose read fails from row `failAt` on: blanks from there, and why.
class RowsFailingAt : public report::TableRows {
public:
    RowsFailingAt(report::TableRows rows, int failAt) : report::TableRows(std::move(rows)), m_failAt(failAt) {}
    // A failed read returns an empty QVariant, which formats as blank text just as an empty field
    // does, so the flag is the only sign of the failure. It is mutable because value is const.
    QVariant value(int row, int field) const override
    {
        if (row < m_failAt)
            return report::TableRows::value(row, field);
        m_failed = true;
        return {};
    }
    // Stays empty until value has been asked for a row at or past m_failAt, so a caller has to
    // look again after reading rows.
    QString readError() const override { return m_failed ? QStringLiteral("報表資料無法讀取(資料庫已損壞)") : QString(); }

private:
    int m_failAt;
    mutable bool m_failed = false;
};

}  // namespace

// A read of the rows that fails part-way stops the report with its cause: no page of blanks
// for the rows it could not read, the document as it was.
TEST(Paginator, ARowsReadThatFailsPartWayStopsTheReport)
{
    QList<double> values;
    for (int i = 0; i < 300; ++i)
        values << i;
    const RowsFailingAt rows(amounts(values), 200);
    report::Document doc;
    QString error;
    EXPECT_FALSE(run(listLayout(), rows, doc, &error));
    EXPECT_EQ(error, QStringLiteral("報表 rlist 無法產生:報表資料無法讀取(資料庫已損壞)"));
    EXPECT_TRUE(doc.pages.isEmpty());
}
