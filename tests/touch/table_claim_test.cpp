// Two workstations opening the same tables at the same moment: each table goes to one, on
// the local tables and on every server, with rows this program wrote and with rows the
// point-of-sale product wrote (on a server: its marks null).

#include "ordering_fixture.h"
#include "support/boxes.h"
#include "support/child_process.h"
#include "touch/table_plan.h"

using namespace tav;
using namespace tav::touch;
using test::S;

namespace {

constexpr int kTables = 40;
// Area A holds the rows this program wrote, area P those of the product.
const QStringList kAreas{QStringLiteral("A"), QStringLiteral("P")};

// Child: args barrier folder, workstation name, then the site root (local tables) or the
// attributes of the server's connection as KEY=value. Claims tables 1 .. kTables of each area.
TEST(TableClaimChild, OpenTables)
{
    const auto args = test::childArgs();
    if (!args)
        return;
    test::Boxes boxes;
    std::unique_ptr<OrderingSource> source;
    if (args->size() == 3) {
        ASSERT_TRUE(test::openSite(args->at(2)));
        source = localSource();
    } else {
        core::OdbcAttributes attributes;
        for (const QString& a : args->mid(2))
            attributes.append({a.section(QLatin1Char('='), 0, 0), a.section(QLatin1Char('='), 1)});
        const int handle = core::sqlConnect(attributes);
        ASSERT_GT(handle, 0) << core::sqlLastError().toStdString();
        core::globals().set(QStringLiteral("_xconnectionid"), core::Value::number(handle));
        source = serverSource();
    }
    ASSERT_TRUE(source);
    ASSERT_TRUE(test::FileBarrier(args->at(0), S("start"), 2).arriveAndWait(args->at(1)));
    for (const QString& area : kAreas) {
        for (int t = 1; t <= kTables; ++t) {
            const ClaimResult r = claimTable(*source, area, QString::number(t), args->at(1));
            ASSERT_NE(r.claim, Claim::Failed) << source->lastError().toStdString();
            test::childSay((r.claim == Claim::Taken ? S("T ") : S("B ")) + area + QString::number(t));
        }
    }
}

class TableClaim : public ::testing::TestWithParam<test::Tables> {
protected:
    test::OrderingDb db{GetParam()};
    // A table as the product writes it: its marks never given (null on a server).
    void addUnmarked(const QString& area, int t)
    {
        if (test::onServer(GetParam()))
            ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO st_tstable (areano, pkno, tableno) VALUES ('%1', %2, '%2')").arg(area).arg(t)));
        else
            db.add("tstable", {{"areano", area}, {"pkno", t}, {"tableno", QString::number(t)}});
    }
};

TEST_P(TableClaim, TwoWorkstationsOpeningOneTableAtOnceOneGetsIt)
{
    for (int t = 1; t <= kTables; ++t) {
        db.add("tstable", {{"areano", "A"}, {"pkno", t}, {"tableno", QString::number(t)}, {"opmark", 0}, {"opuser", ""}});
        addUnmarked("P", t);
    }
    QStringList where;
    if (const test::ServerDatabase* server = db.server()) {
        for (const auto& a : server->attributes())
            where << a.first + QLatin1Char('=') + a.second;
    } else {
        where << db.site().root();
    }
    QTemporaryDir barrier;
    test::ChildProcess one("TableClaimChild.OpenTables", QStringList{barrier.path(), "POS1"} + where);
    test::ChildProcess two("TableClaimChild.OpenTables", QStringList{barrier.path(), "POS2"} + where);
    ASSERT_TRUE(one.start());
    ASSERT_TRUE(two.start());
    ASSERT_TRUE(one.waitForFinished());
    ASSERT_TRUE(two.waitForFinished());
    EXPECT_EQ(one.exitCode(), 0) << one.output().toStdString();
    EXPECT_EQ(two.exitCode(), 0) << two.output().toStdString();
    const QStringList a = one.lines(), b = two.lines();
    for (const QString& area : kAreas) {
        for (int t = 1; t <= kTables; ++t) {
            const QString table = area + QString::number(t);
            const bool first = a.contains(S("T ") + table);
            const bool second = b.contains(S("T ") + table);
            EXPECT_NE(first, second) << "table " << table.toStdString();
            EXPECT_TRUE(a.contains(S(first ? "T " : "B ") + table));
            EXPECT_TRUE(b.contains(S(second ? "T " : "B ") + table));
            const Row row = db.source().first({"tstable", {{"areano", area}, {"pkno", t}}}).value_or(Row{});
            EXPECT_EQ(number(row, "opmark"), 1);
            EXPECT_EQ(text(row, "opuser"), first ? "POS1" : "POS2");
        }
    }
}

TEST_P(TableClaim, ATableWithoutItsMarksWrittenIsTakenOnceAndThenBusy)
{
    addUnmarked("A", 1);
    EXPECT_EQ(claimTable(db.source(), "A", "1", "POS1").claim, Claim::Taken);
    EXPECT_EQ(claimTable(db.source(), "A", "1", "POS1").claim, Claim::AlreadyOurs);
    const ClaimResult other = claimTable(db.source(), "A", "1", "POS2");
    EXPECT_EQ(other.claim, Claim::Busy);
    EXPECT_EQ(other.opuser, "POS1");
    EXPECT_EQ(claimTable(db.source(), "A", "9", "POS1").claim, Claim::Taken);   // no row: nothing to mark
}

INSTANTIATE_TEST_SUITE_P(EverySource, TableClaim, ::testing::ValuesIn(test::everySource()), test::tablesName);

}  // namespace
