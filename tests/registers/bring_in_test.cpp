// The bring-in of a period from the documents, through the real store.

#include "registers/bring_in.h"

#include "../core/set_mark.h"
#include "core/init.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/store/transaction.h"
#include "support/boxes.h"
#include "support/child_process.h"
#include "support/temp_site.h"

#include <QCoreApplication>
#include <array>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::registers;

namespace {

// Shows the statement beside the error, since the same helper serves long setups. A failed ASSERT
// ends this helper and not the test that called it.
void exec(const QString& sql, const QVariantList& params = {})
{
    ASSERT_TRUE(store::connection().exec(sql, params)) << store::connection().lastError().toStdString() << " " << sql.toStdString();
}

QVariant scalar(const QString& sql) { return store::connection().scalar(sql); }

// An invoice: number, date, copy type, tax mark, void mark, printed mark, amount, tax, total.
void invoice(const QString& no, const char* date, int type, int taxmark, int outmark, int pmark, double amount, double tax,
             double total, const QString& company = QStringLiteral("C1"))
{
    // Every invoice gets the business number 12345676 and the customer K1. Tests that need
    // something else update the row afterwards, and those that look up a partner by number store
    // 12345676 with it.
    exec(QStringLiteral("INSERT INTO outrecp (recpno, recpdate, recptype, taxmark, outmark, pmark, titleno, idno, ctmno, amount, tax, tamount) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, '12345676', 'K1', ?, ?, ?)"),
         {no, QString::fromLatin1(date), type, taxmark, outmark, pmark, company, amount, tax, total});
}

// Format, tax type, invoice number, amount, tax and document number. A line that comes from the
// invoice itself has no document number and so ends in a slash, as in 31/2/AB00000002/100/0/.
QString describe(const BroughtLine& l)
{
    return QStringList{l.line.recpfmt, l.line.taxno, l.recpno, QString::number(l.line.amount), QString::number(l.line.tax), l.tradeno}
        .join(QLatin1Char('/'));
}

// Keeps the order of the lines, so comparing the list tests the sorting too.
QStringList describeAll(const std::vector<BroughtLine>& lines)
{
    QStringList out;
    for (const BroughtLine& l : lines)
        out << describe(l);
    return out;
}

// The columns of line `lineNo` of two entries whose stored values or types differ, other than
// the entry and the invoice number.
QStringList differingColumns(const QString& table, const QString& entryA, const QString& entryB, int lineNo)
{
    QStringList out;
    int compared = 0;
    // The column names come from the table itself, so a column added later is compared without a
    // change here.
    store::Statement columns = store::connection().statement(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    EXPECT_TRUE(columns.bind({table}) && columns.exec());
    while (columns.next()) {
        const QString c = columns.value(0).toString();
        // These differ between any two lines that are both right, so they would hide nothing but
        // would always be reported.
        if (QStringList{"_rid", "billno", "recpno", "recpno3"}.contains(c))
            continue;
        // quote() gives the value as an SQL literal, so a number 5 and a text '5', or NULL and '',
        // come out as different strings. Column names cannot be bound as parameters, which is why
        // they are put into the statement as text.
        const QString sql = QStringLiteral("SELECT quote(%1) FROM %2 WHERE billno = ? AND line_no = ?").arg(c, table);
        const QString a = store::connection().scalar(sql, {entryA, lineNo}).toString();
        const QString b = store::connection().scalar(sql, {entryB, lineNo}).toString();
        // quote() never gives an empty string for a row that exists, not even for NULL. An empty
        // result therefore means the row is missing, and without this test two missing rows would
        // count as equal.
        if (a != b || a.isEmpty())
            out << c + QLatin1Char(':') + a + QStringLiteral(" / ") + b;
        ++compared;
    }
    // A wrong table name yields no columns and so no differences; the count keeps that from
    // passing as agreement.
    EXPECT_GT(compared, 20);
    return out;
}

// The columns of the header rows of two entries whose stored values or types differ, other
// than the entry's number and those named in `besides`.
QStringList differingHeaderColumns(const QString& table, const QString& entryA, const QString& entryB,
                                   const QStringList& besides = {})
{
    // Works as differingColumns does, but on the one header row of each entry. `besides` is for
    // columns that rightly depend on an entry's own lines, such as its totals.
    QStringList out;
    store::Statement columns = store::connection().statement(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    EXPECT_TRUE(columns.bind({table}) && columns.exec());
    while (columns.next()) {
        const QString c = columns.value(0).toString();
        if (c == QLatin1String("_rid") || c == QLatin1String("billno") || besides.contains(c))
            continue;
        // The type is added to the literal, so a difference in storage class is reported by name
        // as well.
        const QString sql = QStringLiteral("SELECT quote(%1) || typeof(%1) FROM %2 WHERE billno = ?").arg(c, table);
        const QString a = store::connection().scalar(sql, {entryA}).toString();
        const QString b = store::connection().scalar(sql, {entryB}).toString();
        if (a != b || a.isEmpty())
            out << c + QLatin1Char(':') + a + QStringLiteral(" / ") + b;
    }
    return out;
}

// Gives each test a store of its own, opened and with its marks set, since GoogleTest builds a new
// fixture object for every test.
class BringInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps GoogleTest from running the test body against a store that is
        // not open.
        ASSERT_TRUE(site.openData());
        test::setMark(31, QStringLiteral("0"));
        test::setMark(306, QStringLiteral("0"));
        // The entry numbers expected in the output tests, T00001 and on, begin with this letter.
        test::setMark(307, QStringLiteral("T"));
        core::Init(2);
    }
    BringInRange april(bool chktran = false, bool chktax = false) const
    {
        // Both days belong to the range. The two flags change how two-copy documents come out; see
        // the converted lists in the first test.
        return {QStringLiteral("C1"), QDate(2026, 4, 1), QDate(2026, 4, 30), chktran, chktax};
    }
    test::TempSite site;
};

}  // namespace

