// The save of register entries through the real store: the header checks, the closing lock,
// the duplicate tests, the numbering, the clean-up, and two workstations saving the same
// invoice number at once.

#include "registers/entry_save.h"

#include "../core/set_mark.h"
#include "audit_rows.h"
#include "core/audit_log.h"
#include "core/globals.h"
#include "core/init.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "support/boxes.h"
#include "support/child_process.h"
#include "support/temp_site.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::registers;

namespace {

// Written on each line that Entry::line adds and held by the seeded customer K1, so the save can
// find the partner from it.
const QString kGoodId = QStringLiteral("12345676");

void exec(const QString& sql, const QVariantList& params = {})
{
    ASSERT_TRUE(store::connection().exec(sql, params)) << store::connection().lastError().toStdString();
}

QVariant scalar(const QString& sql, const QVariantList& params = {}) { return store::connection().scalar(sql, params); }

// The site's company C1 (two-monthly, output closed up to 115/03/31), its tracks and a
// bought range of period 11503-11504 for AB (three-copy) and CD (two-copy).
void seedCompany()
{
    // Closed to the end of March 2026: an entry declared for 11503 is refused, while 11504 is
    // still open.
    exec(QStringLiteral("INSERT INTO ga.company (titleno, clsdate1, clsdate, busitypeno) VALUES ('C1', '2026-03-31', '2026-03-31', '1')"));
    exec(QStringLiteral("INSERT INTO rphitem (monthno, taxtype, recphead) VALUES ('11504', '3', 'AB'), ('11504', '2', 'CD')"));
    // The AB run covers 12345600 to 12345699. Numbers such as 12345601 pass the bought-range test
    // without a question, and 12345701 raises it.
    exec(QStringLiteral("INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3, rphead2, init2, final2) "
                        "VALUES ('R1', 'C1', '11503', '11504', 'AB', '12345600', '12345699', 'CD', '00000000', '99999999')"));
    exec(QStringLiteral("INSERT INTO st.ctm (ctmno, idno) VALUES ('K1', ?)"), {kGoodId});
}

// Mode and prefix go to both pairs of marks, so a test can save either side after one call. Mode 0
// lets the save take the serial itself; under mode 1 a blank billno is refused. The tests call
// this again after SetUp to change the numbering.
void setMarks(const QString& mode, const QString& prefix)
{
    test::setMark(31, QStringLiteral("0"));
    test::setMark(306, mode);
    test::setMark(307, prefix);
    test::setMark(308, mode);
    test::setMark(309, prefix);
}

// A window's entry: the header and item views of one side in a session of its own.
struct Entry {
    // Only opens the two views. GoogleTest's fatal assertions cannot be used in a constructor, so
    // a view that failed to open is reported by begin, which has to be called before line or save.
    explicit Entry(Register side)
        : side(side)
        , header(side == Register::Output ? QStringLiteral("trecp_v") : QStringLiteral("elsrecp_v"))
        , items(side == Register::Output ? QStringLiteral("trecitem_v") : QStringLiteral("elsritem_v"))
    {
        h = session.openView(header);
        it = session.openView(items);
    }

    // Appends the header row and fills the fields the header checks look at. The default month
    // 11504 lies after the seeded closing date; a test of the closing lock passes another.
    void begin(const QString& billno, const QString& monthno = QStringLiteral("11504"))
    {
        ASSERT_TRUE(h && it) << session.lastError().toStdString();
        ASSERT_TRUE(h->append());
        h->replace(QStringLiteral("billno"), billno);
        h->replace(QStringLiteral("titleno"), QStringLiteral("C1"));
        h->replace(QStringLiteral("monthno"), monthno);
        h->replace(QStringLiteral("datadate"), QDate(2026, 4, 30));
        // Comes last, when the header row already has its billno and other fields.
        session.requery(items);
    }

