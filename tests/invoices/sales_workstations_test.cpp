// Sales invoices saved by real workstations (child processes): two issuing 500 invoices
// each from one range, both saving the same shipment's lines; and a save ended by a crash
// at every write, sync and delete (the crash file layer), after which the invoice with its
// lines and links is wholly there or wholly absent and the range's current number is never
// below the highest number stored.

#include "invoices/sales_invoice.h"

#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/ui/answerer.h"
#include "sales_site.h"
#include "support/child_process.h"
#include "support/crash_vfs.h"
#include "support/temp_site.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::invoices;
using test::sqlExec;
using test::sqlValue;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// One new invoice of range R1 with goods lines of shipment `tradeno` (lines 1..goodsLines)
// and one printed line, saved; the outcome.
SaveOutcome issueOne(store::DataSession& session, DocumentSave& saver, const QString& tradeno, int goodsLines)
{
    // The cursors exist only once Views has opened the three views in this session, so a Views
    // must be built before the first call.
    store::Cursor* h = session.cursor(S("outrecp_v"));
    store::Cursor* goods = session.cursor(S("outritem_v"));
    store::Cursor* printed = session.cursor(S("outritem2_v"));
    // No number is set on the new header; the save takes one from the range and hands it back in
    // SaveOutcome::number, which the children report.
    h->append();
    h->replace(S("recpdate"), QDate(2026, 4, 5));
    h->replace(S("titleno"), S("C1"));
    h->replace(S("tradeno"), S("R1"));
    h->replace(S("recptype"), 1);
    h->replace(S("taxmark"), 1);
    // One session serves many calls, so the line views are queried again once the new header is in
    // place and before lines are appended. Otherwise rows of the invoice saved before could still
    // be in them.
    session.requery(S("outritem_v"));
    session.requery(S("outritem2_v"));
    // Line i of the invoice takes line i of the shipment, so with two goods lines S1 is linked
    // completely. With goodsLines 0 the loop is skipped and the invoice has its printed line
    // alone.
    for (int i = 1; i <= goodsLines; ++i) {
        goods->appendRow({});
        goods->replace(S("line_no"), i);
        goods->replace(S("tradeno"), tradeno);
        goods->replace(S("line2_no"), i);
    }
    printed->appendRow({});
    printed->replace(S("line_no"), 1);
    printed->replace(S("goodname"), S("螺絲"));
    return saveSalesInvoice(session, true, saver);
}

// Opens the header view and both line views in its constructor, so it is built after the site is
// open. One instance lasts for all the saves of a child.
struct Views {
    store::DataSession session;
    explicit Views()
    {
        session.openView(S("outrecp_v"));
        session.openView(S("outritem_v"));
        session.openView(S("outritem2_v"));
    }
};

// Child: args site, barrier folder, own name, invoices to issue, shipment (blank: none).
TEST(SalesWorkstationChild, Issue)
{
    // In an ordinary run of the suite there are no child arguments and the test passes without
    // doing anything. It works only when a parent starts it through ChildProcess.
    const auto args = test::childArgs();
    if (!args)
        return;
    ASSERT_TRUE(test::openSite(args->at(0)));
    core::Init(2);
    ui::Answerer boxes;
    Views v;
    DocumentSave saver(salesInvoiceDocument());
    // Both children finish their setup before they meet here, so their saves overlap. Without the
    // barrier one child could be done before the other had opened the site, and nothing would
    // compete for the range or the shipment.
    ASSERT_TRUE(test::FileBarrier(args->at(1), S("start"), 2).arriveAndWait(args->at(2), 60000));
    const int count = args->at(3).toInt();
    // The numbering test passes only four arguments; value(4) then gives an empty string where
    // at(4) would be out of range.
    const QString shipment = args->value(4);
    for (int i = 0; i < count; ++i) {
        const SaveOutcome o = issueOne(v.session, saver, shipment, shipment.isEmpty() ? 0 : 2);
        // This is the protocol the parents read: "N " and the number for a saved invoice, "R " and
        // the texts of the boxes for one that was not. Parents test the two-character prefix and
        // cut it with mid(2).
        if (o.end == SaveEnd::Saved)
            test::childSay(S("N ") + o.number);
        else
            test::childSay(S("R ") + boxes.shown().join(S("|")));
    }
    store::connection().close();
}

// Holds the site folder that the parent and its child processes share, with the barrier folder
// inside it. The parent seeds it, lets go of the store, and opens it again only to check the
// result.
class SalesWorkstations : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        test::seedSales();
        // The range holds exactly 1000 numbers, 1000 to 1999, as many as two children issue at 500
        // each. A single skipped number would therefore leave the last save without one. The blank
        // counter means none is taken yet.
        sqlExec(S("UPDATE recpseq SET init3 = '00001000', final3 = '00001999', nowcount3 = ''"));
        test::addShipment(S("S1"), 2);
        // The parent's connection is closed before a child starts, so it takes no part in the
        // locking between the children.
        store::connection().close();
        barrier = site.path(S("barrier"));
        QDir().mkpath(barrier);
    }
    test::TempSite site;
    QString barrier;
};

