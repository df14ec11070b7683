// The shipment pull's candidates through the real store: free lines of the customer only,
// the copy and tax types against the shipment's tax mark, department and kind filters,
// criteria bound as parameters; and the answer of the criteria window.

#include "invoices/shipment_pull.h"

#include "core/init.h"
#include "sales_site.h"
#include "support/temp_site.h"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::invoices;
using test::sqlExec;

namespace {

class ShipmentPullTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        test::seedSales();
        core::Init(2);
        // S1 is the plain case: two free lines, tax mark 1, customer K1, and the only shipment
        // given department D1 and this kind.
        test::addShipment(QStringLiteral("S1"), 2, 1, QStringLiteral("K1"), QDate(2026, 4, 1), QStringLiteral("D1"), QStringLiteral("批發"));
        test::addShipment(QStringLiteral("S2"), 1, 2);   // two-copy
        test::addShipment(QStringLiteral("S3"), 1, 3);   // zero rate
        test::addShipment(QStringLiteral("S4"), 1, 1, QStringLiteral("K2"));
        test::addShipment(QStringLiteral("S5"), 2, 1, QStringLiteral("K1"), QDate(2026, 4, 2), QStringLiteral("D2"));
        sqlExec(QStringLiteral("UPDATE st.opitem SET recpno = 'AB00000001' WHERE tradeno = 'S5' AND line_no = 1"));
        test::addShipment(QStringLiteral("S6"), 1, 1);
        // S6 carries the invoice number on the shipment itself and not on its line; that alone
        // must keep the line out.
        sqlExec(QStringLiteral("UPDATE st.outp SET recpno = 'XX00000001' WHERE tradeno = 'S6'"));
        // Q99 is missing from the goods master and sorts after B, which serves both the blank-name
        // check and the goods range check.
        sqlExec(QStringLiteral("UPDATE st.opitem SET goodno = 'Q99' WHERE tradeno = 'S5' AND line_no = 2"));
    }

    // Criteria wide enough for all the seeded shipments, with department and kind left blank,
    // which filters nothing. Tests copy it and narrow one field. The first date of 1 January 2026
    // does leave out undated shipments.
    ShipmentCriteria all() const
    {
        return {QStringLiteral(""), QStringLiteral("ZZZZZZZZZZ"), QStringLiteral(""), QStringLiteral("ZZZZZZZZZZ"),
                QDate(2026, 1, 1), QDate(2026, 12, 31), QString(), QString()};
    }
    // Turns lines into texts such as S1/2, shipment and line number, in the order received, so
    // comparing the lists checks the sort order too.
    static QStringList lines(const std::vector<ShipmentLine>& v)
    {
        QStringList out;
        for (const ShipmentLine& l : v)
            out << l.tradeno + QLatin1Char('/') + QString::number(l.line2_no);
        return out;
    }
    test::TempSite site;
};

