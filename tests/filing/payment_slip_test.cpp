// The payment slip's cells: the amount's digits from the units up in capital numerals and
// full-width digits ("*" above the highest digit), the account's characters from its last.
#include "filing/payment_slip.h"

#include <gtest/gtest.h>

namespace tav::filing {
namespace {

TEST(PaymentSlip, CellsFromTheUnitsAndFromTheAccountsLastCharacter)
{
    struct Case {
        qint64 amount;
        const char* account;
        const char* capital;     // cells 1 to 10 run together
        const char* fullWidth;
        const char* cells;       // account cells 1 to 10, "." for an empty one
        bool hasAccount;
    } cases[] = {
        {1234, "", "肆參貳壹******", "４３２１******", "..........", false},
        {1000, "  ", "零零零壹******", "０００１******", "..........", false},
        {9876543210, "12345678", "零壹貳參肆伍陸柒捌玖", "０１２３４５６７８９", "８７６５４３２１..", true},
        {5, " 123456 ", "伍*********", "５*********", "６５４３２１....", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        const SlipCells s = slipCells(c.amount, QString::fromUtf8(c.account));
        ASSERT_EQ(s.capital.size(), kSlipCells);
        EXPECT_EQ(s.capital.join(QString()), QString::fromUtf8(c.capital));
        EXPECT_EQ(s.fullWidth.join(QString()), QString::fromUtf8(c.fullWidth));
        QString cells;
        for (const QString& a : s.account)
            cells += a.isEmpty() ? QStringLiteral(".") : a;
        EXPECT_EQ(cells, QString::fromUtf8(c.cells));
        EXPECT_EQ(s.hasAccount, c.hasAccount);
        const QVariantMap v = slipVariables(s);
        EXPECT_EQ(v.value("cGTax1").toString(), s.capital.first());
        EXPECT_EQ(v.value("cSTax10").toString(), s.fullWidth.last());
        EXPECT_EQ(v.value("nATax").toDouble(), c.hasAccount ? 1.0 : 0.0);
    }
}

}  // namespace
}  // namespace tav::filing
