// The two sources of the ordering tables behind one interface: the same rows and effects on
// the local tables and on the server's.

#include "ordering_fixture.h"
#include "support/boxes.h"
#include "touch/ordering_tables.h"

#include <QDate>

using namespace tav;
using namespace tav::touch;
using test::S;

namespace {

class OrderingSourceTest : public ::testing::TestWithParam<test::Tables> {
protected:
    test::OrderingDb db{GetParam()};
};

TEST_P(OrderingSourceTest, RowsComeBackTypedInOrderAndCutToTheirWidths)
{
    db.add("tststm", {{"gtstno", "G"}, {"pkno", 2}, {"line_no", 2}, {"tstname", S("少冰")}, {"addprice", 1.23456}});
    db.add("tststm", {{"gtstno", "G"}, {"pkno", 1}, {"line_no", 1}, {"tstname", QString(70, QLatin1Char('x'))}});
    db.add("holitem", {{"holdate", QDate(2026, 1, 1)}});
    const auto rows = db.source().rows({"tststm", {{"gtstno", "G"}}, {"line_no"}});
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ(text((*rows)[0], "tstname").size(), 60);
    EXPECT_EQ(text((*rows)[1], "tstname"), S("少冰"));
    EXPECT_EQ((*rows)[1].value("gtstno").toString(), "G") << "a CHAR text as the local tables keep it, without its padding";
    EXPECT_EQ(number((*rows)[1], "addprice"), 1.2346);
    EXPECT_EQ(db.source().count({"holitem", {{"holdate", QDate(2026, 1, 1)}}}), 1);
    const auto holiday = db.source().first({"holitem"});
    ASSERT_TRUE(holiday);
    EXPECT_EQ(holiday->value("holdate").toDate(), QDate(2026, 1, 1));
    // A text key longer than its field is cut before it is compared.
    EXPECT_EQ(db.source().count({"tststm", {{"gtstno", S("G") + QString(30, QLatin1Char(' ')) + S("tail")}}}), 2);
}

TEST_P(OrderingSourceTest, RowsOfOneOrderComeInTheTablesKeyOrderAndPagesAreTakenFromThem)
{
    // Seeded against their keys, all on one line number: the key orders them.
    for (int key : {5, 3, 4, 1, 2})
        db.add("tststm", {{"gtstno", "G"}, {"pkno", key}, {"line_no", 1}, {"tstname", QStringLiteral("item %1").arg(key)}});
    const auto keys = [&](const Query& q) {
        QList<int> out;
        for (const Row& r : db.source().rows(q).value_or(std::vector<Row>{}))
            out << static_cast<int>(number(r, "pkno"));
        return out;
    };
    EXPECT_EQ(keys({"tststm", {{"gtstno", "G"}}, {"line_no"}}), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(keys({"tststm", {{"gtstno", "G"}}, {"line_no"}, 2, 2}), (QList<int>{3, 4}));
    EXPECT_EQ(keys({"tststm", {{"gtstno", "G"}}, {"line_no"}, 2, 4}), (QList<int>{5}));
    EXPECT_EQ(keys({"tststm", {{"gtstno", "G"}}, {"line_no"}, 2, 6}), (QList<int>{}));
}

TEST_P(OrderingSourceTest, AnUpdateMeetsItsConditionsOnlyAndATransactionIsWhole)
{
    db.add("tstable", {{"areano", "A"}, {"pkno", 1}, {"tableno", "1"}});
    db.add("tstable", {{"areano", "A"}, {"pkno", 2}, {"tableno", "2"}, {"nowcond", S("用餐中")}});
    // A blank condition meets the row that was never given the field.
    const std::vector<Condition> freeTable{{"areano", "A"}, {"nowcond", ""}};
    EXPECT_TRUE(db.source().update("tstable", freeTable, {{"opmark", 1}}));
    EXPECT_EQ(db.source().count({"tstable", {{"opmark", 1}}}), 1);
    EXPECT_EQ(number(*db.source().first({"tstable", {{"pkno", 1}}}), "opmark"), 1);

    const bool committed = db.source().transaction([&] {
        db.source().update("tstable", {{"areano", "A"}}, {{"inpeople", 4}});
        return false;   // the work fails half-way: nothing of it stays
    });
    EXPECT_FALSE(committed);
    EXPECT_EQ(db.source().count({"tstable", {{"inpeople", 4}}}), 0);
    EXPECT_TRUE(db.source().transaction([&] { return db.source().remove("tstable", {{"areano", "A"}, {"pkno", 1}}); }));
    EXPECT_EQ(db.source().count({"tstable"}), 1);
}

// The tables this program makes on a server for a new site (the product makes its own):
// every one made, and rows written and read back in them. Not on MariaDB, whose row size
// limit refuses the stock data's customer table in these plain types.
class OrderingSourceServer : public ::testing::TestWithParam<test::Tables> {};

TEST_P(OrderingSourceServer, CreateTablesMakesEveryTableThatThenTakesRows)
{
    test::TempSite site;
    test::ServerDatabase server(test::backendOf(GetParam()));
    QString error;
    const int handle = server.connect(&error);
    ASSERT_GT(handle, 0) << error.toStdString();
    {
        test::Boxes unexpectedBoxes;
        auto source = serverSource();
        ASSERT_TRUE(source->createTables()) << source->lastError().toStdString();
        ASSERT_TRUE(source->insert("tstable", {{"areano", "A"}, {"pkno", 1}, {"tableno", "1"}, {"nowcond", S("用餐中")}}));
        ASSERT_TRUE(source->insert("ctm", {{"ctmno", "C1"}, {"ctmname", S("王小明")}}));
        EXPECT_EQ(text(*source->first({"tstable", {{"pkno", 1}}}), "nowcond"), S("用餐中"));
        EXPECT_EQ(text(*source->first({"ctm", {{"ctmno", "C1"}}}), "ctmname"), S("王小明"));
    }
    core::sqlDisconnect(handle);
    core::globals().set(QStringLiteral("_xconnectionid"), core::Value::number(0));
}

INSTANTIATE_TEST_SUITE_P(Servers, OrderingSourceServer, ::testing::Values(test::Tables::SqliteOdbc, test::Tables::PostgreSQL),
                         test::tablesName);

TEST(OrderingTablesNames, ServerNamesFollowTheTablesKind)
{
    EXPECT_EQ(serverTableName("tsmmg"), "ts_tsmmg");
    EXPECT_EQ(serverTableName("promotion5"), "ts_promotion5");
    EXPECT_EQ(serverTableName("tstable"), "st_tstable");
    EXPECT_EQ(serverTableName("goods"), "st_goods");
    EXPECT_EQ(serverTableName("holitem"), "sa_holitem");
    EXPECT_EQ(serverTableName("psusermark"), "ts_usermark");
}

INSTANTIATE_TEST_SUITE_P(EverySource, OrderingSourceTest, ::testing::ValuesIn(test::everySource()), test::tablesName);

}  // namespace
