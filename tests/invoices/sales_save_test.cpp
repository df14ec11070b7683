// The sales invoice's save through the real store: its refusals in their order, each
// leaving nothing written; the number taken under the range's lock and tested against the
// shipments and issued invoices; the invoice-number file of the linked stock product; the
// last-issue date; typed numbering; the void rules.

#include "invoices/sales_invoice.h"

#include "core/search_path.h"
#include "platform/dbf/table_file.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/ui/msgbox.h"
#include "sales_site.h"
#include "platform/text/big5.h"
#include "support/boxes.h"
#include "support/files.h"
#include "support/hand_table.h"
#include "support/temp_site.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::invoices;
using test::sqlExec;
using test::sqlValue;
using test::little;
using test::stockHolder;

namespace {

// Saves sales invoices through saveSalesInvoice on a temporary site and checks the outcome, the
// message boxes and the rows left in the tables. SetUp seeds range R1 (next number AB00000100) and
// shipment S1 with three lines, then opens the head, goods and printed-line cursors of one
// session. A test fills these with newInvoice, alters parameters, rows or cursors, registers the
// boxes it expects, and only then calls save. Since the cursors outlive a save, a test that goes
// on after a refusal has to revert them first.
class SalesSaveTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        test::seedSales();
        test::addShipment(QStringLiteral("S1"), 3);
        core::Init(2);
        h = session.openView(QStringLiteral("outrecp_v"));
        goods = session.openView(QStringLiteral("outritem_v"));
        printed = session.openView(QStringLiteral("outritem2_v"));
        ASSERT_TRUE(h && goods && printed);
    }

    // A new invoice as New leaves it: the preview number, the range, copy type 1, two goods
    // lines of shipment S1 and `printedLines` printed lines.
    void newInvoice(int printedLines = 1)
    {
        ASSERT_TRUE(h->append());
        // The preview leaves the range as it is; the number counts as taken only when save runs.
        h->replace(QStringLiteral("recpno"), previewInvoiceNumber(invoiceTrack(QStringLiteral("R1"), 1)));
        h->replace(QStringLiteral("recpdate"), QDate(2026, 4, 5));
        h->replace(QStringLiteral("titleno"), QStringLiteral("C1"));
        h->replace(QStringLiteral("tradeno"), QStringLiteral("R1"));
        h->replace(QStringLiteral("recptype"), 1);
        h->replace(QStringLiteral("taxmark"), 1);
        session.requery(QStringLiteral("outritem_v"));
        session.requery(QStringLiteral("outritem2_v"));
        for (int i = 1; i <= 2; ++i) {
            goods->appendRow({});
            goods->replace(QStringLiteral("line_no"), i);
            goods->replace(QStringLiteral("tradeno"), QStringLiteral("S1"));
            goods->replace(QStringLiteral("line2_no"), i);
        }
        // Both the line number and the name matter: a printed line lacking either does not count
        // as invoice data when saving.
        for (int i = 1; i <= printedLines; ++i) {
            printed->appendRow({});
            printed->replace(QStringLiteral("line_no"), i);
            printed->replace(QStringLiteral("goodname"), QStringLiteral("螺絲"));
        }
    }

    // Pass false for an edit of a saved invoice, which takes no number from the range.
    SaveOutcome save(bool isNew = true) { return saveSalesInvoice(session, isNew, saver); }
    // No condition is needed because the seed holds a single range.
    QString counter() const { return sqlValue(QStringLiteral("SELECT nowcount3 FROM recpseq")).toString(); }
    int invoices() const { return sqlValue(QStringLiteral("SELECT count(*) FROM outrecp")).toInt(); }

    test::TempSite site;
    test::Boxes boxes;
    store::DataSession session;
    DocumentSave saver{salesInvoiceDocument()};
    store::Cursor* h = nullptr;
    store::Cursor* goods = nullptr;
    store::Cursor* printed = nullptr;
};