    // A clean taxable line of the side's three-copy format.
    void line(double lineNo, const QString& number, const QString& format = QString())
    {
        // The appended row becomes the current one, so a test can change the line it has just
        // added with e.it->replace.
        ASSERT_TRUE(it->append());
        it->replace(QStringLiteral("line_no"), lineNo);
        // Only an empty format takes the default. A single space is not empty and is stored as
        // given, which is how a test makes a line without a format.
        it->replace(QStringLiteral("recpfmt"), format.isEmpty() ? (side == Register::Output ? QStringLiteral("31") : QStringLiteral("21")) : format);
        it->replace(QStringLiteral("recpdate"), QDate(2026, 4, 10));
        it->replace(QStringLiteral("recphead"), QStringLiteral("AB"));
        // The track stays AB, so the number 12345601 appears as AB12345601 in the messages and the
        // stored recpno.
        it->replace(QStringLiteral("recpno3"), number);
        it->replace(QStringLiteral("amount"), 1000);
        // Five per cent of the 1000 above.
        it->replace(QStringLiteral("tax"), 50);
        it->replace(QStringLiteral("taxno"), QStringLiteral("1"));
        it->replace(QStringLiteral("idno"), kGoodId);
    }

    // Messages go through the message-box prompter, where test::Boxes supplies the answers and
    // records what was shown.
    EntrySave save(bool isNew = true) { return saveEntry(side, session, header, items, isNew, msgboxPrompter()); }

    Register side;
    QString header, items;
    // Each Entry has a session of its own, so the rows of one refused entry are not carried into
    // the next. The two cursors come from this session and are not deleted here.
    store::DataSession session;
    store::Cursor* h = nullptr;
    store::Cursor* it = nullptr;
};

class EntrySaveTest : public ::testing::Test {
protected:
    // Runs before each test on a new site: mode 0 with prefix T, so the first output serial is
    // T00001.
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        seedCompany();
        setMarks(QStringLiteral("0"), QStringLiteral("T"));
        core::Init(2);
    }
    test::TempSite site;
};

}  // namespace

TEST_F(EntrySaveTest, SerialTakenAtSaveDropsUnnumberedLinesAndRenumbers)
{
    // With no counter row the preview starts at 1. It is only a proposal: the counter moves to
    // T00004 below, and the save then takes T00005 in place of the number shown.
    EXPECT_EQ(previewSerial(Register::Output), QStringLiteral("T00001"));
    exec(QStringLiteral("INSERT INTO seqno (outpseqno) VALUES ('T00004')"));   // another workstation saved meanwhile
    Entry e(Register::Output);
    e.begin(QStringLiteral("T00001"));
    e.line(2, QStringLiteral("12345601"));
    e.line(0, QStringLiteral("12345602"));             // never numbered: dropped
    e.line(5, QStringLiteral("12345603"), QStringLiteral(" "));   // no format: dropped
    e.line(7, QStringLiteral("12345604"));
    const EntrySave s = e.save();
    ASSERT_EQ(s.result, SaveResult::Saved) << s.message.toStdString();
    // The caller has to read the number from the result, since the header was begun with T00001.
    EXPECT_EQ(s.billno, QStringLiteral("T00005"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT outpseqno FROM seqno")).toString(), QStringLiteral("T00005"));
    // The lines were entered without recpno and ctmno: the save joins track and number into the
    // first and finds K1 through the business number for the second. The inner ORDER BY sets the
    // order in which the rows are joined.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(line_no || ':' || recpno || ':' || ctmno, ' ') FROM "
                                    "(SELECT * FROM trecitem WHERE billno = 'T00005' ORDER BY line_no)"))
                  .toString(),
              QStringLiteral("1:AB12345601:K1 2:AB12345604:K1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM trecp WHERE billno = 'T00005'")).toInt(), 1);
}

