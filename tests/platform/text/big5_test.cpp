/*
 * Checks text handling by Big5 rules: the width of a text in positions, cutting and padding to a
 * width, the sort order, and conversion to and from CP950. The order is tested both on Qt strings
 * and on raw UTF-8 bytes. The tests share no state, and the last one compares a set of whole and
 * broken byte sequences with each other to show that they still form one consistent order.
 */
#include "platform/text/big5.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

using namespace tav::text;

TEST(Big5Width, CountsSingleByteOneAndOthersTwo)
{
    EXPECT_EQ(big5Width(u"ABC"), 3);
    EXPECT_EQ(big5Width(u"統一發票"), 8);
    EXPECT_EQ(big5Width(u"A王"), 3);
    EXPECT_EQ(big5Width(u"堃"), 2);   // outside CP950 still takes two positions
    EXPECT_EQ(big5Width(u""), 0);
}

TEST(Big5Width, CutsAtCharacterBoundary)
{
    struct Case { const char16_t* in; int width; const char16_t* out; };
    // With width 5, 一二三 keeps two characters and leaves a position unused, since a third would
    // need 6. In A堃B with width 2, the cut stops at 堃, which would reach 3; the B behind it is not
    // pulled forward, though it would fit.
    const Case cases[] = {
        {u"A一二三四五", 10, u"A一二三四"},   // nine positions used, never half of 五
        {u"一二三四五", 10, u"一二三四五"},
        {u"一二三", 5, u"一二"},
        {u"ABC", 2, u"AB"},
        {u"A堃B", 2, u"A"},
        {u"", 4, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(big5Left(QStringView(c.in), c.width), QString::fromUtf16(c.out)) << c.width;
    // 王 takes two positions, so three blanks fill up to five.
    EXPECT_EQ(big5Pad(u"王", 5), QStringLiteral("王   "));
}

TEST(Big5Collation, SortsNamesInBig5OrderNotUnicode)
{
    QStringList names = {QStringLiteral("陳"), QStringLiteral("張"), QStringLiteral("林"), QStringLiteral("李"), QStringLiteral("王")};
    // Plain sorting is checked first to show that the two orders really differ for these names.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names.join(QString()), QStringLiteral("張李林王陳"));   // Unicode order
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return big5Compare(a, b) < 0; });
    EXPECT_EQ(names.join(QString()), QStringLiteral("王李林張陳"));
}

TEST(Big5Collation, AsciiBlanksAndCharactersOutsideCp950)
{
    // ASCII codes first in byte order, trailing blanks never decide, 堃 after every Big5 character.
    QStringList list = {QStringLiteral("堃"), QStringLiteral("陳"), QStringLiteral("A2"), QStringLiteral("A10"),
                        QStringLiteral("王"), QStringLiteral("A"), QStringLiteral("b")};
    // A10 comes before A2 because characters are compared one by one and 1 is below 2; digits are
    // not read as numbers.
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) { return big5Compare(a, b) < 0; });
    EXPECT_EQ(list, (QStringList{QStringLiteral("A"), QStringLiteral("A10"), QStringLiteral("A2"), QStringLiteral("b"),
                                 QStringLiteral("王"), QStringLiteral("陳"), QStringLiteral("堃")}));
    EXPECT_EQ(big5Compare(u"AB", u"AB   "), 0);
    EXPECT_LT(big5Compare(u"AB", u"ABC"), 0);
    // toCp950 turns a character it cannot map into a question mark, so comparing converted bytes
    // alone would make these two equal.
    EXPECT_NE(big5Compare(u"堃", u"㐀"), 0);   // two characters outside CP950 are never equal
    const QByteArray a = QStringLiteral("王").toUtf8(), b = QStringLiteral("李").toUtf8();
    EXPECT_LT(big5CompareUtf8(a.constData(), int(a.size()), b.constData(), int(b.size())), 0);
}

TEST(Cp950, ConvertsBothWays)
{
    const QString s = QStringLiteral("A統一發票");
    const QByteArray bytes = toCp950(s);
    // One byte for A and two for each of the four Chinese characters make 9.
    EXPECT_EQ(bytes.size(), 9);
    EXPECT_EQ(fromCp950(bytes), s);
    EXPECT_EQ(toCp950(u"A堃"), QByteArray("A?"));
    EXPECT_TRUE(inCp950(U'王'));
    EXPECT_FALSE(inCp950(U'堃'));
}

TEST(Big5Collation, MalformedUtf8GivesOppositeAnswersByArgumentOrder)
{
    // Texts that share their first bytes and part inside a character, well-formed or not.
    const QByteArray texts[] = {
        "\xC3\xA9",          "\xC3\x41",          "\xC3",         "\xA9",         "A",
        "\xE4\xB8\xAD",      "\xE4\xB8\x41",      "\xE4\xB8",     "\xE4\xB8\xAD\xE6\x96\x87",
        "\xF0\x9F\x98\x80",  "\xF0\x9F\x41",      "\xF0\x9F\x98", "x\xC3\xA9",    "x\xC3\x41",
        "\xE7\x8E\x8B",      "\xE7\x8E",          "\xE7\x8E\xA9",
    };
    // Only the sign of the result matters, so it is reduced to -1, 0 or 1; otherwise swapped
    // arguments could differ in size and fail the check.
    auto compare = [](const QByteArray& a, const QByteArray& b) {
        const int c = big5CompareUtf8(a.constData(), int(a.size()), b.constData(), int(b.size()));
        return (c > 0) - (c < 0);
    };
    for (const QByteArray& a : texts) {
        EXPECT_EQ(compare(a, a), 0);
        for (const QByteArray& b : texts) {
            EXPECT_EQ(compare(a, b), -compare(b, a)) << a.toHex().constData() << " " << b.toHex().constData();
            // None of the texts ends in a blank, so the blank rule cannot make two different ones
            // equal.
            if (a != b)
                EXPECT_NE(compare(a, b), 0) << a.toHex().constData() << " " << b.toHex().constData();
            // If a sorts before b and b before c, a must sort before c. A sorted index searched
            // with an order that broke this could miss rows it holds.
            for (const QByteArray& c : texts)
                if (compare(a, b) < 0 && compare(b, c) < 0)
                    EXPECT_LT(compare(a, c), 0)
                        << a.toHex().constData() << " " << b.toHex().constData() << " " << c.toHex().constData();
        }
    }
}