TEST_F(SalesSaveTest, NewInvoiceTakesItsNumberSetsTheIssueDateAndLinksItsShipmentLines)
{
    newInvoice();
    const SaveOutcome o = save();
    ASSERT_EQ(o.end, SaveEnd::Saved) << o.message.toStdString();
    EXPECT_EQ(o.number, QStringLiteral("AB00000100"));
    EXPECT_EQ(counter(), QStringLiteral("00000100"));
    // The range's issue date comes from the invoice's own recpdate, 5 April 2026, not from today.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT rpdate3 FROM recpseq")).toString(), QStringLiteral("2026-04-05"));
    EXPECT_EQ(stockHolder(QStringLiteral("S1"), 1), QStringLiteral("AB00000100"));
    EXPECT_EQ(stockHolder(QStringLiteral("S1"), 2), QStringLiteral("AB00000100"));
    EXPECT_EQ(stockHolder(QStringLiteral("S1"), 3), QString());
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT count(*) FROM outritem2 WHERE recpno = 'AB00000100' AND pkno = 1")).toInt(), 1);
}

TEST_F(SalesSaveTest, EachRefusalInItsOrderWritesNothingAndTakesNoNumber)
{
    struct Case {
        const char* what;
        std::function<void(SalesSaveTest&)> arrange;
        QString message;
    };
    const Case cases[] = {
        {"void without print", [](SalesSaveTest& t) { t.h->replace(QStringLiteral("outmark"), 1); },
         QStringLiteral("發票沒有列印，不用勾選作廢")},
        {"printed lines blank or unnumbered",
         [](SalesSaveTest& t) {
             // All nine names are blanked and one named row without a number is added, so both
             // kinds of unusable line occur together and none is left to print.
             for (t.printed->goTop(); !t.printed->eof(); t.printed->skip(1))
                 t.printed->replace(QStringLiteral("goodname"), QString());
             t.printed->appendRow({});
             t.printed->replace(QStringLiteral("goodname"), QStringLiteral("x"));   // line number 0
         },
         QStringLiteral("沒有產生發票資料，不能存檔")},
        {"no invoice layout", [](SalesSaveTest&) { sqlExec(QStringLiteral("UPDATE ga.company SET recpform = 0")); },
         QStringLiteral("公司基本資料內的發票格式沒有選擇，請先選擇")},
        {"line limit", [](SalesSaveTest&) { test::setMark(182, QStringLiteral("08"), QStringLiteral("_xsysmark2")); },
         QStringLiteral("發票行數最多為   8行，請修改!!")},
        {"unknown range", [](SalesSaveTest& t) { t.h->replace(QStringLiteral("tradeno"), QStringLiteral("R9")); },
         QStringLiteral(" 發票資料設定有誤,請重新確認")},
        {"blank head on the own track",
         [](SalesSaveTest&) { sqlExec(QStringLiteral("UPDATE recpseq SET rphead3 = ''")); },
         QStringLiteral(" 發票資料設定有誤,請重新確認")},
        {"range used up", [](SalesSaveTest&) { sqlExec(QStringLiteral("UPDATE recpseq SET nowcount3 = '00000149'")); },
         QStringLiteral("發票號碼已用完,請輸入另一組新的號碼")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = counter();
        // The invoice is built before arrange runs, so its preview still comes from an intact
        // range and only the save meets the broken setting. Nine printed lines are one more than
        // the limit of 8 set by the line limit case.
        newInvoice(9);
        c.arrange(*this);
        // Two of the messages begin with a blank, which is trimmed off for the expectation.
        boxes.expect(c.message.trimmed());
        EXPECT_EQ(save().end, SaveEnd::Stopped);
        EXPECT_EQ(invoices(), 0);
        EXPECT_EQ(stockHolder(QStringLiteral("S1"), 1), QString());
        EXPECT_EQ(h->rowState(), store::RowState::Appended);   // the window keeps what was typed
        // That case sets the counter to 00000149, the last number of the range, so it cannot equal
        // the 00000099 read before.
        if (QString(c.what) != QLatin1String("range used up"))
            EXPECT_EQ(counter(), before);
        // The refused rows are still pending in the cursors; without these reverts the next case
        // would start on top of them.
        h->revert(true);
        goods->revert();
        printed->revert();
        // Undoes whatever a case may have changed in the tables and parameters, so that each case
        // meets only its own obstacle.
        sqlExec(QStringLiteral("UPDATE ga.company SET recpform = 1"));
        sqlExec(QStringLiteral("UPDATE recpseq SET rphead3 = 'AB', nowcount3 = '00000099'"));
        test::setMark(182, QStringLiteral("00"), QStringLiteral("_xsysmark2"));
    }
    // The blank and unnumbered printed lines were removed by the refused save.
    newInvoice(8);
    test::setMark(182, QStringLiteral("08"), QStringLiteral("_xsysmark2"));
    // Eight printed lines under a limit of 8 are saved: the limit itself is still allowed.
    EXPECT_EQ(save().end, SaveEnd::Saved);
}

TEST_F(SalesSaveTest, NumberOnAShipmentOrIssuedAsksToTakeTheNextAndStaysUsed)
{
    // 100 is held by a shipment head and 101 by an issued invoice, so the save asks twice and ends
    // at 102. This shows that both places are searched for a used number.
    sqlExec(QStringLiteral("UPDATE st.outp SET recpno = 'AB00000100'"));
    sqlExec(QStringLiteral("INSERT INTO outrecp (recpno) VALUES ('AB00000101')"));
    newInvoice();
    boxes.expect(QStringLiteral("發票號碼已使用,是否重抓? (AB00000100)"), ui::IDYES);
    boxes.expect(QStringLiteral("發票號碼已使用,是否重抓? (AB00000101)"), ui::IDYES);
    const SaveOutcome o = save();
    ASSERT_EQ(o.end, SaveEnd::Saved);
    EXPECT_EQ(o.number, QStringLiteral("AB00000102"));
    EXPECT_EQ(counter(), QStringLiteral("00000102"));

    newInvoice();
    // Inserted after newInvoice has previewed, as if another workstation had issued 103 in the
    // meantime; the save has to find this by itself.
    sqlExec(QStringLiteral("INSERT INTO outrecp (recpno) VALUES ('AB00000103')"));
    boxes.expect(QStringLiteral("發票號碼已使用,是否重抓? (AB00000103)"), ui::IDNO);
    EXPECT_EQ(save().end, SaveEnd::Stopped);
    EXPECT_EQ(counter(), QStringLiteral("00000103"));   // the refused number stays used
    EXPECT_EQ(h->rowState(), store::RowState::Appended);
}

TEST_F(SalesSaveTest, LinkedStockProductGetsTheNumberInItsInvoiceNumberFile)
{
    const QString file = site.path(QStringLiteral("id_recp.dbf"));
    // The file starts with no records, so whatever is read back later was written by the saves.
    dbf::TableData empty;
    empty.fields = {{QStringLiteral("RECPNO"), 'C', 10}, {QStringLiteral("TRADENO"), 'C', 10}, {QStringLiteral("DATADATE"), 'D', 8},
                    {QStringLiteral("DBUSER"), 'C', 10}, {QStringLiteral("AMOUNT"), 'N', 10, 2}};
    ASSERT_TRUE(dbf::writeTable(file, empty));
    core::globals().setText(QStringLiteral("_xnowuser"), QStringLiteral("王小明"));
    for (const QString mark : {QStringLiteral("0"), QStringLiteral("1")}) {
        test::setMark(213, mark);
        // The first save leaves its number on the lines of S1; clearing it lets the second invoice
        // link the same lines.
        sqlExec(QStringLiteral("UPDATE st.opitem SET recpno = ''"));
        newInvoice();
        ASSERT_EQ(save().end, SaveEnd::Saved);
    }
    dbf::TableData back;
    ASSERT_TRUE(dbf::readTable(file, back));
    ASSERT_EQ(back.records.size(), 1);   // only the save with parameter 213 "1"
    const QVariantList& r = back.records[0].values;
    // The save under parameter 213 "0" took 00000100 without writing a record, so the one record
    // carries the next number.
    EXPECT_EQ(r[0].toString(), QStringLiteral("AB00000101"));
    EXPECT_EQ(r[1].toString(), QStringLiteral("發票管理"));
    // The record is dated with the day of the save, although the invoice is dated 5 April 2026.
    EXPECT_EQ(r[2].toDate(), QDate::currentDate());
    EXPECT_EQ(r[3].toString(), QStringLiteral("王小明"));
}

namespace {

// The padding comes after the conversion because the width counts bytes: three Chinese characters
// take 6 bytes in CP950 and get 4 blanks to fill 10.
QByteArray big5(const char* s, int width) { return text::toCp950(QString::fromUtf8(s)).leftJustified(width, ' '); }

// The linked product's file: `type` 0x03 (dBase) or 0x30 (Visual FoxPro in a database, the
// date a date-time), with a float and a date-time field of its own and one record.
test::HandTable linkedProductFile(unsigned char type, unsigned char tableFlags)
{
    test::HandTable t;
    t.type = type;
    t.tableFlags = tableFlags;
    t.backlink = "..\\DATA\\KVSTOCK.DBC";
    // Both date types are 8 bytes wide, so the record length is the same in both kinds of file.
    const char dateType = type == 0x30 ? 'T' : 'D';
    // RATE and STAMP are fields the save has no value for; they show what it leaves in columns it
    // does not know.
    t.fields = {{"RECPNO", 'C', 10}, {"TRADENO", 'C', 10}, {"DATADATE", dateType, 8}, {"DBUSER", 'C', 10},
                {"RATE", 'F', 8, 3}, {"STAMP", 'T', 8}};
    // A date-time is stored as two little-endian 4-byte integers, the Julian day and the
    // milliseconds of the day; a plain date is eight digits of text.
    const QByteArray date = type == 0x30 ? little(2461000, 4) + little(0, 4) : QByteArray("20260101");
    // The leading blank is the deletion flag of a live record. With it a record is 1 + 10 + 10 + 8
    // + 10 + 8 + 8 = 55 bytes long.
    t.records = {' ' + big5("AB00000050", 10) + big5("S1", 10) + date + big5("lee", 10) + "   1.500" + little(2461000, 4) + little(5, 4)};
    return t;
}

}  // namespace

TEST_F(SalesSaveTest, TheLinkedProductsFileTakesTheRowInPlaceOrIsSaidOnceAndNeverCostsANumber)
{
    const QString file = site.path(QStringLiteral("id_recp.dbf"));
    test::setMark(213, QStringLiteral("1"));
    core::globals().setText(QStringLiteral("_xnowuser"), QStringLiteral("王小明"));
    const QDate today = QDate::currentDate();
    const struct {
        const char* what;
        unsigned char type, flags;
        bool damaged;
        QString warning;       // of the first save; empty: none
        bool warnedAgain;      // the second save warns too
    } cases[] = {
        {"dBase", 0x03, 0x00, false, QString(), false},
        {"Visual FoxPro in a database", 0x30, 0x04, false, QString(), false},
        {"structural index", 0x03, 0x01, false, QStringLiteral("發票號碼檔 id_recp.dbf 有結構索引,本程式無法更新,發票號碼未寫入該檔"), false},
        {"damaged", 0x30, 0x00, true, QStringLiteral("id_recp.dbf 無法寫入"), true},
    };
    // The last number taken, carried across all cases: four cases of two saves run from 100 to 107
    // without a gap, even where the file cannot be written.
    int taken = 99;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test::HandTable t = linkedProductFile(c.type, c.flags);
        QByteArray before = test::handTableBytes(t);
        // Bytes 4 to 7 of the header hold the record count; it now says 5 while the file has one
        // record.
        if (c.damaged)
            before.replace(4, 4, little(5, 4));   // counts records the file does not hold
        test::writeFile(file, before);
        for (int round = 0; round < 2; ++round) {
            // The structural index is reported in the first round only, the damaged file in both;
            // an unreadable count is thus raised again at the next save.
            if (!c.warning.isEmpty() && (round == 0 || c.warnedAgain))
                boxes.expect(c.warning);
            sqlExec(QStringLiteral("UPDATE st.opitem SET recpno = ''"));
            newInvoice();
            const SaveOutcome o = save();
            ASSERT_EQ(o.end, SaveEnd::Saved) << o.message.toStdString();
            EXPECT_EQ(o.number, QStringLiteral("AB%1").arg(++taken, 8, 10, QLatin1Char('0')));   // no number lost
        }
        const QByteArray after = test::readFile(file);
        if (!c.warning.isEmpty()) {
            // A file that cannot take the row must stay as it was, byte for byte.
            EXPECT_EQ(after, before);
            continue;
        }
        // The end of the header and of the one original record, where the new rows have to begin.
        const int end = test::handHeaderLength(t) + test::handRecordLength(t);
        const QByteArray date = c.type == 0x30 ? little(quint32(today.toJulianDay()), 4) + little(0, 4)
                                               : today.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        QByteArray rows;
        // The two rounds of this case took taken - 1 and taken, for example 100 and 101 in the
        // first case. RATE is expected as blanks and STAMP as zero bytes, the empty values of
        // their types.
        for (int n = taken - 1; n <= taken; ++n)
            rows += ' ' + QStringLiteral("AB%1").arg(n, 8, 10, QLatin1Char('0')).toLatin1() + big5("發票管理", 10) + date +
                    big5("王小明", 10) + QByteArray(8, ' ') + QByteArray(8, '\0');
        // The extra byte is the 0x1A end mark, which has to move behind the new rows.
        ASSERT_EQ(after.size(), end + rows.size() + 1);
        EXPECT_EQ(after.left(1), before.left(1));
        // The count goes from 1 to 3. Bytes 1 to 3, the header's date of last update, are left out
        // of the comparison because a write may change them.
        EXPECT_EQ(after.mid(4, 4), little(3, 4));
        EXPECT_EQ(after.mid(8, end - 8), before.mid(8, end - 8));
        EXPECT_EQ(after.mid(end, rows.size()), rows);
        EXPECT_EQ(after.right(1), QByteArray("\x1a"));
    }
}

