/*
 * Exercises the taking of invoice numbers from a range row, first in one process and then with
 * eight or nine at once on the same data folder. The tests compare what the routine returns with
 * what the row holds afterwards, since a peek, a used-up range and a real take differ there. For
 * the crowded tests the parent closes its own connection, starts child processes that run the
 * child test at the end, and collects the numbers from their output lines. Each child must report
 * a number before it takes the next, because the count of lost numbers rests on that.
 */
#include "invoices/number_taking.h"

#include "range_site.h"
#include "support/boxes.h"
#include "support/child_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Works on the three-copy columns. Mode "1" takes the next number and stores it as the current
// one; mode "0" only tells what it would be.
QString take(const QString& serial, const char* mode = "1")
{
    return invoices::getrecp(S("recpseq"), S("nowcount3"), S("rphead3"), S(mode), QString(), 1, serial);
}

// Reads the stored number straight from the row, past the routine under test, so that a wrong
// write cannot hide behind a right answer.
QString current(const QString& serial)
{
    return store::connection().scalar(S("SELECT nowcount3 FROM recpseq WHERE tradeno = ?"), {serial}).toString();
}

class NumberTaking : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(test::buildRangeSite(dir.path(), &error)) << error.toStdString();
    }
    void TearDown() override { store::connection().close(); }
};

}  // namespace

TEST_F(NumberTaking, TakesToTheFinalNumberThenNoData)
{
    ASSERT_TRUE(test::addRange(S("R1"), S("AB"), S("12345600"), S("12345649"), S("12345648")));
    EXPECT_EQ(take(S("R1")), S("AB12345649"));
    EXPECT_EQ(current(S("R1")), S("12345649"));
    EXPECT_EQ(take(S("R1")), invoices::kNoData);
    EXPECT_EQ(current(S("R1")), S("12345649"));   // the row is left as it was
    EXPECT_EQ(take(S("R1"), "0"), S("AB12345650"));   // a peek never ends and never writes
    EXPECT_EQ(current(S("R1")), S("12345649"));
}

TEST_F(NumberTaking, BlankCurrentNumberStartsAtTheFirstNumber)
{
    ASSERT_TRUE(test::addRange(S("R1"), S("AB"), S("12345600"), S("12345649"), QString()));
    // The peek gives the first number itself, not the one after it, and does not use it up: the
    // take that follows gets the same 12345600.
    EXPECT_EQ(take(S("R1"), "0"), S("AB12345600"));
    EXPECT_EQ(take(S("R1")), S("AB12345600"));
    EXPECT_EQ(take(S("R1")), S("AB12345601"));
}

TEST_F(NumberTaking, SerialIsFoundWithoutItsTrailingBlanksAndOthersAreUntouched)
{
    ASSERT_TRUE(test::addRange(S("R1"), S("AB"), S("12345600"), S("12345649"), S("12345610")));
    ASSERT_TRUE(test::addRange(S("R2"), S("CD"), S("22345600"), S("22345649"), S("22345610")));
    // The serial comes padded to ten characters, as it would from a fixed-width field, and must
    // still match the row stored as "R2".
    EXPECT_EQ(take(S("R2        ")), S("CD22345611"));
    EXPECT_EQ(current(S("R1")), S("12345610"));
}

TEST_F(NumberTaking, UnknownSerialTakesNothing)
{
    EXPECT_EQ(take(S("NOSUCH")), invoices::kNoData);
    // With no row to read, a peek builds its answer from blanks: two blanks for the letters, and
    // nothing plus one as eight digits.
    EXPECT_EQ(take(S("NOSUCH"), "0"), S("  00000001"));
}