// A serial that cannot be taken says why: used up, or the counter's table failing with its
// cause; nothing of the entry is written either way.
TEST_F(EntrySaveTest, ASerialNotTakenSaysWhy)
{
    // The after statement undoes the before statement, so each case meets the counter's table in
    // its usual state.
    struct Case {
        const char* before;   // what is done to the counter first
        const char* after;
        const char* message;
    };
    // T99999 is the last serial with five digits after the prefix. In the second case the
    // counter's table is missing, and the message has to name it.
    const Case cases[] = {
        {"INSERT INTO seqno (outpseqno) VALUES ('T99999')", "DELETE FROM seqno", "W序號已用完,請檢查編號設定"},
        {"ALTER TABLE seqno RENAME TO gone_seqno", "ALTER TABLE gone_seqno RENAME TO seqno",
         "S存檔不成功!請檢查及重新輸入!(資料表 seqno 不存在)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        exec(QString::fromUtf8(c.before));
        Entry e(Register::Output);
        e.begin(QStringLiteral("T00001"));
        e.line(1, QStringLiteral("12345601"));
        test::Boxes boxes;
        boxes.expect(QString::fromUtf8(c.message).mid(1));   // a box shows its text without the kind letter
        const EntrySave saved = e.save();
        EXPECT_NE(saved.result, SaveResult::Saved);
        EXPECT_EQ(boxes.shown(), QStringList{QString::fromUtf8(c.message)});
        // Header and item counts are added, so a leftover row in either table fails the check.
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM trecp")).toInt() + scalar(QStringLiteral("SELECT count(*) FROM trecitem")).toInt(), 0);
        exec(QString::fromUtf8(c.after));
    }
}

TEST_F(EntrySaveTest, ClosedPeriodIsRefusedAndCleared)
{
    Entry e(Register::Output);
    // 11503 is March 2026, which ends on the closing date. The datadate in April does not help:
    // the declared month decides.
    e.begin(QStringLiteral("T00001"), QStringLiteral("11503"));
    e.line(1, QStringLiteral("12345601"));
    test::Boxes boxes;
    boxes.expect(QStringLiteral("此公司的關帳日期為115.03.31，請修正申報日期"));
    EXPECT_EQ(e.save().result, SaveResult::Stopped);
    // Besides refusing, the save empties the month in the open header, so the user has to enter
    // another.
    EXPECT_EQ(e.h->value(QStringLiteral("monthno")).toString(), QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM trecp")).toInt(), 0);
}

TEST_F(EntrySaveTest, BlankHeaderAndBlankTypedNumberAreRefused)
{
    // Under mode 1 the number is typed, so a blank billno is an error; under mode 0 the save would
    // fill it in.
    setMarks(QStringLiteral("1"), QStringLiteral("T"));
    Entry e(Register::Output);
    e.begin(QString());
    e.line(1, QStringLiteral("12345601"));
    test::Boxes boxes;
    boxes.expect(QStringLiteral("序號沒有輸入，請輸入序號"));
    EXPECT_EQ(e.save().result, SaveResult::Stopped);
    // The same entry is saved again after the refusal. With a number in place the first check
    // passes, and the blank company is what stops it.
    e.h->replace(QStringLiteral("billno"), QStringLiteral("X1"));
    e.h->replace(QStringLiteral("titleno"), QString());
    boxes.expect(QStringLiteral("申報年月或公司代號沒有輸入"));
    EXPECT_EQ(e.save().result, SaveResult::Stopped);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM trecp")).toInt(), 0);
}

TEST_F(EntrySaveTest, DuplicatesInsideTheEntryStopEvenWithThePassMark)
{
    // This mark lets an invoice held by another entry through, but it does not excuse the same
    // invoice twice within one entry.
    test::setMark(186, QStringLiteral("1"), QStringLiteral("_xsysmark2"));
    Entry e(Register::Output);
    e.begin(QStringLiteral("T00001"));
    e.line(1, QStringLiteral("12345601"));
    e.line(2, QStringLiteral("12345602"));
    e.line(3, QStringLiteral("12345601"));
    test::Boxes boxes;
    boxes.expect(QStringLiteral("項次 [ 1 ] 此發票號碼[ AB12345601 ] 跟 項次 [ 3 ]重覆"));
    EXPECT_EQ(e.save().result, SaveResult::Stopped);
}

TEST_F(EntrySaveTest, ADuplicateInsideTheEntryNamesTheNextLineOfTheSameInvoiceAndFormat)
{
    Entry e(Register::Output);
    e.begin(QStringLiteral("T00001"));
    e.line(1, QStringLiteral("12345601"));
    e.line(2, QStringLiteral("12345602"), QStringLiteral("35"));
    e.line(3, QStringLiteral("12345602"));   // the number of line 2 in another format: no duplicate
    e.line(4, QStringLiteral("12345601"));
    e.line(5, QStringLiteral("12345601"));
    test::Boxes boxes;
    boxes.expect(QStringLiteral("項次 [ 1 ] 此發票號碼[ AB12345601 ] 跟 項次 [ 4 ]重覆"));
    const EntrySave s = e.save();
    EXPECT_EQ(s.result, SaveResult::Stopped);
    // The result also carries the invoice, as track and number together, for the caller to find
    // the line.
    EXPECT_EQ(s.stoppedAt, QStringLiteral("AB12345601"));
}

TEST_F(EntrySaveTest, TheWriteClearsACustomsMarkOtherThanTheTwoAndKeepsTheFigures)
{
    Entry e(Register::Output);
    e.begin(QStringLiteral("T00001"));
    e.line(3, QStringLiteral("12345601"));
    // Applies to the line just added. The stored value is expected to be 0, the same as on the
    // next line, where smoke is not set.
    e.it->replace(QStringLiteral("smoke"), 3);
    e.line(8, QStringLiteral("12345602"));
    const EntrySave s = e.save();
    ASSERT_EQ(s.result, SaveResult::Saved) << s.message.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(line_no || ':' || smoke || ':' || amount || ':' || tax || ':' || billno, ' ') "
                                    "FROM (SELECT * FROM trecitem ORDER BY line_no)"))
                  .toString(),
              QStringLiteral("1:0:1000:50:T00001 2:0:1000:50:T00001"));
    // After a save the open view still holds both lines and has no pending changes, so a second
    // save would not find these lines unsaved.
    EXPECT_EQ(e.it->rowCount(), 2);
    EXPECT_FALSE(e.it->hasChanges());
}