TEST_F(SalesSaveTest, TypedNumberingTouchesNoRangeAndRefusesAnIssuedNumber)
{
    test::setMark(350, QStringLiteral("1"));
    newInvoice();
    // Overwrites the preview with a number inside the range (100 to 149), so an unmoved counter
    // shows that typed numbers bypass the range even there.
    h->replace(QStringLiteral("recpno"), QStringLiteral("AB00000140"));
    ASSERT_EQ(save().end, SaveEnd::Saved);
    EXPECT_EQ(counter(), QStringLiteral("00000099"));
    EXPECT_TRUE(sqlValue(QStringLiteral("SELECT rpdate3 FROM recpseq")).toString().isEmpty());
    newInvoice();
    h->replace(QStringLiteral("recpno"), QStringLiteral("AB00000140"));
    boxes.expect(QStringLiteral("此[ AB00000140 ]發票的資料，已存在，請查明"));
    EXPECT_EQ(save().end, SaveEnd::Stopped);
}

TEST_F(SalesSaveTest, VoidingAPrintedInvoiceReleasesItsShipmentLinesAndKeepsItsLines)
{
    newInvoice();
    ASSERT_EQ(save().end, SaveEnd::Saved);
    // The saved rows are loaded again before the edit, so that the second save works on the stored
    // invoice.
    session.requery(QStringLiteral("outrecp_v"));
    session.requery(QStringLiteral("outritem_v"));
    session.requery(QStringLiteral("outritem2_v"));
    h->replace(QStringLiteral("outmark"), 1);
    // The print mark has to go with the void mark; voiding an unprinted invoice is refused.
    h->replace(QStringLiteral("pmark"), 1);
    ASSERT_EQ(save(false).end, SaveEnd::Saved);
    EXPECT_EQ(stockHolder(QStringLiteral("S1"), 1), QString());
    EXPECT_EQ(stockHolder(QStringLiteral("S1"), 2), QString());
    // The invoice keeps its two goods lines as a record, while the shipment lines become free for
    // another invoice.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT count(*) FROM outritem")).toInt(), 2);
    EXPECT_EQ(counter(), QStringLiteral("00000100"));   // an edit takes no number
}