// Shows distinctness and completeness together: 500 reports from each child, 1000 different
// numbers among them, and every number of the range present.
TEST_F(SalesWorkstations, TwoIssuing500EachGetOneThousandDistinctNumbersWithoutGaps)
{
    test::ChildProcess a(S("SalesWorkstationChild.Issue"), {site.root(), barrier, S("a"), S("500")});
    test::ChildProcess b(S("SalesWorkstationChild.Issue"), {site.root(), barrier, S("b"), S("500")});
    ASSERT_TRUE(a.start() && b.start());
    QSet<QString> numbers;
    for (test::ChildProcess* c : {&a, &b}) {
        ASSERT_TRUE(c->waitForFinished(600000));
        ASSERT_EQ(c->exitCode(), 0) << c->output().toStdString();
        int mine = 0;
        for (const QString& line : c->lines())
            if (line.startsWith(S("N "))) {
                // A number issued twice would fall together in the set, so the size check below
                // finds duplicates even though each child reported 500.
                numbers.insert(line.mid(2));
                ++mine;
            }
        EXPECT_EQ(mine, 500) << c->output().toStdString();
    }
    ASSERT_EQ(numbers.size(), 1000);
    // The number is padded to eight digits after the letters, so n = 1000 is looked up as
    // AB00001000.
    for (int n = 1000; n <= 1999; ++n)
        ASSERT_TRUE(numbers.contains(S("AB%1").arg(n, 8, 10, QLatin1Char('0')))) << n;
    ASSERT_TRUE(site.openData());
    EXPECT_EQ(sqlValue(S("SELECT count(DISTINCT recpno) FROM outrecp")).toInt(), 1000);
    // The counter holds the last number taken, not the next one to give: after 1000 invoices it
    // stands at the end of the range.
    EXPECT_EQ(sqlValue(S("SELECT nowcount3 FROM recpseq")).toString(), S("00001999"));
}

// Either child may win, so outcomes are sorted by their prefix and not by process. The check is
// one of each.
TEST_F(SalesWorkstations, BothPullingOneShipmentOneInvoiceGetsItTheOtherIsRefused)
{
    test::ChildProcess a(S("SalesWorkstationChild.Issue"), {site.root(), barrier, S("a"), S("1"), S("S1")});
    test::ChildProcess b(S("SalesWorkstationChild.Issue"), {site.root(), barrier, S("b"), S("1"), S("S1")});
    ASSERT_TRUE(a.start() && b.start());
    QStringList saved, refused;
    for (test::ChildProcess* c : {&a, &b}) {
        ASSERT_TRUE(c->waitForFinished(120000));
        ASSERT_EQ(c->exitCode(), 0) << c->output().toStdString();
        for (const QString& line : c->lines()) {
            if (line.startsWith(S("N ")))
                saved << line.mid(2);
            if (line.startsWith(S("R ")))
                refused << line.mid(2);
        }
    }
    ASSERT_EQ(saved.size(), 1);
    ASSERT_EQ(refused.size(), 1);
    // The refusal names the shipment, its first line and the winner's number, so the loser must
    // have seen the link the winner committed.
    EXPECT_TRUE(refused[0].contains(S("此單據[ S1 ]項次[ 1 ]已由[ ") + saved[0])) << refused[0].toStdString();
    ASSERT_TRUE(site.openData());
    EXPECT_EQ(sqlValue(S("SELECT count(*) FROM outrecp")).toInt(), 1);
    // Two linked shipment lines and two goods lines in all belong to the winner; the refused save
    // left none of its own behind.
    EXPECT_EQ(sqlValue(S("SELECT count(*) FROM st.opitem WHERE recpno = ?"), {saved[0]}).toInt(), 2);
    EXPECT_EQ(sqlValue(S("SELECT count(*) FROM outritem")).toInt(), 2);
}

// ---- the crash ----

void copyTree(const QString& from, const QString& to)
{
    // Directories are listed as well as files so that empty ones are copied too, and hidden
    // entries are included to make the copy complete.
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    QDir().mkpath(to);
    while (it.hasNext()) {
        const QString path = it.next();
        // The part of the path after the root keeps its leading slash: from /a/site,
        // /a/site/data/x gives /data/x, which is put behind the target root.
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            ASSERT_TRUE(QFile::copy(path, target)) << path.toStdString();
    }
}