TEST_F(EntrySaveTest, InvoiceOfAnotherEntryFailsUnlessThePassMarkIsOn)
{
    // Written straight into the item table with no header row: the test for a used invoice goes by
    // the item lines alone.
    exec(QStringLiteral("INSERT INTO trecitem (billno, line_no, recpfmt, recphead, recpno3) VALUES ('T00009', 1, '31', 'AB', '12345601')"));
    {
        Entry e(Register::Output);
        e.begin(QStringLiteral("T00001"));
        e.line(1, QStringLiteral("12345601"));
        test::Boxes boxes;
        // The entry number is padded to ten characters inside the brackets, hence the run of
        // spaces.
        boxes.expect(QStringLiteral("銷項資料內[ T00009     ]已有此發票號碼[ AB12345601 ]"));
        EXPECT_EQ(e.save().result, SaveResult::Stopped);
    }
    test::setMark(186, QStringLiteral("1"), QStringLiteral("_xsysmark2"));
    Entry e(Register::Output);
    e.begin(QStringLiteral("T00001"));
    e.line(1, QStringLiteral("12345601"));
    test::Boxes boxes;
    // With the mark on, the same message is still shown, but the save goes through.
    boxes.expect(QStringLiteral("銷項資料內[ T00009     ]已有此發票號碼[ AB12345601 ]"));
    EXPECT_EQ(e.save().result, SaveResult::Saved);
}

TEST_F(EntrySaveTest, BoughtRangeQuestionBothAnswers)
{
    // 6 is Yes and 7 is No, as in the Windows message box. No comes first because it stores
    // nothing; after a Yes the invoice would already be in the table and the next round would meet
    // the duplicate test.
    for (int answer : {7, 6}) {
        Entry e(Register::Output);
        e.begin(QStringLiteral("T00001"));
        e.line(1, QStringLiteral("12345701"));   // outside the bought run
        test::Boxes boxes;
        boxes.expect(QStringLiteral("項次 [ 1 ] 沒有此發票的資料(發票購買設定內)，是否要繼續?"), answer);
        EXPECT_EQ(e.save().result, answer == 6 ? SaveResult::Saved : SaveResult::Stopped);
    }
}