TEST_F(NumberTaking, TwoCopyColumnsEndAtFinal2)
{
    // final3 is set far above the two-copy numbers, so the second take can end only if final2 is
    // the limit used.
    ASSERT_TRUE(store::connection().exec(
        S("INSERT INTO recpseq (tradeno, rphead2, init2, final2, nowcount2, final3) VALUES ('R1', 'XY', '50000050', "
          "'50000099', '50000098', '99999999')")));
    auto take2 = [] { return invoices::getrecp(S("recpseq"), S("nowcount2"), S("rphead2"), S("1"), QString(), 2, S("R1")); };
    EXPECT_EQ(take2(), S("XY50000099"));
    EXPECT_EQ(take2(), invoices::kNoData);
}

TEST_F(NumberTaking, UnknownFieldsAreRefused)
{
    test::Boxes boxes;
    boxes.expect(S("發票設定檔案或欄位不存在")).expect(S("發票設定檔案或欄位不存在"));
    // The column name has to be a known one; anything added to it is refused like a missing
    // column. A refusal shows a box and returns an empty string, which is not the same as kNoData:
    // callers can tell an error from a used-up range.
    EXPECT_EQ(invoices::getrecp(S("recpseq"), S("nowcount3; DROP TABLE recpseq"), S("rphead3"), S("1"), QString(), 1,
                                S("R1")),
              QString());
    EXPECT_EQ(invoices::getrecp(S("recpseq"), S("nowcount3"), S("rphead3"), S("1"), QString(), 3, S("R1")), QString());
}

