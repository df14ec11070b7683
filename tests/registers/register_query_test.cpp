// The register searches of the query windows over a real store.

#include "registers/register_query.h"

#include "platform/store/database.h"
#include "support/temp_site.h"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::registers;

namespace {

// The ASSERT returns from this helper only, so a failed statement records a fatal failure and the
// caller goes on to its next line.
void exec(const QString& sql)
{
    ASSERT_TRUE(store::connection().exec(sql)) << store::connection().lastError().toStdString();
}

// Renders each row as billno:line_no in result order, so one comparison checks which entries came
// back, which line stands for each, and their order.
QStringList found(const QList<QueryRow>& rows)
{
    QStringList out;
    for (const QueryRow& r : rows)
        out << r.billno + QLatin1Char(':') + QString::number(r.line_no);
    return out;
}

class RegisterQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        exec(QStringLiteral("INSERT INTO trecp (billno, titleno, datadate) VALUES ('T1', 'C1', '2026-04-30'), ('T2', 'C1', '2026-04-30'), "
                            "('T3', 'C2', '2026-05-02'), ('T4', 'C1', '2026-04-30')"));   // T4 has no lines
        // T1 has three lines, so the line chosen for an entry can be told apart, and AB00000001
        // stands in both T1 and T3, so a number alone does not single out an entry.
        exec(QStringLiteral("INSERT INTO trecitem (billno, line_no, recpfmt, recpno, recpdate, taxno, ctmno, amount) VALUES "
                            "('T1', 1, '31', 'AB00000001', '2026-04-01', '1', 'K1', 100), "
                            "('T1', 2, '31', 'AB00000002', '2026-04-02', '2', 'K2', 200), "
                            "('T1', 3, '31', 'AB00000003', '2026-04-03', '2', 'K2', 300), "
                            "('T2', 1, '31', 'AB00000004', '2026-04-04', 'F', 'K1', 0), "
                            "('T3', 1, '33', 'AB00000001', '2026-04-05', '2', 'K1', 50)"));
    }
    // A base query that matches every stored line; entryFrom stays unset. Each test then narrows
    // one or two fields, so a changed result comes from those fields.
    RegisterQuery wide() const
    {
        RegisterQuery q;
        q.invoiceFrom = QDate(2026, 1, 1);
        q.invoiceTo = QDate(2026, 12, 31);
        q.entryTo = QDate(2026, 12, 31);
        return q;
    }
    test::TempSite site;
};

}  // namespace

TEST_F(RegisterQueryTest, EachEntryOnceByItsLowestMatchingLineAndNeverWithoutLines)
{
    EXPECT_EQ(found(searchRegister(Register::Output, wide())), (QStringList{"T1:1", "T2:1", "T3:1"}));
    RegisterQuery k2 = wide();
    k2.partner = QStringLiteral("K2");
    EXPECT_EQ(found(searchRegister(Register::Output, k2)), QStringList{"T1:2"});
    RegisterQuery voided = wide();
    voided.taxno = QStringLiteral("F");
    EXPECT_EQ(found(searchRegister(Register::Output, voided)), QStringList{"T2:1"});
    RegisterQuery company = wide();
    // The trailing blanks must not count: the padded code still finds the entry stored under 'C2'.
    company.titleno = QStringLiteral("C2        ");
    EXPECT_EQ(found(searchRegister(Register::Output, company)), QStringList{"T3:1"});
    RegisterQuery entryDates = wide();
    // Entry dates are compared with datadate, not with the invoice date: T3 was entered on 2 May
    // and stays, though its invoice is of 5 April.
    entryDates.entryFrom = QDate(2026, 5, 1);
    EXPECT_EQ(found(searchRegister(Register::Output, entryDates)), QStringList{"T3:1"});
}

TEST_F(RegisterQueryTest, CriteriaAreBoundValues)
{
    RegisterQuery q = wide();
    // Pasted into the SQL text, the quote would end the literal and the OR would match every line.
    // Bound, it is just a partner code that no line has.
    q.partner = QStringLiteral("K1' OR '1'='1");
    EXPECT_TRUE(searchRegister(Register::Output, q).isEmpty());
    q.partner = QStringLiteral("K1");
    q.recpno = QStringLiteral("AB00000001");
    // Criteria narrow together: K1 is on T1:1, T2:1 and T3:1, and the number leaves out T2:1.
    EXPECT_EQ(found(searchRegister(Register::Output, q)), (QStringList{"T1:1", "T3:1"}));
}

TEST_F(RegisterQueryTest, DateRangesWithoutEndOrBackwardsMatchNothing)
{
    RegisterQuery q = wide();
    // A null end date is not an open range; it matches nothing.
    q.invoiceTo = QDate();
    EXPECT_TRUE(searchRegister(Register::Output, q).isEmpty());
    q = wide();
    q.entryFrom = QDate(2027, 1, 1);
    EXPECT_TRUE(searchRegister(Register::Output, q).isEmpty());
    q = wide();
    // Both ends are inclusive, so a range of one day finds that day's line.
    q.invoiceFrom = q.invoiceTo = QDate(2026, 4, 2);
    EXPECT_EQ(found(searchRegister(Register::Output, q)), QStringList{"T1:2"});
}

TEST_F(RegisterQueryTest, ZeroRateSearchListsEveryZeroRateLine)
{
    RegisterQuery q = wide();
    q.zeroRateLines = true;
    q.taxno = QStringLiteral("1");   // ignored: the search is of zero-rate lines only
    const QList<QueryRow> rows = searchRegister(Register::Output, q);
    // Here the rows are lines, not entries, so T1 appears twice.
    EXPECT_EQ(found(rows), (QStringList{"T1:2", "T1:3", "T3:1"}));
    EXPECT_EQ(rows.at(1).amount, 300);
    EXPECT_EQ(rows.at(1).recpno, QStringLiteral("AB00000003"));
}