// A test that cannot be made (here a table it reads is missing) stops the save with a
// message naming why; it never passes for a test that found nothing.
TEST_F(EntrySaveTest, ATestThatCannotBeMadeStopsTheSaveAndWritesNothing)
{
    // Two table names are needed because the input side's table lives in the attached schema st,
    // while the message is searched for the bare name.
    struct Case {
        Register side;
        const char* table;   // the table the test reads, taken away
        const char* missing;
    };
    for (const Case& c : {Case{Register::Output, "recpseq", "recpseq"}, Case{Register::Input, "st.sup", "sup"}}) {
        SCOPED_TRACE(c.missing);
        // SQLite accepts a schema before the table being renamed but not before its new name, so
        // the new name is built from the bare one.
        exec(QStringLiteral("ALTER TABLE %1 RENAME TO gone_%2").arg(QLatin1String(c.table), QLatin1String(c.missing)));
        Entry e(c.side);
        e.begin(QStringLiteral("T00001"));
        e.line(1, QStringLiteral("12345601"));
        test::Boxes boxes;
        boxes.expect(QStringLiteral("存檔不成功"));
        const EntrySave saved = e.save();
        EXPECT_EQ(saved.result, SaveResult::Stopped);
        // The reason has to reach the caller in the result too, not only the box.
        EXPECT_TRUE(saved.message.contains(QLatin1String(c.missing))) << saved.message.toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM trecitem")).toInt() + scalar(QStringLiteral("SELECT count(*) FROM elsritem")).toInt(), 0);
        // Renaming back needs the schema again, this time before the gone_ name; for recpseq it
        // stays empty.
        const QString schema = QString::fromLatin1(c.table).contains(QLatin1Char('.')) ? QStringLiteral("st.") : QString();
        exec(QStringLiteral("ALTER TABLE %1gone_%2 RENAME TO %2").arg(schema, QLatin1String(c.missing)));
    }
}

TEST_F(EntrySaveTest, MoreThan999LinesAreRefused)
{
    Entry e(Register::Output);
    e.begin(QStringLiteral("T00001"));
    // One line more than the limit, each with its own number from 12340001 to 12341000, so no two
    // lines are duplicates. The counts in the expected message are written out and have to follow
    // kMaxEntryLines if it changes.
    for (int i = 1; i <= kMaxEntryLines + 1; ++i)
        e.line(i, QStringLiteral("%1").arg(12340000 + i));
    ASSERT_EQ(e.it->rowCount(), kMaxEntryLines + 1);
    test::Boxes boxes;
    boxes.expect(QStringLiteral("每筆資料最多 999 項，目前有 1000 項，請分成多筆資料"));
    EXPECT_EQ(e.save().result, SaveResult::Stopped);
}

TEST_F(EntrySaveTest, InputSerialIsRaisedPastTheEntriesInTheSameTransaction)
{
    setMarks(QStringLiteral("0"), QStringLiteral("A"));
    exec(QStringLiteral("INSERT INTO seqno (inpseqno) VALUES ('A00005')"));
    // The highest entry of the form prefix and five digits is A00009, so the next is A00010
    // although the counter says A00005. A0001X is not all digits, A000011 has six digits and
    // B00050 has another prefix, so none of them counts.
    exec(QStringLiteral("INSERT INTO elsrecp (billno) VALUES ('A00006'), ('A00009'), ('A0001X'), ('A000011'), ('B00050')"));
    EXPECT_EQ(previewSerial(Register::Input), QStringLiteral("A00010"));
    // The preview looks past the existing entries without moving the counter; only the save writes
    // it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT inpseqno FROM seqno")).toString(), QStringLiteral("A00005"));
    Entry e(Register::Input);
    e.begin(QStringLiteral("A00010"));
    e.h->replace(QStringLiteral("wakerno"), QStringLiteral("W1"));
    e.line(1, QStringLiteral("12345601"));
    e.line(2, QStringLiteral("12345602"));
    e.it->replace(QStringLiteral("amount"), 2000);
    e.it->replace(QStringLiteral("tax"), 100);
    const EntrySave s = e.save();
    ASSERT_EQ(s.result, SaveResult::Saved) << s.message.toStdString();
    EXPECT_EQ(s.billno, QStringLiteral("A00010"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT inpseqno FROM seqno")).toString(), QStringLiteral("A00010"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT inpamt || '/' || taxamt FROM elsrecp WHERE billno = 'A00010'")).toString(), QStringLiteral("3000/150"));
    // wakerno was set on the header only; the save copies it to both lines.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(wakerno) FROM elsritem WHERE billno = 'A00010'")).toString(), QStringLiteral("W1,W1"));
}

// The marks of the audit log's rows for the input register's save.
QStringList auditMarks()
{
    QStringList marks;
    // Keeps the rows in the order they are returned, so the test can check the sequence of marks.
    for (const test::AuditRow& r : test::inputRegisterAuditRows())
        marks << r.mark;
    return marks;
}

