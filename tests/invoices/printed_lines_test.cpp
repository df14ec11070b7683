// The printed lines built from the goods lines by parameter 214, and their names.

#include "invoices/printed_lines.h"

#include <gtest/gtest.h>

using namespace tav::invoices;

namespace {

// A goods master that knows the single code A01. Its name has blanks around it, so the expected
// names also show that they are trimmed off. For other codes it returns false and leaves name and
// spec untouched.
const GoodsLookup kMaster = [](const QString& code, QString& name, QString& spec) {
    if (code.trimmed() == QLatin1String("A01")) {
        name = QStringLiteral(" 螺絲 ");
        spec = QStringLiteral("M3");
        return true;
    }
    return false;
};

// B02 stands before A01 to tell line order from code order, and A01 comes twice at different
// prices to show which price a merged line keeps. 3 x 33.336 is 100.008, which counts as 100 in
// the amounts below.
const std::vector<GoodsLine> kGoods = {
    {QStringLiteral("B02"), QStringLiteral("墊片"), 3, QStringLiteral("個"), 33.336},
    {QStringLiteral("A01"), QStringLiteral("螺絲釘"), 2, QStringLiteral("支"), 10},
    {QStringLiteral("A01"), QStringLiteral("螺絲釘"), 3, QStringLiteral("支"), 12},
};

TEST(PrintedLines, ModesGiveOneTotalLineOneLinePerGoodsLineOrOnePerCode)
{
    const Decimals d{0, 2, 0};
    const BuiltLines total = buildPrintedLines(kGoods, QStringLiteral("0"), QStringLiteral("貨品一批"), {}, kMaster, d);
    ASSERT_EQ(total.lines.size(), 1u);
    EXPECT_EQ(total.lines[0].goodname, QStringLiteral("貨品一批"));
    EXPECT_DOUBLE_EQ(total.lines[0].tradeqty, 1);
    EXPECT_DOUBLE_EQ(total.lines[0].saleprice, 156);   // 100 + 20 + 36
    EXPECT_DOUBLE_EQ(total.amount, 156);

    // One line per goods line, in the order given and numbered from 1, with the names of the goods
    // lines and not of the master.
    const BuiltLines each = buildPrintedLines(kGoods, QStringLiteral("1"), QString(), {}, kMaster, d);
    ASSERT_EQ(each.lines.size(), 3u);
    EXPECT_EQ(each.lines[0].goodname, QStringLiteral("墊片"));
    EXPECT_DOUBLE_EQ(each.lines[2].line_no, 3);
    EXPECT_DOUBLE_EQ(each.amount, 156);

    const BuiltLines byCode = buildPrintedLines(kGoods, QStringLiteral("2"), QString(), {}, kMaster, d);
    ASSERT_EQ(byCode.lines.size(), 2u);
    EXPECT_EQ(byCode.lines[0].goodname, QStringLiteral("螺絲釘"));   // A01 first, in code order
    EXPECT_DOUBLE_EQ(byCode.lines[0].tradeqty, 5);
    EXPECT_DOUBLE_EQ(byCode.lines[0].saleprice, 10);                 // the first line's price
    EXPECT_DOUBLE_EQ(byCode.lines[0].amount, 50);
    // Merging changes the total: 5 pieces at the first price of 10 make 50, where the separate
    // lines made 20 + 36. With the 100 of B02 that is 150, not 156.
    EXPECT_DOUBLE_EQ(byCode.amount, 150);
}

TEST(PrintedLines, NamesJoinTheTickedPartsWithoutSeparators)
{
    struct Case {
        NameParts parts;
        QString code;
        QString name;
    };
    // The three flags tick code, name and spec. The line's own name is used only when nothing is
    // ticked; a ticked part that the master cannot supply stays empty and does not fall back to
    // it.
    const Case cases[] = {
        {{true, true, false}, QStringLiteral("A01"), QStringLiteral("A01螺絲")},
        {{true, true, true}, QStringLiteral("A01"), QStringLiteral("A01螺絲M3")},
        {{false, false, false}, QStringLiteral("A01"), QStringLiteral("自訂名")},
        {{false, true, true}, QStringLiteral("Z99"), QString()},          // not in the master: adds nothing
        {{true, true, false}, QStringLiteral("Z99"), QStringLiteral("Z99")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(builtName({c.code, QStringLiteral("自訂名"), 1, {}, 1}, c.parts, kMaster), c.name) << c.code.toStdString();
    // Cut to 40 positions, a Chinese character counting two.
    const GoodsLookup longName = [](const QString&, QString& name, QString&) {
        name = QString(30, QChar(0x7d72));
        return true;
    };
    // "A01" takes 3 of the 40 positions and leaves 37. 18 characters fill 36 of them, and the last
    // position stays unused because half a character cannot be printed.
    EXPECT_EQ(builtName({QStringLiteral("A01"), {}, 1, {}, 1}, {true, true, false}, longName).size(), 3 + 18);
}

}  // namespace