TEST_F(BringInTest, OutputDocumentsMapToFormatsTaxTypesAndFigures)
{
    // The numbers go in out of order, so the expected list also shows the sorting: by format
    // first, then by invoice number.
    invoice("AB00000003", "2026-04-03", 1, 1, 1, 1, 500, 25, 525);      // void: F with 0/0
    invoice("CD00000001", "2026-04-04", 2, 1, 0, 1, 952, 48, 1000);     // two-copy
    invoice("AB00000009", "2026-04-05", 1, 1, 0, 0, 100, 5, 105);       // not printed: never
    invoice("AB00000001", "2026-05-01", 1, 1, 0, 1, 100, 5, 105);       // outside the range
    invoice("AB00000002", "2026-04-06", 1, 2, 0, 1, 100, 0, 100);       // zero rate
    exec(QStringLiteral("INSERT INTO obrecp (billno, datadate, titleno, recptype, idno, ctmno) VALUES ('B1', '2026-04-10', 'C1', 2, '12345676', 'K1')"));
    // Two items of one return on the same invoice stay two lines. The item with tax mark 4 comes
    // out as type F with its figures set to 0, though 200 and 10 are stored.
    exec(QStringLiteral("INSERT INTO obritem (billno, recpno, recpdate, amount, tax, taxmark) VALUES "
                        "('B1', 'CD00000001', '2026-04-04', 100, 5, 1), ('B1', 'CD00000001', '2026-04-04', 200, 10, 4)"));
    exec(QStringLiteral("INSERT INTO st.ctm (ctmno, idno) VALUES ('K9', '87654321')"));
    // S1 names an invoice that is itself in the range and comes right after it, with the
    // shipment's own tax mark and figures. S2 has no invoice number and yields no line.
    exec(QStringLiteral("INSERT INTO st.outp (tradeno, tradedate, recpno, ctmno, taxmark, amount, tax, tamount) VALUES "
                        "('S1', '2026-04-07', 'AB00000002', 'K9', 1, 300, 15, 315), ('S2', '2026-04-08', '', 'K9', 1, 1, 0, 1)"));

    EXPECT_EQ(describeAll(gatherOutputLines(april())),
              (QStringList{"31/2/AB00000002/100/0/", "31/1/AB00000002/300/15/S1", "31/F/AB00000003/0/0/",
                           "32/1/CD00000001/952/48/", "34/1/CD00000001/100/5/B1", "34/F/CD00000001/0/0/B1"}));
    // With the first flag the two-copy formats 32 and 34 become 31 and 33. The three lines before
    // them are three-copy already, so mid(3) starts at the first line that changes.
    const QStringList converted = describeAll(gatherOutputLines(april(true, true)));
    EXPECT_EQ(converted.mid(3), (QStringList{"31/1/CD00000001/952/48/", "33/1/CD00000001/100/5/B1", "33/F/CD00000001/0/0/B1"}));
    // Without the second flag the tax is not split off: the line carries the total of 1000 with
    // tax 0, where the stored figures are 952 and 48.
    EXPECT_EQ(describeAll(gatherOutputLines(april(true, false))).at(3), QStringLiteral("31/1/CD00000001/1000/0/"));

    // Set after core::Init and still seen by the next gathering, so this mark does not have to be
    // in place beforehand.
    test::setMark(187, QStringLiteral("1"), QStringLiteral("_xsysmark2"));
    const std::vector<BroughtLine> lines = gatherOutputLines(april());
    EXPECT_EQ(lines.front().line.smoke, 1);
    // The shipment was stored without a business number; the line has the one of its customer K9.
    EXPECT_EQ(lines.at(1).line.idno, QStringLiteral("87654321"));
}

TEST_F(BringInTest, InputDocumentsMapToFormats)
{
    // The stored number has nine characters, and the line is expected to hold the first eight.
    exec(QStringLiteral("INSERT INTO inprecp (recpno, recpdate, recptype, taxmark, titleno, idno, supno, amount, tax) VALUES "
                        "('CD00000005', '2026-04-02', 2, 1, 'C1', '123456769', 'P1', 1000, 0)"));
    exec(QStringLiteral("INSERT INTO ipbrecp (billno, datadate, titleno, recptype, idno, supno) VALUES ('R1', '2026-04-20', 'C1', 2, '12345676', 'P1')"));
    // The item's invoice is dated in March, outside the range, but the line is gathered because
    // the return itself is dated 20 April, and it keeps the invoice's own date. Tax mark 4 gives
    // type F here too, but the figures 100 and 5 stay, unlike on the output side.
    exec(QStringLiteral("INSERT INTO ipbritem (billno, recpno, recpdate, amount, tax, taxmark) VALUES ('R1', 'CD00000005', '2026-03-02', 100, 5, 4)"));
    const std::vector<BroughtLine> lines = gatherInputLines(april());
    EXPECT_EQ(describeAll(lines), (QStringList{"22/1/CD00000005/1000/0/", "24/F/CD00000005/100/5/R1"}));
    EXPECT_EQ(lines.front().line.idno, QStringLiteral("12345676"));
    EXPECT_EQ(lines.at(1).line.recpdate, QDate(2026, 3, 2));
}

// A company with a bought range and track of April 2026 and 2,500 printed invoices of that
// month; an output entry of it open in `session` (header `trecp_v`, lines `trecitem_v`).
class LargePeriod : public BringInTest {
protected:
    void SetUp() override
    {
        // Has to come first: it opens the store that the inserts below write to.
        BringInTest::SetUp();
        exec(QStringLiteral("INSERT INTO ga.company (titleno, busitypeno) VALUES ('C1', '1')"));
        exec(QStringLiteral("INSERT INTO rphitem (monthno, taxtype, recphead) VALUES ('11504', '3', 'AB')"));
        exec(QStringLiteral("INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3) "
                            "VALUES ('R1', 'C1', '11503', '11504', 'AB', '00000000', '99999999')"));
        // One transaction around the inserts, since SQLite would otherwise commit each of the
        // 2,500 on its own.
        store::connection().exec(QStringLiteral("BEGIN"));
        // The invoices are alike but for their numbers, AB00000001 to AB00002500. That is what
        // lets later tests compare lines of different entries column by column, and read a line's
        // place from its number.
        for (int i = 1; i <= 2500; ++i)
            invoice(QStringLiteral("AB%1").arg(i, 8, 10, QLatin1Char('0')), "2026-04-10", 1, 1, 0, 1, 1000, 50, 1050);
        store::connection().exec(QStringLiteral("COMMIT"));
        h = session.openView(QStringLiteral("trecp_v"));
        it = session.openView(QStringLiteral("trecitem_v"));
        // The header is appended but not saved: the entry has no number yet, and the bring-in
        // fills it on screen.
        ASSERT_TRUE(h && it && h->append());
        h->replace(QStringLiteral("titleno"), QStringLiteral("C1"));
        h->replace(QStringLiteral("monthno"), QStringLiteral("11504"));
        // Comes after the header has been appended, so the line view belongs to the new entry and
        // starts out without lines.
        session.requery(QStringLiteral("trecitem_v"));
    }
    // Members of the derived class are destroyed before those of the base, so the session goes
    // while the site and its store still exist.
    store::DataSession session;
    store::Cursor* h = nullptr;
    store::Cursor* it = nullptr;
};