// Copy types 1 and 3 take shipments of mark 1 and copy type 2 those of mark 2, as long as the tax
// type is 1. Tax type 2 takes mark 3 whatever the copy type, and tax type 3 finds nothing.
TEST_F(ShipmentPullTest, CopyAndTaxTypeChooseTheShipmentsTaxMark)
{
    struct Case {
        int copy, tax;
        QStringList lines;
    };
    const Case cases[] = {
        {1, 1, {QStringLiteral("S1/1"), QStringLiteral("S1/2"), QStringLiteral("S5/2")}},
        {3, 1, {QStringLiteral("S1/1"), QStringLiteral("S1/2"), QStringLiteral("S5/2")}},
        {2, 1, {QStringLiteral("S2/1")}},
        {1, 2, {QStringLiteral("S3/1")}},
        {2, 2, {QStringLiteral("S3/1")}},
        {1, 3, {}},
        {2, 3, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines(shipmentCandidates(all(), QStringLiteral("K1"), c.copy, c.tax)), c.lines) << c.copy << "/" << c.tax;
}

// Narrows one criterion at a time, starting again from all(), so each result depends on that
// criterion alone.
TEST_F(ShipmentPullTest, RangesDepartmentAndKindFilterAndTextIsNeverSql)
{
    ShipmentCriteria c = all();
    c.deptno = QStringLiteral("D1");
    EXPECT_EQ(lines(shipmentCandidates(c, QStringLiteral("K1"), 1, 1)), (QStringList{QStringLiteral("S1/1"), QStringLiteral("S1/2")}));
    c = all();
    c.kind = QStringLiteral("批發");
    EXPECT_EQ(lines(shipmentCandidates(c, QStringLiteral("K1"), 1, 1)).size(), 2);
    c = all();
    // The first date is inclusive: S5, dated 2 April, stays, and S1 of 1 April drops out.
    c.firstDate = QDate(2026, 4, 2);
    EXPECT_EQ(lines(shipmentCandidates(c, QStringLiteral("K1"), 1, 1)), QStringList{QStringLiteral("S5/2")});
    c = all();
    c.lastGoodno = QStringLiteral("B");
    EXPECT_EQ(lines(shipmentCandidates(c, QStringLiteral("K1"), 1, 1)).size(), 2);   // Q99 is past B
    c = all();
    // Zero rows shows the text was compared as a department name. Pasted into the statement, its
    // OR 1=1 would have let rows through.
    c.deptno = QStringLiteral("' OR 1=1 --");
    EXPECT_TRUE(shipmentCandidates(c, QStringLiteral("K1"), 1, 1).empty());
    EXPECT_TRUE(shipmentCandidates(all(), QStringLiteral("K1' OR '1'='1"), 1, 1).empty());
    // A goods code missing from the master comes in with a blank name and unit.
    const auto v = shipmentCandidates(all(), QStringLiteral("K1"), 1, 1);
    // The indexes follow the order checked above: 0 is S1/1 and 2 is S5/2, the line with Q99.
    EXPECT_EQ(v[0].goodname, QStringLiteral("螺絲"));
    EXPECT_EQ(v[2].goodno, QStringLiteral("Q99"));
    EXPECT_TRUE(v[2].goodname.isEmpty() && v[2].unit.isEmpty());
}

TEST_F(ShipmentPullTest, AnEmptiedFirstDateAlsoOffersUndatedShipments)
{
    // The criteria window starts at the earliest date, which is empty while a shipment is
    // undated: that answer must still find the lines, the undated one among them.
    sqlExec(QStringLiteral("UPDATE st.outp SET tradedate = '' WHERE tradeno = 'S1'"));
    ShipmentCriteria c = all();
    c.firstDate = QDate();
    // The criteria go through the answer text and back, so the empty date has to survive both the
    // writing and the reading.
    const ShipmentCriteria back = parseShipmentAnswer(shipmentAnswer(c));
    EXPECT_FALSE(back.firstDate.isValid());
    EXPECT_EQ(lines(shipmentCandidates(back, QStringLiteral("K1"), 1, 1)),
              (QStringList{QStringLiteral("S1/1"), QStringLiteral("S1/2"), QStringLiteral("S5/2")}));
    // With a real first date the undated S1 is gone, because an empty text sorts before every date
    // text.
    c = all();
    EXPECT_EQ(lines(shipmentCandidates(c, QStringLiteral("K1"), 1, 1)), QStringList{QStringLiteral("S5/2")});
}

// The size is counted in UTF-16 units, so each Chinese character of the kind is one position. The
// texts read back equal the short originals, without padding.
TEST_F(ShipmentPullTest, AnswerRoundTripsThrough102Positions)
{
    const ShipmentCriteria c{QStringLiteral("S1"), QStringLiteral("S9"), QStringLiteral("A01"), QStringLiteral("A99"),
                         QDate(2026, 4, 1), QDate(2026, 4, 30), QStringLiteral("D1"), QStringLiteral("批發")};
    const QString a = shipmentAnswer(c);
    EXPECT_EQ(a.size(), 102);
    const ShipmentCriteria back = parseShipmentAnswer(a);
    EXPECT_EQ(back.lastTradeno, QStringLiteral("S9"));
    EXPECT_EQ(back.lastGoodno, QStringLiteral("A99"));
    EXPECT_EQ(back.firstDate, c.firstDate);
    EXPECT_EQ(back.lastDate, c.lastDate);
    EXPECT_EQ(back.deptno, QStringLiteral("D1"));
    EXPECT_EQ(back.kind, QStringLiteral("批發"));
}

}  // namespace
