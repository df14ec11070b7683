// The boxes of a return taken from its row and written back, and the serial checked against
// the saved rows of its own table.
#include "return_fixture.h"

#include "filing/return_boxes.h"
#include "filing/return_serial.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"

namespace tav::filing::test {
namespace {

class ReturnRecord : public ReturnSite {};

TEST_F(ReturnRecord, BoxesGoBackIntoTheRowAndABoxTooWideIsRefused)
{
    store::DataSession session;
    store::Cursor* row = session.openTable("business", "business", store::Buffering::Row);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->append());
    ASSERT_EQ(returnNumberFields().size(), 99);
    ReturnBoxes b = ReturnBoxes::fromRow(*row);
    // The boxes and the load's parts of the four customs boxes, kept in private columns.
    EXPECT_EQ(b.values().size(), 99 + customsBoxes().size());
    b.setWhole(loadedPartOf("ip79"), 10);
    b.set("on1", 1234.5);
    b.set("on2", -61.5);
    ASSERT_TRUE(b.writeTo(*row));
    EXPECT_EQ(row->value("on1").toLongLong(), 1235);
    EXPECT_EQ(row->value("on2").toLongLong(), -62);
    EXPECT_EQ(row->value("_ip79").toLongLong(), 10);
    b.setWhole("irat50", 1000);
    EXPECT_FALSE(b.writeTo(*row));
}

TEST_F(ReturnRecord, ASerialIsTakenByAnotherRowOfTheSameTableOnly)
{
    addReturn("business", "R001", "C01", "115", "02", 0);
    const qint64 own = store::connection().scalar("SELECT _rid FROM business WHERE appno = 'R001'").toLongLong();
    EXPECT_TRUE(serialTaken(ReturnForm::f403, "R001      ", 0));
    EXPECT_FALSE(serialTaken(ReturnForm::f403, "R001", own));
    EXPECT_FALSE(serialTaken(ReturnForm::f401, "R001", 0));
    EXPECT_FALSE(serialTaken(ReturnForm::f403, "R002", 0));
}

}  // namespace
}  // namespace tav::filing::test