TEST_F(LargePeriod, APeriodOf2500InvoicesFillsThreeEntries)
{
    test::Boxes boxes;
    // An entry holds at most 999 lines, so 2,500 split into 999, 999 and 502. The first part stays
    // on screen unsaved; the other two are saved at once.
    boxes.expect(QStringLiteral("帶入資料共 2500 項，已分成 3 筆資料，另 2 筆已存檔"));
    const BringIn b = bringIn(Register::Output, session, QStringLiteral("trecp_v"), QStringLiteral("trecitem_v"), april(), msgboxPrompter());
    EXPECT_TRUE(b.changed);
    EXPECT_EQ(b.entries, 3);
    // The further entries take their numbers before the one on screen does: T00001 is the second
    // part, T00002 the third, and the first part becomes T00003 when it is saved below.
    EXPECT_EQ(b.savedEntries, (QStringList{"T00001", "T00002"}));
    EXPECT_EQ(it->rowCount(), 999);
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(n) FROM (SELECT count(*) AS n FROM trecitem GROUP BY billno ORDER BY billno)")).toString(),
              QStringLiteral("999,502"));
    // Two full entries hold 1,998 lines, so the third part begins with the invoice after that.
    EXPECT_EQ(scalar(QStringLiteral("SELECT min(recpno3) FROM trecitem WHERE billno = 'T00002'")).toString(), QStringLiteral("00001999"));
    const EntrySave s = saveEntry(Register::Output, session, QStringLiteral("trecp_v"), QStringLiteral("trecitem_v"), true, msgboxPrompter());
    EXPECT_EQ(s.result, SaveResult::Saved) << s.message.toStdString();
    EXPECT_EQ(s.billno, QStringLiteral("T00003"));
    // The three parts together hold every invoice once the entry on screen is saved too.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM trecitem")).toInt(), 2500);
}

TEST_F(LargePeriod, AFurtherEntryStoresItsLinesAsTheEntryOnScreenDoes)
{
    test::Boxes boxes;
    boxes.expect(QStringLiteral("帶入資料共 2500 項，已分成 3 筆資料，另 2 筆已存檔"));
    bringIn(Register::Output, session, QStringLiteral("trecp_v"), QStringLiteral("trecitem_v"), april(), msgboxPrompter());
    ASSERT_EQ(saveEntry(Register::Output, session, QStringLiteral("trecp_v"), QStringLiteral("trecitem_v"), true, msgboxPrompter()).result,
              SaveResult::Saved);
    EXPECT_EQ(differingColumns(QStringLiteral("trecitem"), QStringLiteral("T00002"), QStringLiteral("T00003"), 7), QStringList());
}

// The customer a further entry's line is given at the write, beside the one the entry on
// screen is given by its save: line 7 of the second entry (AB00001006) and of the first
// (AB00000007) hold the same customer and business number.
TEST(FurtherEntryCustomer, AsTheEntryOnScreenIsGivenItByTheMarkTheCodeAndTheNumber)
{
    struct Case {
        const char* byNumber;   // mark 2-79: "0" the customer always follows the business number
        const char* ctmno;      // the invoice's own customer
        const char* idno;
        const char* expected;
    };
    // With mark "0" the customer K1 gives way to the one found by number, and is blanked if the
    // number belongs to no customer, as with 22099131. With mark "1" K1 is kept, and the lookup is
    // made only for an invoice without a customer.
    for (const Case& c : {Case{"0", "K1", "12345676", "K9"}, Case{"1", "K1", "12345676", "K1"}, Case{"1", "", "12345676", "K9"},
                          Case{"0", "K1", "22099131", ""}, Case{"1", "", "22099131", ""}}) {
        SCOPED_TRACE(std::string(c.byNumber) + "/" + c.ctmno + "/" + c.idno);
        test::TempSite site;
        ASSERT_TRUE(site.openData());
        // The marks are written before core::Init here, the same order as in the fixture.
        test::setMark(31, QStringLiteral("0"));
        test::setMark(306, QStringLiteral("0"));
        test::setMark(307, QStringLiteral("T"));
        test::setMark(79, QString::fromLatin1(c.byNumber), QStringLiteral("_xsysmark2"));
        core::Init(2);
        exec(QStringLiteral("INSERT INTO ga.company (titleno, busitypeno) VALUES ('C1', '1')"));
        exec(QStringLiteral("INSERT INTO rphitem (monthno, taxtype, recphead) VALUES ('11504', '3', 'AB')"));
        exec(QStringLiteral("INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3) "
                            "VALUES ('R1', 'C1', '11503', '11504', 'AB', '00000000', '99999999')"));
        // Two customers share the number and K9 is the one expected. K8 has the lower code, so the
        // choice does not go by the order of the codes.
        exec(QStringLiteral("INSERT INTO st.ctm (ctmno, idno) VALUES ('K9', '12345676'), ('K8', '12345676')"));
        store::connection().exec(QStringLiteral("BEGIN"));
        for (int i = 1; i <= 1100; ++i)
            invoice(QStringLiteral("AB%1").arg(i, 8, 10, QLatin1Char('0')), "2026-04-10", 1, 1, 0, 1, 1000, 50, 1050);
        store::connection().exec(QStringLiteral("COMMIT"));
        exec(QStringLiteral("UPDATE outrecp SET ctmno = ?, idno = ? WHERE recpno IN ('AB00000007', 'AB00001006')"),
             {QString::fromLatin1(c.ctmno), QString::fromLatin1(c.idno)});
        store::DataSession session;
        store::Cursor* h = session.openView(QStringLiteral("trecp_v"));
        ASSERT_TRUE(h && session.openView(QStringLiteral("trecitem_v")) && h->append());
        h->replace(QStringLiteral("titleno"), QStringLiteral("C1"));
        h->replace(QStringLiteral("monthno"), QStringLiteral("11504"));
        session.requery(QStringLiteral("trecitem_v"));
        // Answers each question with Yes, so this test needs no list of expected boxes.
        const auto yes = [](const QString&) { return 6; };
        const BringInRange april{QStringLiteral("C1"), QDate(2026, 4, 1), QDate(2026, 4, 30), false, false};
        ASSERT_EQ(bringIn(Register::Output, session, QStringLiteral("trecp_v"), QStringLiteral("trecitem_v"), april, yes).savedEntries,
                  QStringList{QStringLiteral("T00001")});
        ASSERT_EQ(saveEntry(Register::Output, session, QStringLiteral("trecp_v"), QStringLiteral("trecitem_v"), true, yes).result,
                  SaveResult::Saved);
        // The further entry is held against the written expectation first; the comparison with the
        // entry on screen below then extends the result to that one. Without this check both could
        // be wrong in the same way.
        EXPECT_EQ(scalar(QStringLiteral("SELECT ctmno FROM trecitem WHERE billno = 'T00001' AND line_no = 7")).toString(),
                  QString::fromLatin1(c.expected));
        EXPECT_EQ(differingColumns(QStringLiteral("trecitem"), QStringLiteral("T00001"), QStringLiteral("T00002"), 7), QStringList());
    }
}