TEST_F(EntrySaveTest, InputSaveWritesItsAuditRows)
{
    // The mark is set and the log created before the first save, so that both saves below leave
    // their rows.
    test::setMark(104, QStringLiteral("1"));
    ASSERT_TRUE(core::Crtkvlog());
    setMarks(QStringLiteral("0"), QStringLiteral("A"));
    {
        Entry e(Register::Input);
        // A blank number is accepted here because under mode 0 the serial is taken at the save.
        e.begin(QString());
        e.line(1, QStringLiteral("12345601"));
        e.it->replace(QStringLiteral("idno"), QString());   // format 21 needs the seller's number
        test::Boxes boxes;
        boxes.expect(QStringLiteral("項次 [          1 ] 統一編號一定要輸入"));
        EXPECT_EQ(e.save().result, SaveResult::Stopped);
    }
    Entry e(Register::Input);
    e.begin(QString());
    e.line(1, QStringLiteral("12345601"));
    EXPECT_EQ(e.save().result, SaveResult::Saved);
    // Each save opens with START. The refused one closes with EXIT and the stored one with END, so
    // a refusal leaves a complete pair as well.
    EXPECT_EQ(auditMarks(), (QStringList{"START", "EXIT", "START", "END"}));
}

// Child: args site root, barrier folder, invoice number. Builds an entry holding the number,
// meets the other workstation and saves; says "saved" or "refused".
TEST(EntrySaveChild, SaveHoldingInvoice)
{
    // In an ordinary run of the whole suite there are no child arguments, and the test ends here
    // and passes.
    const auto args = test::childArgs();
    if (!args)
        return;
    ASSERT_EQ(args->size(), 3);
    ASSERT_TRUE(test::openSite(args->at(0)));
    setMarks(QStringLiteral("0"), QStringLiteral("T"));
    Entry e(Register::Output);
    e.begin(QStringLiteral("T00001"));
    e.line(1, args->at(2));
    QStringList shown;
    // Both processes build their entry first and wait here for each other, so both hold T00001 and
    // the same invoice before either saves. Waiting any earlier would let one finish before the
    // other had begun.
    test::FileBarrier ready(args->at(1), QStringLiteral("ready"), 2);
    ASSERT_TRUE(ready.arriveAndWait(QString::number(QCoreApplication::applicationPid())));
    // A child has nobody to answer a box, so this prompter collects the texts and answers 1 to
    // each. The parent reads them from the output.
    const EntrySave s = saveEntry(Register::Output, e.session, e.header, e.items, true, [&](const QString& t) {
        shown << t;
        return 1;
    });
    test::childSay(s.result == SaveResult::Saved ? QStringLiteral("saved") : QStringLiteral("refused:") + shown.join(QLatin1Char('|')));
    store::connection().close();
}

TEST_F(EntrySaveTest, TwoWorkstationsSavingTheSameInvoiceOneIsRefused)
{
    QTemporaryDir barrier;
    // The parent lets go of the database before the children start and opens it again for the
    // counts at the end.
    store::connection().close();
    test::ChildProcess a("EntrySaveChild.SaveHoldingInvoice", {site.root(), barrier.path(), "12345601"});
    test::ChildProcess b("EntrySaveChild.SaveHoldingInvoice", {site.root(), barrier.path(), "12345601"});
    ASSERT_TRUE(a.start());
    ASSERT_TRUE(b.start());
    ASSERT_TRUE(a.waitForFinished());
    ASSERT_TRUE(b.waitForFinished());
    // A refused save is still exit code 0, as the child only reports it; another code means that
    // one of its assertions failed.
    EXPECT_EQ(a.exitCode(), 0) << a.output().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.output().toStdString();
    const QString outputs = a.output() + b.output();
    // Counts the lines that begin with saved. The first line has no line break before it, so
    // startsWith adds it as 0 or 1. The sum has to be exactly one: two would mean the invoice was
    // stored twice, none that both were refused.
    EXPECT_EQ(outputs.count(QStringLiteral("\nsaved")) + outputs.startsWith(QStringLiteral("saved")), 1) << outputs.toStdString();
    // The last digit of the entry number is left open, so the check does not depend on which
    // serial the other workstation took.
    EXPECT_TRUE(outputs.contains(QStringLiteral("refused:W銷項資料內[ T0000")) ) << outputs.toStdString();
    ASSERT_TRUE(site.openData());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM trecitem WHERE recpno3 = '12345601'")).toInt(), 1);
    // One header as well as one line: the refused save must not leave an entry without lines
    // behind.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM trecp")).toInt(), 1);
}
