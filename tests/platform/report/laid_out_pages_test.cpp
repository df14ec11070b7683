// A layout's pages as the outputs take them, one after another: the same pages as the whole
// document, a range that stops the laying out, the count that keeps no page, the bounded
// counts of bands that hang on the total, and reports that run one after another on the kept
// script engines without seeing each other's names.

#include "report_fixture.h"

#include "platform/report/paginator.h"

#include <gtest/gtest.h>

using namespace tav;

namespace {

// The texts of every page handed over by a run of `range`, by page index.
QMap<int, QStringList> handedOver(report::PageSource& pages, const report::PageRange& range, int* pageCount = nullptr)
{
    QMap<int, QStringList> handed;
    QString error;
    EXPECT_TRUE(pages.eachPage(
        range,
        [&handed](int index, const report::Page& page) {
            EXPECT_FALSE(handed.contains(index)) << "page " << index << " twice";
            handed.insert(index, test::pageTexts(page));
            return true;
        },
        pageCount, &error))
        << error.toStdString();
    return handed;
}

report::Element field(const QString& expr)
{
    report::Element e;
    e.type = report::Element::Type::Field;
    e.expression = expr;
    e.rect = QRectF(0, 0, 80, 6);
    return e;
}

}  // namespace

TEST(LaidOutPages, HandsOverThePagesOfTheWholeDocumentAndStopsAfterTheRange)
{
    const report::Layout layout = test::salesLayout();
    const report::TableRows rows = test::salesRows(250);
    report::RenderOptions options;
    options.variables.insert(QStringLiteral("ccompany"), QStringLiteral("台灣測試股份有限公司"));
    const report::Document whole = test::salesDocument(250);
    const int total = whole.pageCount();
    ASSERT_GE(total, 5);

    report::LaidOutPages pages(layout, rows, options);
    int counted = 0;
    ASSERT_TRUE(pages.count(counted));
    EXPECT_EQ(counted, total);
    struct Case {
        report::PageRange range;
        int first, last;   // 1-based pages handed over
        int pageCount;     // -1: the run stopped after the range
    };
    const Case cases[] = {{{}, 1, total, total},
                          {{2, 3}, 2, 3, -1},
                          {{total - 1, total + 5}, total - 1, total, total},
                          {{total + 1, total + 2}, 0, -1, total}};
    for (const Case& c : cases) {
        int pageCount = -99;
        const QMap<int, QStringList> handed = handedOver(pages, c.range, &pageCount);
        EXPECT_EQ(pageCount, c.pageCount) << c.range.first << "-" << c.range.last;
        EXPECT_EQ(handed.keys().size(), std::max(0, c.last - c.first + 1)) << c.range.first << "-" << c.range.last;
        for (auto it = handed.cbegin(); it != handed.cend(); ++it) {
            EXPECT_GE(it.key() + 1, c.first);
            EXPECT_LE(it.key() + 1, c.last);
            EXPECT_EQ(it.value(), test::pageTexts(whole.pages.at(it.key()))) << "page " << it.key() + 1;
        }
    }
    EXPECT_EQ(pages.pagesLaidOut(), total);
}

TEST(LaidOutPages, BandsThatHangOnTheTotalAreCountedAgainABoundedNumberOfTimes)
{
    // Seven 6 mm rows fill the page; a summary that prints only with a given page total takes
    // a second page when it prints.
    report::Layout l;
    l.name = "rhang";
    l.printer.paper = "Custom";
    l.printer.sizeMm = QSizeF(100, 62);
    l.marginsMm = QMarginsF(5, 5, 5, 5);
    l.font = {report::defaultFontFamily(), 10, false, false};
    l.detail.heightMm = 6;
    l.detail.elements = {field("amount")};
    l.pageFooter.heightMm = 6;
    l.pageFooter.elements = {field("_pageno + '/' + _pagetotal")};
    l.summary.heightMm = 6;
    l.summary.elements = {field("'合計'")};
    report::TableRows rows({"amount"});
    for (int i = 0; i < 7; ++i)
        rows.append({double(i)});
    struct Case {
        const char* when;
        int pages;
        const char* lastFooter;
    };
    // "> 1": counted 1 at no total, 1 again with it. "< 2": 2, then 1, then 2: after the
    // bounded counts the pages are laid out with 2 and come out at 1.
    const Case cases[] = {{"_pagetotal > 1", 1, "1/1"}, {"_pagetotal < 2", 1, "1/2"}, {"", 2, "2/2"}};
    for (const Case& c : cases) {
        l.summary.printWhen = QString::fromLatin1(c.when);
        report::Document doc;
        QString error;
        ASSERT_TRUE(report::paginate(l, rows, {}, doc, &error)) << error.toStdString();
        EXPECT_EQ(doc.pageCount(), c.pages) << c.when;
        EXPECT_EQ(test::pageTexts(doc.pages.last()).last(), QString::fromLatin1(c.lastFooter)) << c.when;
        int counted = 0;
        ASSERT_TRUE(report::countPages(l, rows, {}, counted));
        EXPECT_EQ(counted, c.pages) << c.when;
    }
}

TEST(LaidOutPages, AReportSeesNoNameOfTheReportsBeforeIt)
{
    struct Case {
        const char* before;   // the expression of the report before
        const char* later;    // the expression of the report after, over rows without its name
        const char* told;
    };
    const Case cases[] = {
        {"secret + ''", "secret + ''", "secret is not defined"},
        {"(leaked = 7)", "leaked + 1", "leaked is not defined"},
        {"nrate * 2", "nrate * 2", "nrate is not defined"},
    };
    for (const Case& c : cases) {
        report::Layout l;
        l.name = "rnames";
        l.detail.heightMm = 6;
        l.detail.elements = {field(QString::fromLatin1(c.before))};
        report::TableRows with({"secret"});
        with.append({QStringLiteral("x")});
        report::RenderOptions options;
        options.variables.insert(QStringLiteral("nrate"), 0.05);
        report::Document doc;
        QString error;
        ASSERT_TRUE(report::paginate(l, with, options, doc, &error)) << error.toStdString();

        l.detail.elements = {field(QString::fromLatin1(c.later))};
        report::TableRows without({"amount"});
        without.append({1.0});
        EXPECT_FALSE(report::paginate(l, without, {}, doc, &error)) << c.later;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.told))) << error.toStdString();
    }
}