TEST_F(LargePeriod, AFurtherEntryStoresItsHeaderAsTheEntryOnScreenDoes)
{
    // Set before the bring-in, because the further entries take their header values from the
    // header on screen.
    h->replace(QStringLiteral("datadate"), QDate(2026, 4, 30));
    h->replace(QStringLiteral("chktax"), 1);
    test::Boxes boxes;
    boxes.expect(QStringLiteral("帶入資料共 2500 項，已分成 3 筆資料，另 2 筆已存檔"));
    bringIn(Register::Output, session, QStringLiteral("trecp_v"), QStringLiteral("trecitem_v"), april(), msgboxPrompter());
    ASSERT_EQ(saveEntry(Register::Output, session, QStringLiteral("trecp_v"), QStringLiteral("trecitem_v"), true, msgboxPrompter()).result,
              SaveResult::Saved);
    // T00002 was written by the bring-in and T00003 by saveEntry. Here no column is excused
    // besides the row id and the entry number.
    EXPECT_EQ(differingHeaderColumns(QStringLiteral("trecp"), QStringLiteral("T00002"), QStringLiteral("T00003")), QStringList());
    EXPECT_EQ(scalar(QStringLiteral("SELECT datadate || '/' || chktax FROM trecp WHERE billno = 'T00001'")).toString(),
              QStringLiteral("2026-04-30/1"));
}

TEST_F(BringInTest, AFurtherInputEntryStoresItsLinesAsTheEntryOnScreenDoes)
{
    test::setMark(308, QStringLiteral("0"));
    // The expected numbers of the input entries, P00001 and P00002, begin with this letter.
    test::setMark(309, QStringLiteral("P"));
    exec(QStringLiteral("INSERT INTO ga.company (titleno, busitypeno) VALUES ('C1', '1')"));
    exec(QStringLiteral("INSERT INTO rphitem (monthno, taxtype, recphead) VALUES ('11504', '3', 'AB')"));
    exec(QStringLiteral("INSERT INTO st.sup (supno, idno) VALUES ('P1', '12345676')"));
    store::connection().exec(QStringLiteral("BEGIN"));
    // One more than an entry holds, so the further entry consists of a single line.
    for (int i = 1; i <= 1000; ++i)
        exec(QStringLiteral("INSERT INTO inprecp (recpno, recpdate, recptype, taxmark, titleno, idno, supno, amount, tax) "
                            "VALUES (?, '2026-04-10', 1, 1, 'C1', '12345676', 'P1', 1000, 50)"),
             {QStringLiteral("AB%1").arg(i, 8, 10, QLatin1Char('0'))});
    store::connection().exec(QStringLiteral("COMMIT"));
    store::DataSession session;
    store::Cursor* h = session.openView(QStringLiteral("elsrecp_v"));
    ASSERT_TRUE(h && session.openView(QStringLiteral("elsritem_v")) && h->append());
    h->replace(QStringLiteral("titleno"), QStringLiteral("C1"));
    h->replace(QStringLiteral("monthno"), QStringLiteral("11504"));
    h->replace(QStringLiteral("datadate"), QDate(2026, 4, 30));
    session.requery(QStringLiteral("elsritem_v"));
    test::Boxes boxes;
    boxes.expect(QStringLiteral("帶入資料共 1000 項，已分成 2 筆資料，另 1 筆已存檔"));
    bringIn(Register::Input, session, QStringLiteral("elsrecp_v"), QStringLiteral("elsritem_v"), april(), msgboxPrompter());
    const EntrySave s = saveEntry(Register::Input, session, QStringLiteral("elsrecp_v"), QStringLiteral("elsritem_v"), true, msgboxPrompter());
    ASSERT_EQ(s.result, SaveResult::Saved) << s.message.toStdString();
    EXPECT_EQ(s.billno, QStringLiteral("P00002"));
    EXPECT_EQ(differingColumns(QStringLiteral("elsritem"), QStringLiteral("P00001"), QStringLiteral("P00002"), 1), QStringList());
    // The header's totals are its own lines'; the rest as the entry on screen stores it.
    EXPECT_EQ(differingHeaderColumns(QStringLiteral("elsrecp"), QStringLiteral("P00001"), QStringLiteral("P00002"), {"inpamt", "taxamt"}),
              QStringList());
    // The further entry's totals come from its single line of 1000 and 50. Totals copied from the
    // screen would be those of 999 lines.
    EXPECT_EQ(scalar(QStringLiteral("SELECT inpamt || '/' || taxamt FROM elsrecp WHERE billno = 'P00001'")).toString(),
              QStringLiteral("1000/50"));
}

TEST_F(LargePeriod, ANoInTheThirdEntrySavesNoneAndNamesTheInvoice)
{
    // AB00002100 is line 102 of the third entry (AB00001999 to AB00002500).
    exec(QStringLiteral("UPDATE outrecp SET idno = '' WHERE recpno = 'AB00002100'"));
    test::Boxes boxes;
    boxes.expect(QStringLiteral("第 3 筆資料 發票 AB00002100: 項次 [        102 ] 此項沒有統一編號嗎?"), 7)
        .expect(QStringLiteral("帶入資料共 2500 項，分成 3 筆資料；第 3 筆資料的發票 AB00002100 未能存檔，第 2 到第 3 筆資料都沒有存檔，"
                               "第 1 筆資料在畫面上，尚未存檔"));
    const BringIn b = bringIn(Register::Output, session, QStringLiteral("trecp_v"), QStringLiteral("trecitem_v"), april(), msgboxPrompter());
    // True although nothing was saved, because the lines on screen were replaced.
    EXPECT_TRUE(b.changed);
    EXPECT_EQ(b.entries, 3);
    EXPECT_TRUE(b.savedEntries.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM trecitem")).toInt(), 0);   // the second entry neither
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM trecp")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT outpseqno FROM seqno")).toString().trimmed(), QString());   // no number taken
    EXPECT_EQ(it->rowCount(), 999);   // the first entry on screen, not saved
    // The header still has no row in the table, so the clerk can go on and save it.
    EXPECT_EQ(h->rid(), 0);
}