// Child: args site, crash point. Saves one invoice with two linked goods lines.
TEST(SalesCrashChild, Save)
{
    const auto args = test::childArgs();
    if (!args)
        return;
    // The crash layer has to be in place before the site is opened, because SQLite picks the file
    // layer of a connection when it opens it.
    ASSERT_TRUE(test::installCrashVfs());
    ASSERT_TRUE(test::openSite(args->at(0)));
    core::Init(2);
    test::setMark(104, S("0"));   // no audit rows: the crash falls on the save's own files
    ui::Answerer boxes;
    Views v;
    DocumentSave saver(salesInvoiceDocument());
    // Armed only after the views are open, so the points count from the start of the save. Once
    // the point lies beyond the save's last file operation, no crash comes and the child ends
    // normally.
    test::armCrash(args->at(1).toInt(), test::CrashOnAny);
    const SaveOutcome o = issueOne(v.session, saver, S("S1"), 2);
    // The count is read while the layer is still armed, and disarming comes before the close so
    // that closing the store cannot set off the crash.
    const int counted = test::crashCounted();
    test::disarmCrash();
    ASSERT_EQ(o.end, SaveEnd::Saved) << boxes.shown().join(S("|")).toStdString();
    store::connection().close();
    test::childSay(S("counted:%1").arg(counted));
}

// Raises the crash point by one per run until a save gets through. Each run works on a fresh copy
// of the seeded site, so no run inherits what an earlier crash left.
TEST_F(SalesWorkstations, CrashAtEveryPointOfTheSaveLeavesTheInvoiceWholeOrAbsent)
{
    bool sawAbsent = false, sawWhole = false, sawTakenButAbsent = false;
    int n = 1;
    for (; n <= 400; ++n) {
        QTemporaryDir dir;
        copyTree(site.root(), dir.path());
        test::ChildProcess child(S("SalesCrashChild.Save"), {dir.path(), QString::number(n)});
        ASSERT_TRUE(child.start() && child.waitForFinished(60000));
        const int code = child.exitCode();
        // Code 0 is a completed save and kCrashExitCode the planned crash. Another code means the
        // child failed for a different reason, and its data would prove nothing.
        ASSERT_TRUE(code == 0 || code == test::kCrashExitCode) << n << child.output().toStdString();
        store::ConnectOptions o;
        o.dataDir = dir.path() + S("/data");
        // The parent opens the copy through the ordinary file layer, and SQLite recovers from what
        // the crash left before the counts are read.
        ASSERT_TRUE(store::connection().open(o)) << store::connection().lastError().toStdString();
        SCOPED_TRACE(n);
        // Both databases are checked because one save writes to both: the invoice in main, the
        // shipment links in st.
        EXPECT_EQ(sqlValue(S("PRAGMA main.integrity_check")).toString(), S("ok"));
        EXPECT_EQ(sqlValue(S("PRAGMA st.integrity_check")).toString(), S("ok"));
        const int headers = sqlValue(S("SELECT count(*) FROM outrecp")).toInt();
        const int goods = sqlValue(S("SELECT count(*) FROM outritem")).toInt();
        const int printed = sqlValue(S("SELECT count(*) FROM outritem2")).toInt();
        const int linked = sqlValue(S("SELECT count(*) FROM st.opitem WHERE recpno <> ''")).toInt();
        const QString counter = sqlValue(S("SELECT nowcount3 FROM recpseq")).toString();
        const QString stored = sqlValue(S("SELECT coalesce(max(recpno), '') FROM outrecp")).toString();
        store::connection().close();
        if (headers == 0) {
            // Counts cannot be negative, so a sum of 0 means that each of the three is 0.
            EXPECT_EQ(goods + printed + linked, 0);
            sawAbsent = true;
            // The counter was blank at the start. If it reads 00001000 with no invoice stored, the
            // number was committed before the invoice and is lost to the crash; such a gap is
            // accepted.
            sawTakenButAbsent = sawTakenButAbsent || counter == S("00001000");
        } else {
            EXPECT_EQ(headers, 1);
            EXPECT_EQ(goods, 2);
            EXPECT_EQ(printed, 1);
            EXPECT_EQ(linked, 2);
            // Compared as numbers: counter 00001000 and invoice AB00001000 both give 1000. A blank
            // counter converts to 0 and would fail here.
            EXPECT_GE(counter.toLongLong(), stored.mid(2).toLongLong()) << counter.toStdString() << " " << stored.toStdString();
            sawWhole = true;
        }
        if (code == 0) {
            EXPECT_EQ(headers, 1);
            break;
        }
    }
    // If no run completes, the loop ends with n at 401 and this check fails.
    EXPECT_LE(n, 400) << "the save never completed";
    EXPECT_GT(n, 10) << "too few points for a number taking and a commit over two databases";
    EXPECT_TRUE(sawAbsent && sawWhole);
    EXPECT_TRUE(sawTakenButAbsent) << "no crash fell between the number taking and the invoice's commit";
}

}  // namespace
