/*
 * Checks the lookups that find a row by its key and return one of its fields, over a company table
 * in ga and a supplier table in st. Both tables are opened in one shared session, and the lookups
 * move those cursors, so a test can see where a search ended. The tests cover exact matching, the
 * value given for a missing key, the messages shown, and the joining of several rows. They also
 * check that the selected table is the same afterwards.
 */
#include "core/field_lookup.h"
#include "core/init.h"

#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "schema/catalogue.h"
#include "set_mark.h"
#include "support/boxes.h"
#include "support/temp_site.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav;
using core::Value;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Companies in ga, suppliers in st, over a fresh data folder.
class FieldLookup : public ::testing::Test {
protected:
    test::TempSite site;
    QTemporaryDir dir;
    store::DataSession session;

    void SetUp() override
    {
        store::setCatalogue([](const QString& n) { return schema::findTable(n); },
                            [](const QString& n) { return schema::findView(n); });
        QString error;
        ASSERT_TRUE(store::buildDatabase(dir.filePath(S("ga.db")), {schema::findTable(S("company"))}, {}, {}, &error))
            << error.toStdString();
        ASSERT_TRUE(store::buildDatabase(dir.filePath(S("st.db")), {schema::findTable(S("sup"))}, {}, {}, &error))
            << error.toStdString();
        store::ConnectOptions o;
        o.dataDir = dir.path();
        ASSERT_TRUE(store::connection().open(o));
        auto& c = store::connection();
        // The keys are chosen to catch loose matching: A01 is the beginning of A011, and B01
        // occurs twice, its rows told apart by recpform 3 and 4 and by the date.
        for (const auto& [no, name, date, rec] : {std::tuple{"A01", "台北商行", "2024-03-15", 1},
                                                  std::tuple{"A011", "台北分行", "2024-04-01", 2},
                                                  std::tuple{"B01", "高雄行", "", 3},
                                                  std::tuple{"B01", "高雄二行", "2011-12-31", 4}})
            ASSERT_TRUE(c.exec(S("INSERT INTO ga.company (titleno, titlename, datadate, recpform) VALUES (?, ?, ?, ?)"),
                               {S(no), S(name), S(date), rec}))
                << c.lastError().toStdString();
        ASSERT_TRUE(c.exec(S("INSERT INTO st.sup (supno, supname) VALUES ('S001', '供應商一')")));
        ASSERT_NE(session.openTable(S("company")), nullptr) << session.lastError().toStdString();
        ASSERT_NE(session.openTable(S("sup")), nullptr) << session.lastError().toStdString();
        // The supplier table is selected last, so a lookup in company that failed to restore the
        // selection would show up.
        session.select(S("sup"));
    }
    void TearDown() override
    {
        session.closeAll();
        store::connection().close();
    }
};

}  // namespace

TEST_F(FieldLookup, FindsTheExactKeyAndKeepsTheSelection)
{
    EXPECT_EQ(core::getfldname(S("A01"), S("company"), S("titleno"), S("titlename"), session).toText(), S("台北商行"));
    // Blanks at the end of the key are ignored, yet A01 must not match A011 and the other way
    // round.
    EXPECT_EQ(core::getfldname(S("A01   "), S("company"), S("titleno"), S("titlename"), session).toText(), S("台北商行"));
    EXPECT_EQ(core::getfldname(S("A011"), S("company"), S("titleno"), S("titlename"), session).toText(), S("台北分行"));
    EXPECT_EQ(session.selectedAlias(), S("sup"));
    // The first of two rows with the key, in the current order.
    EXPECT_EQ(core::getfldname(S("B01"), S("company"), S("titleno"), S("titlename"), session).toText(), S("高雄行"));
    // The extra key field picks the second B01 row, which a search by titleno alone does not
    // reach.
    EXPECT_EQ(core::get2fldname(S("B01"), 4, S("company"), S("titleno"), S("recpform"), S("titlename"), session).toText(),
              S("高雄二行"));
    // The third key is a date. All three keys have to match in the same row.
    EXPECT_EQ(core::get3fldname(S("B01"), 4, QDate(2011, 12, 31), S("company"), S("titleno"), S("recpform"),
                                S("datadate"), S("titlename"), session).toText(),
              S("高雄二行"));
    EXPECT_EQ(core::getfldname(S("A01"), S("company"), S("titleno"), S("datadate"), session).toDate(), QDate(2024, 3, 15));
}