TEST_F(LargePeriod, AFailedWriteOfALaterEntrySavesNone)
{
    // A shipment of invoice AB00001998 follows the invoice itself and opens the third entry:
    // its questions pass (the second entry is not written yet), the write of the entries in
    // turn finds the number in the second, and the second is undone with it.
    exec(QStringLiteral("INSERT INTO st.ctm (ctmno, idno) VALUES ('K9', '12345676')"));
    exec(QStringLiteral("INSERT INTO st.outp (tradeno, tradedate, recpno, ctmno, taxmark, amount, tax, tamount) VALUES "
                        "('S1', '2026-04-12', 'AB00001998', 'K9', 1, 1000, 50, 1050)"));
    test::Boxes boxes;
    // T00001 is the number the second entry had been given inside the same transaction. It appears
    // in the message although that entry is undone together with the third.
    boxes.expect(QStringLiteral("第 3 筆資料 發票 AB00001998: 銷項資料內[ T00001     ]已有此發票號碼[ AB00001998 ]"))
        .expect(QStringLiteral("帶入資料共 2501 項，分成 3 筆資料；第 3 筆資料的發票 AB00001998 未能存檔"));
    const BringIn b = bringIn(Register::Output, session, QStringLiteral("trecp_v"), QStringLiteral("trecitem_v"), april(), msgboxPrompter());
    EXPECT_TRUE(b.savedEntries.isEmpty());
    // The second entry had been written without fault by the time the third failed, so an empty
    // table shows that the two stand or fall together.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM trecitem")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM trecp")).toInt(), 0);
    EXPECT_EQ(it->rowCount(), 999);
}

// A shipment of invoice AB00000500 is gathered after all 2,500 invoices but takes its place
// after the invoice it belongs to: it is line 501 of the entry on screen, which then ends at
// AB00000998, and the further entries begin one invoice later.
TEST_F(LargePeriod, ALineGatheredOutOfOrderMovesTheSplitOfTheEntries)
{
    exec(QStringLiteral("INSERT INTO st.ctm (ctmno, idno) VALUES ('K9', '12345676')"));
    // The document's number and date are its own, but the invoice number is the one already
    // gathered, which decides its place.
    exec(QStringLiteral("INSERT INTO st.outp (tradeno, tradedate, recpno, ctmno, taxmark, amount, tax, tamount) VALUES "
                        "('S1', '2026-04-12', 'AB00000500', 'K9', 1, 1000, 50, 1050)"));
    test::Boxes boxes;
    boxes.expect(QStringLiteral("帶入資料共 2501 項，已分成 3 筆資料，另 2 筆已存檔"));
    const BringIn b = bringIn(Register::Output, session, QStringLiteral("trecp_v"), QStringLiteral("trecitem_v"), april(), msgboxPrompter());
    EXPECT_EQ(b.savedEntries, (QStringList{"T00001", "T00002"}));
    ASSERT_EQ(it->rowCount(), 999);
    ASSERT_TRUE(it->goTop());
    // From the first row, 500 steps lead to row 501: 500 invoices stand before the shipment.
    ASSERT_TRUE(it->skip(500));
    EXPECT_EQ(it->value(QStringLiteral("tradeno")).toString().trimmed(), QStringLiteral("S1"));
    EXPECT_EQ(it->value(QStringLiteral("line_no")).toInt(), 501);
    ASSERT_TRUE(it->goBottom());
    // The 999 lines are 998 invoices and the shipment, so the last invoice on screen is one lower
    // than without it.
    EXPECT_EQ(it->value(QStringLiteral("recpno")).toString(), QStringLiteral("AB00000998"));
    // The highest line number equals the count in both entries, so numbering starts again at 1 in
    // each. min and max work on the invoice numbers as text because these are padded to the same
    // length.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(n) FROM (SELECT billno || ':' || count(*) || ':' || min(recpno) || '-' || "
                                    "max(recpno) || ':' || max(line_no) AS n FROM trecitem GROUP BY billno ORDER BY billno)"))
                  .toString(),
              QStringLiteral("T00001:999:AB00000999-AB00001997:999,T00002:503:AB00001998-AB00002500:503"));
}

