#include "core/chkid.h"

#include <gtest/gtest.h>

using tav::core::chkid;
using tav::core::ntop;

namespace {

struct IdCase {
    const char* kind;
    const char* number;
    bool valid;
    const char* why;
};

const IdCase kCases[] = {
    // Business numbers that pass the multiple-of-10 rule (and so the multiple-of-5 rule).
    {"C", "04595257", true, "sum 40"},
    {"C", "22099131", true, "sum 30"},
    {"C", "00000000", true, "eight zeros, sum 0"},
    {"C", " 22099131 ", true, "blanks around are removed"},
    // Valid only under the rule in force since April 2023 (sum a multiple of 5).
    {"C", "04595252", true, "sum 35"},
    {"C", "10458570", true, "sum 25 with seventh digit 7"},
    // Seventh digit 7: the sum plus one may be the multiple.
    {"C", "10458574", true, "d7=7, sum 29, plus one 30"},
    {"C", "10458568", false, "d7=6, the same shortfall (sum 29)"},
    {"C", "10458579", true, "d7=7, sum 34, plus one 35 (new rule only)"},
    {"C", "10458563", false, "d7=6, sum 24"},
    {"C", "10458575", true, "d7=7, sum 30"},
    // Invalid business numbers.
    {"C", "04595253", false, "sum 36"},
    {"C", "1234567", false, "seven digits"},
    {"C", "123456789", false, "nine digits"},
    {"C", "2209913A", false, "a letter is not a digit"},
    {"C", "22 99131", false, "an inner blank is not a digit"},
    {"C", "", false, "empty"},
    // Personal identity-card numbers.
    {"P", "A123456789", true, "the published example"},
    {"P", "a123456789", true, "lower-case letter"},
    {"P", "F131104093", true, "F, sum 110"},
    {"P", "A123456788", false, "wrong check digit"},
    {"P", "1123456789", false, "first character a digit"},
    {"P", "A12345678", false, "nine characters"},
    {"P", "A1234567890", false, "eleven characters"},
    {"P", "A12345678X", false, "a letter where a digit belongs"},
    {"X", "A123456789", false, "unknown kind"},
    {"X", "22099131", false, "unknown kind"},
};

}  // namespace

TEST(Chkid, TableOfNumbers)
{
    for (const auto& c : kCases)
        EXPECT_EQ(chkid(QString::fromLatin1(c.kind), QString::fromLatin1(c.number)), c.valid)
            << c.kind << " " << c.number << " (" << c.why << ")";
}

TEST(Ntop, ReplacesDigitsPointAndSigns)
{
    // Code characters 1-13 stand for 0-9, point, plus, minus.
    const QString code = QStringLiteral("ABCDEFGHIJPQM");
    EXPECT_EQ(ntop(12.5, code, QStringLiteral("1")), QStringLiteral("BCPF"));
    EXPECT_EQ(ntop(-3, code, QStringLiteral("0")), QStringLiteral("MD"));
    EXPECT_EQ(ntop(1.005, code, QStringLiteral("2")), QStringLiteral("BPAB"));   // 1.01
    // A short code is filled with blanks: the point becomes a blank.
    EXPECT_EQ(ntop(0.5, QStringLiteral("ABCDEFGHIJ"), QStringLiteral("1")), QStringLiteral("A F"));
    // A code character that is itself a later symbol is replaced again: "0" -> "9" -> "J".
    EXPECT_EQ(ntop(0, QStringLiteral("9BCDEFGHIJ.+-"), QStringLiteral("0")), QStringLiteral("J"));
}