TEST_F(SalesSaveTest, PreviewSkipsIssuedNumbersAndStopsAtTheRangeEnd)
{
    struct Case {
        QString current;
        QStringList issued;
        QString preview;
    };
    // An empty current number starts at the range's first, 100. With 147 current and 148 and 149
    // issued the search passes the last number and gives nothing; 98 gives nothing either, as 99
    // lies below the first number.
    const Case cases[] = {
        {QStringLiteral("00000099"), {}, QStringLiteral("AB00000100")},
        {QString(), {}, QStringLiteral("AB00000100")},
        {QStringLiteral("00000100"), {QStringLiteral("AB00000101")}, QStringLiteral("AB00000102")},
        {QStringLiteral("00000149"), {}, QString()},
        {QStringLiteral("00000098"), {}, QString()},
        {QStringLiteral("00000147"), {QStringLiteral("AB00000148"), QStringLiteral("AB00000149")}, QString()},
    };
    for (const Case& c : cases) {
        sqlExec(QStringLiteral("DELETE FROM outrecp"));
        for (const QString& n : c.issued)
            sqlExec(QStringLiteral("INSERT INTO outrecp (recpno) VALUES (?)"), {n});
        // A null string would be bound as SQL NULL, so the case without a current number writes an
        // empty string, as the seed does for an unused track.
        sqlExec(QStringLiteral("UPDATE recpseq SET nowcount3 = ?"), {c.current.isNull() ? QStringLiteral("") : c.current});
        EXPECT_EQ(previewInvoiceNumber(invoiceTrack(QStringLiteral("R1"), 1)), c.preview) << c.current.toStdString();
    }
}

}  // namespace
