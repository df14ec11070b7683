// Two workstations opening the same tables at the same moment: each table goes to one.

#include "ordering_fixture.h"
#include "support/boxes.h"
#include "support/child_process.h"
#include "touch/table_plan.h"

using namespace tav;
using namespace tav::touch;
using test::S;

namespace {

constexpr int kTables = 20;

// Child: args site root, barrier folder, workstation name. Claims tables 1 .. kTables of area A.
TEST(TableClaimChild, OpenTables)
{
    const auto args = test::childArgs();
    if (!args)
        return;
    ASSERT_TRUE(test::openSite(args->at(0)));
    test::Boxes boxes;
    auto source = localSource();
    ASSERT_TRUE(source);
    ASSERT_TRUE(test::FileBarrier(args->at(1), S("start"), 2).arriveAndWait(args->at(2)));
    for (int t = 1; t <= kTables; ++t) {
        const ClaimResult r = claimTable(*source, S("A"), QString::number(t), args->at(2));
        ASSERT_NE(r.claim, Claim::Failed) << source->lastError().toStdString();
        test::childSay((r.claim == Claim::Taken ? S("T ") : S("B ")) + QString::number(t));
    }
}

TEST(TableClaim, TwoWorkstationsOpeningOneTableAtOnceOneGetsIt)
{
    test::OrderingDb db(false);
    for (int t = 1; t <= kTables; ++t)
        db.add("tstable", {{"areano", "A"}, {"pkno", t}, {"tableno", QString::number(t)}, {"opmark", 0}, {"opuser", ""}});
    QTemporaryDir barrier;
    test::ChildProcess one("TableClaimChild.OpenTables", {db.site().root(), barrier.path(), "POS1"});
    test::ChildProcess two("TableClaimChild.OpenTables", {db.site().root(), barrier.path(), "POS2"});
    ASSERT_TRUE(one.start());
    ASSERT_TRUE(two.start());
    ASSERT_TRUE(one.waitForFinished());
    ASSERT_TRUE(two.waitForFinished());
    EXPECT_EQ(one.exitCode(), 0) << one.output().toStdString();
    EXPECT_EQ(two.exitCode(), 0) << two.output().toStdString();
    const QStringList a = one.lines(), b = two.lines();
    for (int t = 1; t <= kTables; ++t) {
        const bool first = a.contains(S("T ") + QString::number(t));
        const bool second = b.contains(S("T ") + QString::number(t));
        EXPECT_NE(first, second) << "table " << t;
        EXPECT_TRUE(a.contains(S(first ? "T " : "B ") + QString::number(t)));
        EXPECT_TRUE(b.contains(S(second ? "T " : "B ") + QString::number(t)));
        const Row row = db.source().first({"tstable", {{"pkno", t}}}).value_or(Row{});
        EXPECT_EQ(number(row, "opmark"), 1);
        EXPECT_EQ(text(row, "opuser"), first ? "POS1" : "POS2");
    }
}

TEST(TableClaim, ATableWithoutItsMarksWrittenIsTakenOnceAndThenBusy)
{
    test::OrderingDb db(false);
    db.add("tstable", {{"areano", "A"}, {"pkno", 1}, {"tableno", "1"}});
    EXPECT_EQ(claimTable(db.source(), "A", "1", "POS1").claim, Claim::Taken);
    EXPECT_EQ(claimTable(db.source(), "A", "1", "POS1").claim, Claim::AlreadyOurs);
    const ClaimResult other = claimTable(db.source(), "A", "1", "POS2");
    EXPECT_EQ(other.claim, Claim::Busy);
    EXPECT_EQ(other.opuser, "POS1");
    EXPECT_EQ(claimTable(db.source(), "A", "9", "POS1").claim, Claim::Taken);   // no row: nothing to mark
}

}  // namespace