// The older routine: the first range of the company and period, its current number (the
// first one while the current is 0) written back as it was, nothing advanced.
TEST_F(NumberTaking, GetrecnoWritesTheCurrentOrFirstNumberBackOfThePeriodsFirstRange)
{
    ASSERT_TRUE(test::addRange(S("R1"), S("AB"), S("12345600"), S("12345649"), S("00000000")));
    ASSERT_TRUE(test::addRange(S("R2"), S("CD"), S("22345600"), S("22345649"), S("00000000")));
    ASSERT_TRUE(test::addRange(S("R3"), S("EF"), S("32345600"), S("32345649"), S("32345610"), S("T1"), S("9603"), S("9604")));
    ASSERT_TRUE(store::connection().exec(S("UPDATE recpseq SET init2 = '42345600', nowcount2 = '' WHERE tradeno = 'R1'")));
    // The cases run in order on the same rows and build on each other. The second one turns
    // 00000000 into 12345600, and the last two expect that value to be still there after their
    // refusals.
    struct Case {
        const char* what;
        const char* type;
        const char* titleno;
        const char* bmonth;
        const char* emonth;
        const char* copy;
        bool done;
        const char* serial;
        const char* field;
        const char* after;
    } cases[] = {
        {"a look writes nothing", "0", "T1", "9601", "9602", "3", true, "R1", "nowcount3", "00000000"},
        {"a zero current number becomes the first", "1", "T1", "9601", "9602", "3", true, "R1", "nowcount3", "12345600"},
        {"the second range of the period is left", "1", "T1", "9601", "9602", "3", true, "R2", "nowcount3", "00000000"},
        {"a current number is written back unchanged", "1", "T1  ", "9603", "9604  ", "3", true, "R3", "nowcount3", "32345610"},
        {"two-copy columns", "1", "T1", "9601", "9602", "2", true, "R1", "nowcount2", "42345600"},
        {"no range of the period", "1", "T1", "9605", "9606", "3", false, "R1", "nowcount3", "12345600"},
        {"an unknown copy type", "1", "T1", "9601", "9602", "1", false, "R1", "nowcount3", "12345600"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::Boxes boxes;
        if (!k.done)
            boxes.expect(S(k.copy) == S("1") ? S("發票類別有誤") : S("發票設定資料不存在"));
        // Company and months may carry trailing blanks, as in the R3 case, and still find their
        // range.
        EXPECT_EQ(invoices::getrecno(S("recpseq"), S(k.type), S(k.titleno), S(k.bmonth), S(k.emonth), S(k.copy)), k.done);
        // A column name cannot be bound as an SQL parameter, so it is put into the text; the
        // serial is bound.
        EXPECT_EQ(store::connection()
                      .scalar(QStringLiteral("SELECT %1 FROM recpseq WHERE tradeno = ?").arg(S(k.field)), {S(k.serial)})
                      .toString(),
                  S(k.after));
    }
}

// Many workstations at once. Each child takes numbers from the range "R" until "NODATA",
// reporting each as "N <number>".
namespace {

// 10000000 to 10004999, both ends included.
constexpr int kRangeSize = 5000;

// The numbers a child has reported, in the order it took them. "N AB" is four characters long, so
// "N AB10000000" gives 10000000; other lines such as "taking" are passed over.
QList<qint64> reported(test::ChildProcess& p)
{
    QList<qint64> out;
    for (const QString& line : p.lines())
        if (line.startsWith(S("N AB")))
            out << line.mid(4).toLongLong();
    return out;
}

// Adds one unused range for all children to share. The barrier folder lies inside the data folder
// and is removed along with it.
class ManyWorkstations : public NumberTaking {
protected:
    QString barrier;
    void SetUp() override
    {
        NumberTaking::SetUp();
        ASSERT_TRUE(test::addRange(S("R"), S("AB"), S("10000000"), S("10004999"), QString()));
        // The parent must not hold the database while the children work on it. A test that wants
        // to read the row afterwards has to open the site again first.
        store::connection().close();
        barrier = dir.filePath(S("barrier"));
        QDir().mkpath(barrier);
    }
    // Only prepares the process; the caller starts it. The arguments stand in the order the child
    // test reads them. The number of parties must equal the number of children that will arrive at
    // the barrier, or they wait for one that never comes; 0 skips the barrier.
    std::unique_ptr<test::ChildProcess> child(const QString& name, int parties)
    {
        return std::make_unique<test::ChildProcess>(
            S("NumberTakingChild.TakeUntilNoData"), QStringList{dir.path(), barrier, name, QString::number(parties)});
    }
};

}  // namespace

TEST_F(ManyWorkstations, EightProcessesShareOneRangeWithoutGapsOrRepeats)
{
    std::vector<std::unique_ptr<test::ChildProcess>> children;
    // The barrier lets the children go only when all eight have arrived. Without it the first
    // could use up the range before the last is running, and the check that each got a number
    // would fail.
    for (int p = 0; p < 8; ++p) {
        children.push_back(child(S("p%1").arg(p), 8));
        ASSERT_TRUE(children.back()->start());
    }
    QHash<qint64, int> seen;
    for (auto& c : children) {
        ASSERT_TRUE(c->waitForFinished(300000));
        ASSERT_EQ(c->exitCode(), 0) << c->output().toStdString();
        const QList<qint64> numbers = reported(*c);
        EXPECT_FALSE(numbers.isEmpty()) << "a process got no number";
        // The current number only goes up, so whatever the others take in between, the numbers of
        // one process must rise.
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
        for (qint64 n : numbers)
            ++seen[n];
    }
    // 5000 different numbers, and below each number of the range seen once: together this rules
    // out gaps, repeats and numbers from outside the range.
    ASSERT_EQ(seen.size(), kRangeSize);
    for (qint64 n = 10000000; n <= 10004999; ++n)
        ASSERT_EQ(seen.value(n), 1) << n;
    ASSERT_TRUE(test::openRangeSite(dir.path()));
    EXPECT_EQ(current(S("R")), S("10004999"));
}

TEST_F(ManyWorkstations, NinthProcessKilledWhileTakingLosesAtMostOneNumberPerKill)
{
    std::vector<std::unique_ptr<test::ChildProcess>> children;
    for (int p = 0; p < 8; ++p) {
        children.push_back(child(S("p%1").arg(p), 9));
        ASSERT_TRUE(children.back()->start());
    }
    // The ninth starts with the others, is killed at a random moment of its takes, and is
    // started again (without a barrier) until the range is used up.
    std::vector<std::unique_ptr<test::ChildProcess>> ninths;
    // The first ninth process counts as a party, hence 9 above; its successors start after the
    // barrier has opened and pass 0.
    ninths.push_back(child(S("ninth"), 9));
    ASSERT_TRUE(ninths.back()->start());
    int kills = 0;
    // The fixed seed gives the same life spans on every run; where in a take the kill lands still
    // depends on the machine.
    QRandomGenerator random(20261226);
    while (true) {
        test::ChildProcess& ninth = *ninths.back();
        if (!ninth.waitForLine(S("taking"), 60000))
            break;   // it ended (the range is used up) before it took anything
        QElapsedTimer alive;
        alive.start();
        // 5 to 119 milliseconds, counted from the "taking" line, so that the kill falls among the
        // takes and not in the start-up.
        const int lifeMs = static_cast<int>(random.bounded(5, 120));
        // Waits in steps of one millisecond, so a child that finishes by itself is noticed before
        // its time is up and is not counted as a kill.
        while (ninth.running() && alive.elapsed() < lifeMs)
            ninth.waitForFinished(1);
        if (!ninth.running())
            break;
        ninth.kill();
        ++kills;
        // The killed process stays in the list, because the numbers it had reported are still
        // needed for the count.
        ninths.push_back(child(S("ninth%1").arg(kills), 0));
        ASSERT_TRUE(ninths.back()->start());
    }
    ASSERT_TRUE(ninths.back()->waitForFinished(300000));
    QHash<qint64, int> seen;
    for (auto& c : children) {
        ASSERT_TRUE(c->waitForFinished(300000));
        ASSERT_EQ(c->exitCode(), 0) << c->output().toStdString();
        for (qint64 n : reported(*c))
            ++seen[n];
    }
    for (auto& c : ninths)
        for (qint64 n : reported(*c))
            ++seen[n];
    // Without a single kill the checks below would prove nothing about kills.
    EXPECT_GT(kills, 0);
    // A kill may lose a number but must never cause one to be handed out twice.
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        ASSERT_EQ(it.value(), 1) << "handed out twice: " << it.key();
    ASSERT_TRUE(test::openRangeSite(dir.path()));
    const qint64 last = current(S("R")).toLongLong();
    EXPECT_EQ(last, 10004999);
    int missing = 0;
    for (qint64 n = 10000000; n <= last; ++n)
        missing += seen.contains(n) ? 0 : 1;
    // A child killed between storing a number and reporting it loses that one number. It reports
    // each before taking the next, so three kills can account for at most three missing numbers.
    EXPECT_LE(missing, kills) << "kills " << kills;
}

// Child: args data folder, barrier folder, own name, parties (0: no barrier).
TEST(NumberTakingChild, TakeUntilNoData)
{
    // In an ordinary run there are no child arguments and the test passes without doing anything.
    const auto args = test::childArgs();
    if (!args)
        return;
    ASSERT_TRUE(test::openRangeSite(args->at(0)));
    ui::Answerer boxes;   // only the lock message may come, answered at once
    const int parties = args->at(3).toInt();
    if (parties > 0) {
        ASSERT_TRUE(test::FileBarrier(args->at(1), S("start"), parties).arriveAndWait(args->at(2), 60000));
    }
    // Said after the site is open and the barrier passed: the parent starts its clock at this
    // line.
    test::childSay(S("taking"));
    for (;;) {
        const QString n = take(S("R"));
        // An empty answer is an error and fails the child, which the parent sees in the exit code;
        // kNoData is the normal end.
        ASSERT_FALSE(n.isEmpty()) << invoices::numberTakingLastError().toStdString();
        if (n == invoices::kNoData)
            break;
        test::childSay(S("N ") + n);
    }
    // Waiting for a lock may show its message any number of times, but any other box fails the
    // child.
    for (const QString& shown : boxes.shown())
        EXPECT_EQ(shown, S("S目前檔案被鎖定,請重試"));
    store::connection().close();
}
