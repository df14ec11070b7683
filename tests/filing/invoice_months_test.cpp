// The invoice months of a filing period by the date style and the company's filing kind.
#include "filing/invoice_months.h"

#include <gtest/gtest.h>

namespace tav::filing {
namespace {

// Kind "1" gives the pair of months that holds the typed one, so 04 becomes 10903 to 10904; kind
// "2" gives that month alone.
TEST(InvoiceMonths, ByDateStyleAndFilingKind)
{
    struct Case {
        const char* year;
        const char* month;
        bool roc;
        const char* kind;
        const char* begin;   // nullptr: nothing filled
        const char* end;
    };
    // Without the ROC style 1911 is taken off: 2020 gives 109, while 90 falls below zero and 99999
    // leaves 98088, and neither fills anything. Digits are read up to the first other character,
    // so "4月" is 4 but "a1" is nothing.
    const Case cases[] = {
        {"109", "04", true, "1", "10903", "10904"},
        {"109", "04", true, "2", "10904", "10904"},
        {"90", "01", true, "1", "9001", "9002"},
        {"90", "01", false, "1", nullptr, nullptr},
        {"2020", "11", false, "1", "10911", "10912"},
        {" 109x", "4月", true, "1", "10903", "10904"},
        {"109", "0", true, "1", nullptr, nullptr},
        {"109", "13", true, "1", nullptr, nullptr},
        {"109", "a1", true, "1", nullptr, nullptr},
        {"", "", true, "1", nullptr, nullptr},
        {"99999", "01", false, "2", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const auto got = invoiceMonths(c.year, c.month, c.roc, c.kind);
        // An ASSERT, with the typed values in its message to tell the case.
        ASSERT_EQ(got.has_value(), c.begin != nullptr) << c.year << "/" << c.month;
        if (got) {
            EXPECT_EQ(got->begin, QString::fromLatin1(c.begin)) << c.year << "/" << c.month;
            EXPECT_EQ(got->end, QString::fromLatin1(c.end)) << c.year << "/" << c.month;
        }
    }
}

}  // namespace
}  // namespace tav::filing
