// The input-mask engine and masks on real boxes typed into with QTest.

#include "framework/rules/input_mask.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using tav::framework::InputMask;
using tav::framework::applyInputMask;

TEST(InputMask, TextMasksFitByPosition)
{
    struct Case {
        const char* mask;
        const char* text;
        bool fits;
    } cases[] = {
        {"AA99999999", "AB12345678", true},
        {"AA99999999", "ab12345678", true},
        {"AA99999999", "A112345678", false},    // a digit where a letter stands
        {"AA99999999", "AB1234567X", false},
        {"AA99999999", "AB123", true},          // positions are optional
        {"AA99999999", "AB123456789", false},   // longer than the mask
        {"99999-99999", "    1-100  ", true},
        {"99999-99999", "    1/100  ", false},  // the literal stands in its place
        {"999-999", "123-456", true},
        {"999-999", "12a-456", false},
        {"9999", "0012", true},
        {"9999", "12.5", false},
        {"XX-9", "中-1", false},                // X is one position each, the literal in place
        {"XXX9", "中文a1", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.mask) + " " + k.text);
        EXPECT_EQ(InputMask(QString::fromUtf8(k.mask)).fits(QString::fromUtf8(k.text)), k.fits);
    }
}

TEST(InputMask, NumericMaskDigitsAndFormat)
{
    const InputMask m(QStringLiteral("9999999999.99"), true);
    ASSERT_TRUE(m.isNumeric());
    EXPECT_EQ(m.integerDigits(), 10);
    EXPECT_EQ(m.decimals(), 2);
    EXPECT_EQ(m.formatNumber(1234.5), QStringLiteral("      1234.50"));
    EXPECT_EQ(m.formatNumber(-2.675), QStringLiteral("        -2.68"));   // the system's rounding
    EXPECT_EQ(m.formatNumber(1e10), QStringLiteral("*************"));   // does not fit
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"1234567890.12", true, 1234567890.12}, {"  12.5 ", true, 12.5}, {"", true, 0},
                 {"12345678901", false, 0}, {"1.234", false, 0}, {"-123456789", true, -123456789},
                 {"1-2", false, 0}, {"abc", false, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        double v = -1;
        EXPECT_EQ(m.parseNumber(QString::fromLatin1(k.text), &v), k.ok);
        if (k.ok)
            EXPECT_DOUBLE_EQ(v, k.value);
    }
    const InputMask whole(QStringLiteral("9999"), true);
    EXPECT_TRUE(whole.isNumeric());
    EXPECT_EQ(whole.formatNumber(12), QStringLiteral("  12"));
    double v = 0;
    EXPECT_FALSE(whole.parseNumber(QStringLiteral("12.5"), &v));
    EXPECT_FALSE(InputMask(QStringLiteral("9999")).isNumeric());   // on a text box: a code of digits
}

TEST(InputMask, TypedIntoBoxes)
{
    struct Case {
        const char* mask;
        bool number;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"AA99999999", false, "AB1234x5678", "AB12345678"},   // the letter in a digit's place is refused
        {"99999-99999", false, "12-20", "12   -20   "},       // the literal skips ahead
        {"999-999", false, "123456", "123-456"},
        {"9999", false, "12a34", "1234"},
        {"9999999999.99", true, "12345.678", "12345.67"},      // a third decimal is refused
        {"9999999999.99", true, "12345678901", "1234567890"},  // an eleventh integer digit too
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mask);
        QLineEdit box;
        applyInputMask(&box, QString::fromLatin1(k.mask), k.number);
        box.show();
        box.setFocus();
        box.home(false);
        QTest::keyClicks(&box, QString::fromLatin1(k.typed));
        EXPECT_EQ(box.displayText(), QString::fromLatin1(k.shown));
    }
}
