/*
 * Runs core::chkline on a real recpitem table and checks that it renumbers a line field 1, 2, 3
 * and so on in the order of the old numbers. The fixture builds a new database in a temporary
 * folder and stores five rows out of order, and the tests then open cursors on them through one
 * shared session. The tests differ in where the new numbers must appear: in the table at once, or
 * only in the cursor until it is saved.
 */
#include "core/chkline.h"

#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "schema/catalogue.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

class Chkline : public ::testing::Test {
protected:
    QTemporaryDir dir;
    store::DataSession session;

    void SetUp() override
    {
        store::setCatalogue([](const QString& n) { return schema::findTable(n); },
                            [](const QString& n) { return schema::findView(n); });
        QString error;
        ASSERT_TRUE(store::buildDatabase(dir.filePath(S("tax.db")), {schema::findTable(S("recpitem"))}, {}, {}, &error))
            << error.toStdString();
        store::ConnectOptions o;
        o.dataDir = dir.path();
        ASSERT_TRUE(store::connection().open(o));
        // Lines numbered 3, 1, 2 in stored order, then two lines both numbered 5.
        for (const auto& [line, note] : {std::pair{3.0, "third"}, std::pair{1.0, "first"}, std::pair{2.0, "second"},
                                         std::pair{5.0, "fifth a"}, std::pair{5.0, "fifth b"}})
            ASSERT_TRUE(store::connection().exec(S("INSERT INTO recpitem (tradeno, line_no, mnote) VALUES ('T1', ?, ?)"),
                                                 {line, S(note)}));
    }
    void TearDown() override
    {
        // The cursors are closed first, while the connection they were opened on is still there.
        session.closeAll();
        store::connection().close();
    }

    // Gives each row as number:note from the first row to the last, so one comparison covers both
    // the numbering and the row order. It moves the cursor, so a check of the current position has
    // to come before it.
    QStringList walk(store::Cursor* c)
    {
        QStringList out;
        for (bool more = c->goTop(); more && !c->eof(); more = c->skip(1))
            out << c->value(S("line_no")).toString() + S(":") + c->value(S("mnote")).toString();
        return out;
    }
};

// The old numbers 3, 1, 2, 5, 5 become 1 for "first", 2 for "second" and 3 for "third". The two
// fives become 4 and 5, the tie being settled by the order of insertion.
const QStringList kRenumbered = {S("1:first"), S("2:second"), S("3:third"), S("4:fifth a"), S("5:fifth b")};

}  // namespace

TEST_F(Chkline, TableWrittenAtOnceIsRenumberedInTheOrderOfItsOldNumbers)
{
    store::Cursor* c = session.openTable(S("recpitem"));
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(core::chkline(S("recpitem"), S("line_no"), session));
    EXPECT_EQ(walk(c), kRenumbered);
    // In the table itself, in stored order.
    store::Cursor* again = session.query(S("SELECT line_no, mnote FROM recpitem ORDER BY _rid"), {}, S("check"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(walk(again), kRenumbered);
}

TEST_F(Chkline, BufferedCursorKeepsTheChangesForItsSave)
{
    store::Cursor* c = session.query(S("SELECT tradeno, line_no, mnote FROM recpitem ORDER BY _rid"), {}, S("items"));
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(core::chkline(S("items"), S("line_no"), session));
    EXPECT_EQ(c->recno(), 1);   // ends on the first row
    EXPECT_EQ(walk(c), kRenumbered);
    // Nothing has saved the cursor, so the first stored row still has its old number 3.
    EXPECT_EQ(store::connection().scalar(S("SELECT line_no FROM recpitem ORDER BY _rid LIMIT 1")).toInt(), 3);
}

TEST_F(Chkline, UnknownAliasOrFieldChangesNothing)
{
    ASSERT_NE(session.openTable(S("recpitem")), nullptr);
    EXPECT_FALSE(core::chkline(S("nosuch"), S("line_no"), session));
    EXPECT_FALSE(core::chkline(S("recpitem"), S("nosuch"), session));
    // A renumbering would have left 1 in the first stored row, so the 3 shows that neither refused
    // call wrote anything.
    EXPECT_EQ(store::connection().scalar(S("SELECT line_no FROM recpitem ORDER BY _rid LIMIT 1")).toInt(), 3);
}
