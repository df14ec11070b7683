/*
 * Follows a value through a field's conversions: normalised or refused on the way in, bound in its
 * stored form, and fetched back in the field's type. The cases pair a small field definition built
 * by f() with a value. Accepted values are compared by sameValue under the field's own rules, and
 * refused ones must leave the caller's value alone.
 */
#include "platform/store/field_value.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace tav::store;

namespace {

FieldDef f(FieldType t, int w = 0, int d = 0, bool nullable = false)
{
    FieldDef x;
    x.name = QStringLiteral("x");
    x.type = t;
    x.width = w;
    x.decimals = d;
    x.nullable = nullable;
    return x;
}

}  // namespace

TEST(FieldValue, NormalisesByType)
{
    struct Case { FieldDef field; QVariant in; QVariant out; };
    // Char widths count a Chinese character as two: "A一二三四五" takes 11 of 10 positions, and is cut
    // to "A一二三四", which takes 9, because half a character cannot stay. Numbers are rounded before
    // their width is measured, so -0.4 fits N(1,0) as 0.
    const Case cases[] = {
        {f(FieldType::Char, 10), QStringLiteral("AB   "), QStringLiteral("AB")},
        {f(FieldType::Char, 10), QStringLiteral("A一二三四五"), QStringLiteral("A一二三四")},
        {f(FieldType::Char, 3), QStringLiteral("A 一"), QStringLiteral("A")},   // the cut leaves no trailing blank
        {f(FieldType::Char, 10), QVariant(), QString()},
        {f(FieldType::Numeric, 10, 2), 8.325, 8.33},
        {f(FieldType::Numeric, 10, 2), QStringLiteral(" 12.5 "), 12.5},
        {f(FieldType::Numeric, 10, 2), QString(), 0.0},
        {f(FieldType::Numeric, 1, 0), -0.4, 0.0},
        {f(FieldType::Date), QStringLiteral("2024-02-29"), QDate(2024, 2, 29)},
        {f(FieldType::Date), QStringLiteral("20240229"), QDate(2024, 2, 29)},
        {f(FieldType::Date), QString(), QDate()},
        {f(FieldType::Integer), 42.0, 42},
        {f(FieldType::Logical), 1, true},
        {f(FieldType::Memo), QStringLiteral("line  "), QStringLiteral("line  ")},
    };
    for (const Case& c : cases) {
        QVariant out;
        QString error;
        // Stops on a refusal, since the comparison below needs a value that was really written.
        ASSERT_TRUE(normaliseValue(c.field, c.in, out, &error)) << c.in.toString().toStdString() << error.toStdString();
        EXPECT_TRUE(sameValue(c.field, out, c.out)) << c.in.toString().toStdString() << " gave " << out.toString().toStdString();
    }
}

TEST(FieldValue, RefusesWhatDoesNotFitAndKeepsTheOldValue)
{
    struct Case { FieldDef field; QVariant in; };
    // Sign and decimal point take positions too. 9.5 is refused only because rounding comes first
    // and gives two digits. 3e9 exceeds the 32-bit maximum of 2147483647, and 1.5 is refused for
    // an Integer field, not rounded.
    const Case cases[] = {
        {f(FieldType::Numeric, 5, 1), 1000.0},      // 1000.0 takes six positions
        {f(FieldType::Numeric, 5, 1), -100.0},      // so does -100.0
        {f(FieldType::Numeric, 1, 0), 9.5},         // rounds to 10
        {f(FieldType::Numeric, 10, 2), QStringLiteral("12a")},
        {f(FieldType::Integer), 3e9},
        {f(FieldType::Integer), 1.5},
        {f(FieldType::Date), QStringLiteral("2023-02-29")},
    };
    for (const Case& c : cases) {
        // Filled beforehand so that a refusal which cleared or partly wrote the result would show.
        QVariant out = QStringLiteral("kept");
        QString error;
        EXPECT_FALSE(normaliseValue(c.field, c.in, out, &error)) << c.in.toString().toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(out.toString(), QStringLiteral("kept"));
    }
}

TEST(FieldValue, BindsAndFetchesInTheStoredForms)
{
    EXPECT_EQ(boundValue(f(FieldType::Date), QDate(2024, 3, 5)).toString(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(boundValue(f(FieldType::Date), QDate()).toString(), QString());
    EXPECT_EQ(boundValue(f(FieldType::Logical), true).toInt(), 1);
    // The type must follow the field and not the stored number, or a caller would get an integer
    // or a double depending on whether the value is whole.
    EXPECT_EQ(fetchedValue(f(FieldType::Numeric, 10, 1), 12).metaType().id(), QMetaType::Double);   // NUMERIC gives 12.0 back as 12
    EXPECT_EQ(fetchedValue(f(FieldType::Date), QStringLiteral("")).toDate(), QDate());
    EXPECT_EQ(fetchedValue(f(FieldType::Char, 6), QStringLiteral("1130102")).toString(), QStringLiteral("113010"));   // a narrower view column
    // The two nullable fields keep a null; the others read it as blank.
    EXPECT_TRUE(fetchedValue(f(FieldType::Date, 0, 0, true), QVariant()).isNull());
    EXPECT_TRUE(blankValue(f(FieldType::Char, 20, 0, true)).isNull());
    // A field that is not nullable has a real blank of its type, here 0.
    EXPECT_EQ(blankValue(f(FieldType::Numeric, 5)).toDouble(), 0.0);
    EXPECT_EQ(sqlType(f(FieldType::Numeric, 14, 4)), QStringLiteral("NUMERIC(14,4)"));
    EXPECT_EQ(sqlType(f(FieldType::Char, 10)), QStringLiteral("CHAR(10)"));
}