// A period of 11,000 printed invoices fills twelve entries, whose further ones are staged and
// asked about ten entries at a time: every one of them is saved, or a No at the first line of
// the twelfth (the first line of the second run) saves none of them and names that line.
TEST(ManyEntries, TheEntriesOfEveryRunAreSavedAllOrNone)
{
    // 11,000 invoices are eleven full entries of 999 and a rest of 11. The twelfth entry therefore
    // begins at 11 x 999 + 1, which is AB00010990. Entries 2 to 11 make up the first run of ten
    // and the twelfth opens the second.
    struct Case {
        bool blankBuyerAtTheEdge;
        const char* question;
        const char* closing;
        // Headers, lines, line numbers of T00001, then first invoice and line count of T00011,
        // parted by blanks. In the first case 10001 is 11,000 less the 999 on screen. In the
        // second the last two parts are empty, and the two blanks at the end are their separators.
        const char* saved;
    };
    const Case cases[] = {
        {false, nullptr, "帶入資料共 11000 項，已分成 12 筆資料，另 11 筆已存檔", "11 10001 1-999 AB00010990/11"},
        {true, "第 12 筆資料 發票 AB00010990: 項次 [",
         "帶入資料共 11000 項，分成 12 筆資料；第 12 筆資料的發票 AB00010990 未能存檔，第 2 到第 12 筆資料都沒有存檔", "0 0  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closing);
        test::TempSite site;
        ASSERT_TRUE(site.openData());
        test::setMark(31, QStringLiteral("0"));
        test::setMark(306, QStringLiteral("0"));
        test::setMark(307, QStringLiteral("T"));
        core::Init(2);
        exec(QStringLiteral("INSERT INTO ga.company (titleno, busitypeno) VALUES ('C1', '1')"));
        exec(QStringLiteral("INSERT INTO rphitem (monthno, taxtype, recphead) VALUES ('11504', '3', 'AB')"));
        exec(QStringLiteral("INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3) "
                            "VALUES ('R1', 'C1', '11503', '11504', 'AB', '00000000', '99999999')"));
        store::connection().exec(QStringLiteral("BEGIN"));
        for (int i = 1; i <= 11000; ++i)
            invoice(QStringLiteral("AB%1").arg(i, 8, 10, QLatin1Char('0')), "2026-04-10", 1, 1, 0, 1, 1000, 50, 1050);
        store::connection().exec(QStringLiteral("COMMIT"));
        // An invoice without a business number makes the bring-in ask about its line. Placed here,
        // the question comes only after the whole first run has passed.
        if (c.blankBuyerAtTheEdge)
            exec(QStringLiteral("UPDATE outrecp SET idno = '' WHERE recpno = 'AB00010990'"));
        store::DataSession session;
        store::Cursor* h = session.openView(QStringLiteral("trecp_v"));
        ASSERT_TRUE(h && session.openView(QStringLiteral("trecitem_v")) && h->append());
        h->replace(QStringLiteral("titleno"), QStringLiteral("C1"));
        h->replace(QStringLiteral("monthno"), QStringLiteral("11504"));
        session.requery(QStringLiteral("trecitem_v"));
        test::Boxes boxes;
        // Only the beginning of the question is given, up to the bracket before the item number;
        // test::Boxes is content with a part of the text.
        if (c.question)
            boxes.expect(QString::fromUtf8(c.question), 7);
        boxes.expect(QString::fromUtf8(c.closing));
        const BringInRange april{QStringLiteral("C1"), QDate(2026, 4, 1), QDate(2026, 4, 30), false, false};
        const BringIn b = bringIn(Register::Output, session, QStringLiteral("trecp_v"), QStringLiteral("trecitem_v"), april, msgboxPrompter());
        EXPECT_EQ(b.entries, 12);
        // Holds in both cases, since the first entry stays on screen whether or not the further
        // ones are saved.
        EXPECT_EQ(session.cursor(QStringLiteral("trecitem_v"))->rowCount(), 999);
        // The entries saved, their lines, the numbers of the first further entry's lines, and
        // the last entry's first invoice and lines.
        EXPECT_EQ(scalar(QStringLiteral("SELECT (SELECT count(*) FROM trecp) || ' ' || (SELECT count(*) FROM trecitem) || ' ' || "
                                        "(SELECT coalesce(min(line_no) || '-' || max(line_no), '') FROM trecitem WHERE billno = 'T00001') "
                                        "|| ' ' || (SELECT coalesce(min(recpno) || '/' || count(*), '') FROM trecitem "
                                        "WHERE billno = 'T00011')"))
                      .toString(),
                  QString::fromLatin1(c.saved));
    }
}

// A store that reaches its size limit while the further entries are written: the entry whose
// write failed says so with its invoice and the cause, the closing message names the cause and
// the first invoice left unsaved, and nothing of the entries written before it in the same
// transaction is kept. The limit lifted, the same connection brings the period in whole.
TEST_F(LargePeriod, AFullStoreAtAFurtherEntrysWriteSavesNoneAndSaysWhy)
{
    // Inside a transaction the count includes the pages it has added, and it falls back when the
    // transaction is undone. That makes it both the measure and the proof of the rollback here.
    const auto pages = [] { return scalar(QStringLiteral("PRAGMA page_count")).toInt(); };
    const int before = pages();
    // The pages the further entries take, written in a transaction that is then undone.
    int taken = 0;
    {
        // Encloses the whole bring-in, so its writes become part of this transaction. Leaving the
        // block without a commit undoes them, and only the number of pages is kept.
        store::Transaction probe({QStringLiteral("tax")});
        ASSERT_TRUE(probe.ok());
        test::Boxes boxes;
        boxes.expect(QStringLiteral("帶入資料共 2500 項，已分成 3 筆資料，另 2 筆已存檔"));
        bringIn(Register::Output, session, QStringLiteral("trecp_v"), QStringLiteral("trecitem_v"), april(), msgboxPrompter());
        taken = pages() - before;
    }
    // The limits below are counted from `before`, so the trial must have left no page behind.
    ASSERT_EQ(pages(), before);
    // Makes sure that taken - 1 is well above 0, so the two cases stop at different places.
    ASSERT_GT(taken, 2);
    struct Case {
        int room;   // pages the store may grow by
        const char* refusal;
        const char* closing;
    };
    // With no room the second entry's write fails at its first invoice. With one page too few the
    // second entry fits and the third fails. Both closing messages still name AB00001000 as the
    // first unsaved invoice, because the second entry is undone with the third.
    const Case cases[] = {
        {0, "第 2 筆資料 發票 AB00001000: 存檔不成功!請檢查及重新輸入!(磁碟或資料夾已滿)",
         "帶入資料共 2500 項，分成 3 筆資料；第 2 筆資料未能存檔(發票 AB00001000 起未存檔: 磁碟或資料夾已滿)，"
         "第 2 到第 3 筆資料都沒有存檔，第 1 筆資料在畫面上，尚未存檔"},
        {taken - 1, "第 3 筆資料 發票 AB00001999: 存檔不成功!請檢查及重新輸入!(磁碟或資料夾已滿)",
         "帶入資料共 2500 項，分成 3 筆資料；第 3 筆資料未能存檔(發票 AB00001000 起未存檔: 磁碟或資料夾已滿)，"
         "第 2 到第 3 筆資料都沒有存檔，第 1 筆資料在畫面上，尚未存檔"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        // The limit is for the whole file, so the room is added to its present size. SQLite lets
        // it be raised again, which the second case relies on.
        exec(QStringLiteral("PRAGMA max_page_count = %1").arg(before + c.room));
        test::Boxes boxes;
        // The trial left its 999 lines on screen, because undoing the store does not touch the
        // cursors. Each later bring-in therefore asks first whether to replace them, and 6 is Yes.
        boxes.expect(QStringLiteral("已經有資料，會刪除目前的資料，確定否?"), 6)
            .expect(QString::fromUtf8(c.refusal))
            .expect(QString::fromUtf8(c.closing));
        const BringIn b = bringIn(Register::Output, session, QStringLiteral("trecp_v"), QStringLiteral("trecitem_v"), april(), msgboxPrompter());
        EXPECT_TRUE(b.savedEntries.isEmpty());
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM trecitem")).toInt(), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM trecp")).toInt(), 0);
        // The number handed out to the second entry goes back as well, so no gap is left in the
        // series.
        EXPECT_EQ(scalar(QStringLiteral("SELECT outpseqno FROM seqno")).toString().trimmed(), QString());
        EXPECT_EQ(pages(), before);
        EXPECT_EQ(it->rowCount(), 999);
    }
    // The limit belongs to the connection and would still hold for the next bring-in, so it has to
    // be raised first.
    exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    test::Boxes boxes;
    boxes.expect(QStringLiteral("已經有資料，會刪除目前的資料，確定否?"), 6).expect(QStringLiteral("帶入資料共 2500 項，已分成 3 筆資料，另 2 筆已存檔"));
    // The numbers start at T00001, which shows that neither the trial nor the two failed attempts
    // used any up.
    EXPECT_EQ(bringIn(Register::Output, session, QStringLiteral("trecp_v"), QStringLiteral("trecitem_v"), april(), msgboxPrompter()).savedEntries,
              (QStringList{"T00001", "T00002"}));
    // 999 and 502 lines of the further entries; the 999 on screen are not saved here.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM trecitem")).toInt(), 1501);
}