TEST_F(FieldLookup, MissingKeyGivesTheTypedEmptyValueAndLeavesTheTableAtItsEnd)
{
    // A0 is the beginning of A01 and A011 but equals neither, so it counts as missing.
    const Value text = core::getfldname(S("A0"), S("company"), S("titleno"), S("titlename"), session);
    EXPECT_TRUE(text.isText());
    EXPECT_EQ(text.toText(), QString());
    // The search runs on the cursor the session already holds, so a caller can test its end to
    // tell a missing key from an empty field.
    EXPECT_TRUE(session.cursor(S("company"))->eof());
    // The empty value takes its type from the field asked for: 0 for a number, an invalid date for
    // a date.
    const Value number = core::getfldname(S("Z"), S("company"), S("titleno"), S("recpform"), session);
    ASSERT_TRUE(number.isNumber());
    EXPECT_EQ(number.toNumber(), 0);
    EXPECT_FALSE(core::getfldname(S("Z"), S("company"), S("titleno"), S("datadate"), session).toDate().isValid());
    EXPECT_EQ(core::getname(S("Z"), S("company"), S("titleno"), S("titlename"), session), QString());
}

TEST_F(FieldLookup, GetnotnaSeeksAndTellsAMissingCode)
{
    EXPECT_EQ(core::getnotna(S(" S001 "), S("sup"), S("supno"), S("supname"), session), S("供應商一"));
    {
        // Nothing is expected here, so a message for the blank code would fail the test. The inner
        // block ends this set of boxes before the next one starts.
        test::Boxes boxes;
        EXPECT_EQ(core::getnotna(S("   "), S("sup"), S("supno"), S("supname"), session), QString());
    }
    test::Boxes boxes;
    boxes.expect(S("資料不在檔內")).expect(S("資料不在檔內"));
    // A missing code shows the message and returns "1", while a blank code gives an empty string
    // in silence. S00 is only the beginning of S001 and so counts as missing.
    EXPECT_EQ(core::getnotna(S("S00"), S("sup"), S("supno"), S("supname"), session), S("1"));
    EXPECT_EQ(core::getnotna(S("S9"), S("sup"), S("supno"), S("supname"), session), S("1"));
    EXPECT_EQ(session.selectedAlias(), S("sup"));
}

TEST_F(FieldLookup, GetbfldnameJoinsRowsUpToTheLimit)
{
    // With a limit of one the first row's name comes back padded. Three characters fill six of the
    // 60 positions, leaving 54 blanks, which makes 57 characters in all.
    EXPECT_EQ(core::getbfldname(S("B01"), S("company"), S("titleno"), S("titlename"), S("C"), 1, session).toText(),
              S("高雄行").leftJustified(60 - 3));   // 60 Big5 positions, three characters of two
    const QString two = core::getbfldname(S("B01"), S("company"), S("titleno"), S("titleno+titlename"), S("C"), 3, session)
                            .toText();
    // Two rows match under a limit of three, and the text has two commas, one more than a plain
    // join of two would give.
    EXPECT_EQ(two.count(QLatin1Char(',')), 2);
    // In the joined fields titleno keeps its padding, so the name starts at a fixed column.
    EXPECT_TRUE(two.startsWith(S("B01       高雄行")));
    // The two B01 rows hold 3 and 4. The answer is neither the first value nor the sum 7.
    EXPECT_DOUBLE_EQ(core::getbfldname(S("B01"), S("company"), S("titleno"), S("recpform"), S("N"), 5, session).toNumber(), 4);
    // The date comes back as text in the current style, so the style is set before the call, and
    // dateText gives the expected form under the same setting.
    test::setMark(31, S("2"));
    EXPECT_EQ(core::getbfldname(S("A01"), S("company"), S("titleno"), S("datadate"), S("D"), 1, session).toText(),
              core::dateText(QDate(2024, 3, 15)));
    EXPECT_EQ(core::getbfldname(S(" "), S("company"), S("titleno"), S("titlename"), S("C"), 1, session).toText(), QString());
    // A name the catalogue does not hold never reaches a statement.
    EXPECT_EQ(core::getbfldname(S("B01"), S("company"), S("titleno"), S("titlename) FROM company --"), S("C"), 1, session)
                  .toText(),
              QString());
    EXPECT_EQ(session.selectedAlias(), S("sup"));
}