// One run of the program brings in a period of each side in turn, on one connection: the
// second side's lines are staged with its own fields, and every further entry of both is
// saved, in either order.
TEST(TwoSidesInOneRun, EveryFurtherEntryOfEachSideIsSaved)
{
    // What differs between the two sides; the rest of the test is the same code for both.
    struct Side {
        Register side;
        const char* header;
        const char* items;
        const char* lineTable;
        const char* firstFurther;
    };
    const Side output{Register::Output, "trecp_v", "trecitem_v", "trecitem", "T00001"};
    const Side input{Register::Input, "elsrecp_v", "elsritem_v", "elsritem", "P00001"};
    // Both orders are run, so anything left on the connection by either side meets the fields of
    // the other.
    for (const auto& order : {std::array{output, input}, std::array{input, output}}) {
        SCOPED_TRACE(order.front().header);
        test::TempSite site;
        ASSERT_TRUE(site.openData());
        test::setMark(31, QStringLiteral("0"));
        test::setMark(306, QStringLiteral("0"));
        test::setMark(307, QStringLiteral("T"));
        test::setMark(308, QStringLiteral("0"));
        test::setMark(309, QStringLiteral("P"));
        core::Init(2);
        exec(QStringLiteral("INSERT INTO ga.company (titleno, busitypeno) VALUES ('C1', '1')"));
        exec(QStringLiteral("INSERT INTO rphitem (monthno, taxtype, recphead) VALUES ('11504', '3', 'AB')"));
        exec(QStringLiteral("INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3) "
                            "VALUES ('R1', 'C1', '11503', '11504', 'AB', '00000000', '99999999')"));
        exec(QStringLiteral("INSERT INTO st.sup (supno, idno) VALUES ('P1', '12345676')"));
        store::connection().exec(QStringLiteral("BEGIN"));
        // Both sides get the same invoice numbers, in their own tables, so one expected result
        // fits both: 999 lines on screen and 101 in the further entry.
        for (int i = 1; i <= 1100; ++i) {
            const QString no = QStringLiteral("AB%1").arg(i, 8, 10, QLatin1Char('0'));
            invoice(no, "2026-04-10", 1, 1, 0, 1, 1000, 50, 1050);
            exec(QStringLiteral("INSERT INTO inprecp (recpno, recpdate, recptype, taxmark, titleno, idno, supno, amount, tax) "
                                "VALUES (?, '2026-04-10', 1, 1, 'C1', '12345676', 'P1', 1000, 50)"),
                 {no});
        }
        store::connection().exec(QStringLiteral("COMMIT"));
        const BringInRange april{QStringLiteral("C1"), QDate(2026, 4, 1), QDate(2026, 4, 30), false, false};
        for (const Side& side : order) {
            SCOPED_TRACE(side.header);
            // Each side has a session of its own, while store::connection() is the same for both.
            // What one side leaves behind on the connection is exactly what this test is after.
            store::DataSession session;
            store::Cursor* h = session.openView(QString::fromLatin1(side.header));
            ASSERT_TRUE(h && session.openView(QString::fromLatin1(side.items)) && h->append());
            h->replace(QStringLiteral("titleno"), QStringLiteral("C1"));
            h->replace(QStringLiteral("monthno"), QStringLiteral("11504"));
            h->replace(QStringLiteral("datadate"), QDate(2026, 4, 30));
            session.requery(QString::fromLatin1(side.items));
            test::Boxes boxes;
            boxes.expect(QStringLiteral("帶入資料共 1100 項，已分成 2 筆資料，另 1 筆已存檔"));
            EXPECT_EQ(bringIn(side.side, session, QString::fromLatin1(side.header), QString::fromLatin1(side.items), april, msgboxPrompter())
                          .savedEntries,
                      QStringList{QString::fromLatin1(side.firstFurther)});
            // The distinct entry numbers are listed, so a second saved entry would show up. The
            // 101 lines begin at AB00001000, the first invoice after the 999 on screen.
            EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(DISTINCT billno) || ':' || count(*) || ':' || min(recpno) FROM %1")
                                 .arg(QString::fromLatin1(side.lineTable)))
                          .toString(),
                      QString::fromLatin1(side.firstFurther) + QStringLiteral(":101:AB00001000"));
        }
    }
}

// Child: args site root, invoice number. Saves an output entry holding the number, as another
// workstation does, and says "saved".
TEST(BringInChild, SaveHoldingInvoice)
{
    // Without child arguments, as in an ordinary run of the tests, there is nothing to do and the
    // test passes. It does its work only when another test starts it as a process of its own.
    const auto args = test::childArgs();
    if (!args)
        return;
    ASSERT_EQ(args->size(), 2);
    // Opens the parent's site instead of making a new one, so both processes work on the same
    // store.
    ASSERT_TRUE(test::openSite(args->at(0)));
    // This process calls core::Init itself, so it sets the same marks as the parent first.
    test::setMark(31, QStringLiteral("0"));
    test::setMark(306, QStringLiteral("0"));
    test::setMark(307, QStringLiteral("T"));
    core::Init(2);
    store::DataSession session;
    store::Cursor* h = session.openView(QStringLiteral("trecp_v"));
    store::Cursor* it = session.openView(QStringLiteral("trecitem_v"));
    ASSERT_TRUE(h && it && h->append());
    h->replace(QStringLiteral("titleno"), QStringLiteral("C1"));
    h->replace(QStringLiteral("monthno"), QStringLiteral("11504"));
    session.requery(QStringLiteral("trecitem_v"));
    // The line is typed in by hand instead of being brought in, so this entry holds a single
    // invoice and clashes with the parent's at that number alone.
    ASSERT_TRUE(it->append());
    it->replace(QStringLiteral("line_no"), 1);
    it->replace(QStringLiteral("recpfmt"), QStringLiteral("31"));
    it->replace(QStringLiteral("recpdate"), QDate(2026, 4, 10));
    // AB00002200 is split into the track AB and the number 00002200, the two fields the view keeps
    // apart.
    it->replace(QStringLiteral("recphead"), args->at(1).left(2));
    it->replace(QStringLiteral("recpno3"), args->at(1).mid(2));
    it->replace(QStringLiteral("amount"), 1000);
    it->replace(QStringLiteral("tax"), 50);
    it->replace(QStringLiteral("taxno"), QStringLiteral("1"));
    it->replace(QStringLiteral("idno"), QStringLiteral("12345676"));
    const EntrySave s = saveEntry(Register::Output, session, QStringLiteral("trecp_v"), QStringLiteral("trecitem_v"), true,
                                  [](const QString&) { return 6; });
    // A refusal is sent with its message, so the parent's failed check shows why the save did not
    // go through.
    test::childSay(s.result == SaveResult::Saved ? QStringLiteral("saved:") + s.billno : QStringLiteral("refused:") + s.message);
    store::connection().close();
}

TEST_F(LargePeriod, AnInvoiceSavedElsewhereWhileTheQuestionsAreAskedStopsTheWrite)
{
    // While the clerk answers the question of the last line of the third entry (outside the
    // bought range), another workstation saves an entry holding AB00002200 of that entry:
    // the test inside the write finds it, and the second entry is not kept either.
    exec(QStringLiteral("UPDATE recpseq SET final3 = '00002499'"));
    QString childSaid;
    const auto prompter = [&](const QString& text) {
        if (!text.contains(QStringLiteral("第 3 筆資料 發票 AB00002500: 項次 [ 502 ] 沒有此發票的資料(發票購買設定內)")))
            return msgboxPrompter()(text);
        // Runs to its end before the question is answered. The other process can save at this
        // moment only because the bring-in holds no write lock on the store while it asks.
        test::ChildProcess other("BringInChild.SaveHoldingInvoice", {site.root(), "AB00002200"});
        EXPECT_TRUE(other.start());
        EXPECT_TRUE(other.waitForFinished());
        childSaid = other.lines().join(QLatin1Char('|'));
        // Yes: the bring-in goes on to write, and what stops it is the number saved meanwhile, not
        // the clerk's answer.
        return 6;
    };
    test::Boxes boxes;
    // T00001 is here the entry of the other process, which took the first number while the
    // question stood open.
    boxes.expect(QStringLiteral("第 3 筆資料 發票 AB00002200: 銷項資料內[ T00001     ]已有此發票號碼[ AB00002200 ]"))
        .expect(QStringLiteral("帶入資料共 2500 項，分成 3 筆資料；第 3 筆資料的發票 AB00002200 未能存檔，第 2 到第 3 筆資料都沒有存檔，"
                               "第 1 筆資料在畫面上，尚未存檔"));
    const BringIn b = bringIn(Register::Output, session, QStringLiteral("trecp_v"), QStringLiteral("trecitem_v"), april(), prompter);
    EXPECT_TRUE(childSaid.contains(QStringLiteral("saved:T00001"))) << childSaid.toStdString();
    EXPECT_TRUE(b.savedEntries.isEmpty());
    // The one line left is the other process's: its entry survives the rollback, and none of the
    // parent's lines does.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(billno || ':' || recpno) FROM trecitem")).toString(), QStringLiteral("T00001:AB00002200"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM trecp")).toInt(), 1);
    // The series stands at the number the other process took, so the parent's numbers were given
    // back.
    EXPECT_EQ(scalar(QStringLiteral("SELECT outpseqno FROM seqno")).toString().trimmed(), QStringLiteral("T00001"));
    EXPECT_EQ(it->rowCount(), 999);
}

TEST_F(BringInTest, ExistingLinesAreKeptOnNoAndAnEmptyRangeSaysSo)
{
    store::DataSession session;
    store::Cursor* h = session.openView(QStringLiteral("trecp_v"));
    store::Cursor* it = session.openView(QStringLiteral("trecitem_v"));
    ASSERT_TRUE(h && it && h->append());
    session.requery(QStringLiteral("trecitem_v"));
    // A line that was never saved and has nothing but a format is enough for the bring-in to ask
    // before replacing it.
    ASSERT_TRUE(it->append());
    it->replace(QStringLiteral("recpfmt"), QStringLiteral("31"));
    // There is something to bring in, so the first call changes nothing because of the No and not
    // for want of invoices.
    invoice("AB00000001", "2026-04-03", 1, 1, 0, 1, 500, 25, 525);
    test::Boxes boxes;
    boxes.expect(QStringLiteral("已經有資料，會刪除目前的資料，確定否?"), 7);
    EXPECT_FALSE(bringIn(Register::Output, session, "trecp_v", "trecitem_v", april(), msgboxPrompter()).changed);
    EXPECT_EQ(it->rowCount(), 1);
    boxes.expect(QStringLiteral("已經有資料，會刪除目前的資料，確定否?"), 6).expect(QStringLiteral("沒有資料"));
    BringInRange empty = april();
    // The range begins after it ends, so no document can fall inside it, although the store holds
    // one for April.
    empty.begin = QDate(2026, 5, 1);
    empty.end = QDate(2026, 4, 1);
    EXPECT_FALSE(bringIn(Register::Output, session, "trecp_v", "trecitem_v", empty, msgboxPrompter()).changed);
    // The old line is still there although the clerk agreed to its deletion: the lines on screen
    // are given up only once there are new ones to take their place.
    EXPECT_EQ(it->rowCount(), 1);
}
