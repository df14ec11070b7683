// The shared document engine through the real store: the stamping of lines, the stock
// link inside the transaction (links, releases, refusals), the save and the delete.

#include "invoices/document_save.h"
#include "invoices/document_write.h"
#include "invoices/stock_link.h"

#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "sales_site.h"
#include "support/boxes.h"
#include "support/temp_site.h"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::invoices;
using test::sqlExec;
using test::sqlValue;
using test::stockHolder;

namespace {

// A test types a document into buffered view cursors, saves or deletes it through the engine, and
// then reads the tables by SQL to see what was really stored. The declarations tell the engine
// which views make up a document, which header field counts the keys of a line view, and which
// stock table in st its lines take hold of. The cursors share one session, so the header must be
// appended and numbered before lines are added, and a stored document is requeried before it is
// edited again.
const DocumentDecl kInvoice{
    .header = QStringLiteral("outrecp_v"),
    .numberField = QStringLiteral("recpno"),
    .dateField = QStringLiteral("recpdate"),
    .lines = {{QStringLiteral("outritem_v"), QStringLiteral("imaxnop")}, {QStringLiteral("outritem2_v"), QStringLiteral("imaxnor")}},
    .stock = {.table = QStringLiteral("opitem"), .lineView = QStringLiteral("outritem_v"), .storedLines = QStringLiteral("outritem")},
};

// A return differs from an invoice in two ways: its line view has no key counter in the header,
// and with lineValue a stock line receives the invoice number on the return line, not the number
// of the return itself.
const DocumentDecl kReturn{
    .header = QStringLiteral("obrecp_v"),
    .numberField = QStringLiteral("billno"),
    .dateField = QStringLiteral("datadate"),
    .lines = {{QStringLiteral("obritem_v"), QString()}},
    .stock = {.table = QStringLiteral("obitem"), .lineView = QStringLiteral("obritem_v"), .storedLines = QStringLiteral("obritem"),
              .lineValue = true},
};

// Members are destroyed in reverse order, so the session goes before the boxes and the site whose
// data it has open. The cursor pointers come from the session and are not deleted here.
class DocumentEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        test::seedSales();
        test::addShipment(QStringLiteral("S1"), 3);
        header = session.openView(QStringLiteral("outrecp_v"));
        goods = session.openView(QStringLiteral("outritem_v"));
        printed = session.openView(QStringLiteral("outritem2_v"));
        ASSERT_TRUE(header && goods && printed) << session.lastError().toStdString();
    }

    // The number and date go in before the line views are requeried, so that the helpers below add
    // lines to views refreshed for this document. A failed ASSERT in a helper ends the helper but
    // not the test that called it.
    void newInvoice(const QString& number)
    {
        ASSERT_TRUE(header->append());
        header->replace(QStringLiteral("recpno"), number);
        header->replace(QStringLiteral("recpdate"), QDate(2026, 4, 5));
        header->replace(QStringLiteral("titleno"), QStringLiteral("C1"));
        session.requery(QStringLiteral("outritem_v"));
        session.requery(QStringLiteral("outritem2_v"));
    }

    // A goods line of shipment S1 (`line2` 0: typed), and a printed line.
    void goodsLine(double lineNo, int line2, const QString& tradeno = QStringLiteral("S1"))
    {
        ASSERT_TRUE(goods->appendRow({}));
        goods->replace(QStringLiteral("line_no"), lineNo);
        goods->replace(QStringLiteral("goodno"), QStringLiteral("A01"));
        // With line2 at 0 the shipment number stays empty as well, so the line points at no stock
        // line.
        goods->replace(QStringLiteral("tradeno"), line2 ? tradeno : QString());
        goods->replace(QStringLiteral("line2_no"), line2);
    }
    // Printed lines go to outritem2_v, which is not the stock line view of kInvoice, so they carry
    // no shipment fields and take no part in the linking.
    void printedLine(double lineNo)
    {
        ASSERT_TRUE(printed->appendRow({}));
        printed->replace(QStringLiteral("line_no"), lineNo);
        printed->replace(QStringLiteral("goodname"), QStringLiteral("螺絲"));
    }

    // A fresh DocumentSave is made for each call, so two saves in one test share just the session
    // and the database. The voided hook asks for the stock lines to be released while the document
    // is kept.
    SaveOutcome save(bool isNew, bool voided = false)
    {
        DocumentSave s(kInvoice);
        SaveHooks hooks;
        hooks.voided = voided;
        return s.run(session, isNew, hooks);
    }

    test::TempSite site;
    test::Boxes boxes;
    store::DataSession session;
    store::Cursor* header = nullptr;
    store::Cursor* goods = nullptr;
    store::Cursor* printed = nullptr;
};

TEST_F(DocumentEngineTest, SaveStampsLinesGivesKeysAndLinksTheStockLines)
{
    newInvoice(QStringLiteral("AB00000100"));
    goodsLine(1, 1);
    goodsLine(0, 2);   // never numbered: dropped, its stock line stays free
    goodsLine(2, 3);
    printedLine(1);
    const SaveOutcome o = save(true);
    ASSERT_EQ(o.end, SaveEnd::Saved) << o.message.toStdString();
    EXPECT_EQ(stockHolder(QStringLiteral("S1"), 1), QStringLiteral("AB00000100"));
    EXPECT_EQ(stockHolder(QStringLiteral("S1"), 2), QString());
    EXPECT_EQ(stockHolder(QStringLiteral("S1"), 3), QStringLiteral("AB00000100"));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT group_concat(pkno) FROM (SELECT pkno FROM outritem WHERE recpno = 'AB00000100' "
                                      "AND recpdate = '2026-04-05' ORDER BY line_no)"))
                  .toString(),
              QStringLiteral("1,2"));
    // The two counters run apart, one for each line view: two goods lines were kept and one
    // printed line.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT imaxnop || '/' || imaxnor FROM outrecp")).toString(), QStringLiteral("2/1"));
}

TEST_F(DocumentEngineTest, CopiedLineHoldingTheKeyOfItsOriginalGetsANewOne)
{
    newInvoice(QStringLiteral("AB00000100"));
    printedLine(1);
    ASSERT_EQ(save(true).end, SaveEnd::Saved);
    // The views are read again so that the row to be copied is the stored one, with the key 1 it
    // was given by the first save.
    session.requery(QStringLiteral("outrecp_v"));
    session.requery(QStringLiteral("outritem2_v"));
    // A copy of the line, every field with it (the item grid's copy).
    ASSERT_TRUE(printed->goTop());
    // The values are gathered in field order because appendRow takes them by position. The key
    // goes along, so until the save two rows of the same invoice hold key 1.
    QVariantList copy;
    for (size_t i = 0; i < printed->fields().size(); ++i)
        copy << printed->value(static_cast<int>(i));
    ASSERT_TRUE(printed->appendRow(copy));
    printed->replace(QStringLiteral("line_no"), 2);
    ASSERT_EQ(save(false).end, SaveEnd::Saved);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT group_concat(pkno) FROM (SELECT pkno FROM outritem2 ORDER BY line_no)")).toString(),
              QStringLiteral("1,2"));
    // The counter moved from 1 to 2 for the copy, while the original line kept its key.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT imaxnor FROM outrecp")).toInt(), 2);
}

TEST_F(DocumentEngineTest, EditReleasesRemovedLinesAndLinksAddedOnes)
{
    newInvoice(QStringLiteral("AB00000100"));
    goodsLine(1, 1);
    goodsLine(2, 2);
    printedLine(1);
    ASSERT_EQ(save(true).end, SaveEnd::Saved);
    session.requery(QStringLiteral("outrecp_v"));
    session.requery(QStringLiteral("outritem_v"));
    ASSERT_TRUE(goods->goTop());
    ASSERT_TRUE(goods->remove());   // line 1 (stock line 1) goes
    goodsLine(3, 3);
    const SaveOutcome o = save(false);
    ASSERT_EQ(o.end, SaveEnd::Saved) << o.message.toStdString() << boxes.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stockHolder(QStringLiteral("S1"), 1), QString());
    EXPECT_EQ(stockHolder(QStringLiteral("S1"), 2), QStringLiteral("AB00000100"));
    EXPECT_EQ(stockHolder(QStringLiteral("S1"), 3), QStringLiteral("AB00000100"));
    // The kept line keeps its key; the added one gets the next.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT group_concat(pkno) FROM (SELECT pkno FROM outritem ORDER BY line_no)")).toString(),
              QStringLiteral("2,3"));
}

TEST_F(DocumentEngineTest, StockLineOfAnotherInvoiceRefusesTheSaveAndWritesNothing)
{
    // The second stock line is given to another invoice before the save, while the first stays
    // free, so the document has one line that could be linked and one that could not.
    sqlExec(QStringLiteral("UPDATE st.opitem SET recpno = 'AB00000120' WHERE line_no = 2"));
    newInvoice(QStringLiteral("AB00000100"));
    goodsLine(1, 1);
    goodsLine(2, 2);
    printedLine(1);
    // The message is announced before the save because the box comes up during it. It names the
    // shipment, the stock line and the present holder, in that order.
    boxes.expect(QStringLiteral("此單據[ S1 ]項次[ 2 ]已由[ AB00000120 ]使用，請重新轉入"));
    const SaveOutcome o = save(true);
    EXPECT_EQ(o.end, SaveEnd::Refused);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT count(*) FROM outrecp")).toInt(), 0);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT count(*) FROM outritem")).toInt(), 0);
    // This stock line was free and could have been taken, but the refusal of its neighbour leaves
    // it unlinked too: the links of a document are made together or not at all.
    EXPECT_EQ(stockHolder(QStringLiteral("S1"), 1), QString());
    EXPECT_EQ(stockHolder(QStringLiteral("S1"), 2), QStringLiteral("AB00000120"));
    // The window keeps what was typed: the header row and both lines are still buffered.
    EXPECT_EQ(header->rowState(), store::RowState::Appended);
    // A refused save leaves the typed lines in their buffer, so they can be corrected and saved
    // again. A failed write, tested further down, empties it.
    EXPECT_EQ(goods->rowCount(), 2);
}

TEST_F(DocumentEngineTest, VoidAndDeleteReleaseOnlyTheLinesHoldingTheirOwnNumber)
{
    newInvoice(QStringLiteral("AB00000100"));
    goodsLine(1, 1);
    goodsLine(2, 2);
    goodsLine(3, 3);
    printedLine(1);
    ASSERT_EQ(save(true).end, SaveEnd::Saved);
    // Another document took stock line 3 afterwards (a forced write elsewhere).
    sqlExec(QStringLiteral("UPDATE st.opitem SET recpno = 'AB00000130' WHERE line_no = 3"));
    // The buffers are filled from the stored document again, so the second save works as an edit
    // of it and not as a new entry.
    session.requery(QStringLiteral("outrecp_v"));
    session.requery(QStringLiteral("outritem_v"));
    ASSERT_EQ(save(false, /*voided=*/true).end, SaveEnd::Saved);
    EXPECT_EQ(stockHolder(QStringLiteral("S1"), 1), QString());
    EXPECT_EQ(stockHolder(QStringLiteral("S1"), 2), QString());
    // The invoice's third line still points at this stock line, but the holder is now another
    // number, so the void must not clear it.
    EXPECT_EQ(stockHolder(QStringLiteral("S1"), 3), QStringLiteral("AB00000130"));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT count(*) FROM outritem")).toInt(), 3);   // the void invoice keeps its lines

    sqlExec(QStringLiteral("UPDATE st.opitem SET recpno = 'AB00000100' WHERE line_no = 1"));
    session.requery(QStringLiteral("outrecp_v"));
    session.requery(QStringLiteral("outritem_v"));
    // The delete goes straight to writeDocument with the number, without DocumentSave and its
    // hooks, and reports through ok and message.
    const WriteResult d = writeDocument(session, kInvoice, QStringLiteral("AB00000100"), DocumentWrite::Delete);
    ASSERT_TRUE(d.ok) << d.message.toStdString();
    EXPECT_EQ(stockHolder(QStringLiteral("S1"), 1), QString());
    // The release compares the holder with the document's own number here as well, so the other
    // document keeps its stock line even though this one is removed entirely.
    EXPECT_EQ(stockHolder(QStringLiteral("S1"), 3), QStringLiteral("AB00000130"));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT count(*) FROM outrecp")).toInt(), 0);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT count(*) FROM outritem")).toInt()
                  + sqlValue(QStringLiteral("SELECT count(*) FROM outritem2")).toInt(),
              0);
}

TEST_F(DocumentEngineTest, FailedWriteRollsBackTheStockLinksAndRevertsTheDocument)
{
    // Another workstation stored the same number meanwhile: the header's write fails on the key.
    sqlExec(QStringLiteral("INSERT INTO outrecp (recpno) VALUES ('AB00000100')"));
    newInvoice(QStringLiteral("AB00000100"));
    goodsLine(1, 1);
    printedLine(1);
    // The box is expected with the text of kSaveFailed from its second character on.
    boxes.expect(kSaveFailed.mid(1));
    EXPECT_EQ(save(true).end, SaveEnd::Failed);
    // The goods line asked for this free stock line, so an empty holder shows that no link
    // outlives the failed header write.
    EXPECT_EQ(stockHolder(QStringLiteral("S1"), 1), QString());
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT count(*) FROM outritem")).toInt(), 0);
    // Unlike a refusal, a failed write reverts the document: the typed goods line is gone from the
    // buffer as well as absent from the table.
    EXPECT_EQ(goods->rowCount(), 0);
}

TEST_F(DocumentEngineTest, ReturnLinesGiveTheirStockLinesTheirOwnInvoiceNumbers)
{
    // Stock for returns lies in its own table, so the shipment seeded by the fixture is of no use
    // here. Both lines of B1 start without a holder.
    sqlExec(QStringLiteral("INSERT INTO st.obitem (tradeno, line_no, goodno) VALUES ('B1', 1, 'A01'), ('B1', 2, 'A01')"));
    store::Cursor* h = session.openView(QStringLiteral("obrecp_v"));
    store::Cursor* lines = session.openView(QStringLiteral("obritem_v"));
    ASSERT_TRUE(h && lines);
    ASSERT_TRUE(h->append());
    h->replace(QStringLiteral("billno"), QStringLiteral("N1"));
    session.requery(QStringLiteral("obritem_v"));
    // The first return line names an invoice and the second names none, though both point at an
    // existing stock line of B1.
    for (const auto& [line2, invoice] : std::vector<std::pair<int, QString>>{{1, QStringLiteral("AB00000101")}, {2, QString()}}) {
        ASSERT_TRUE(lines->appendRow({}));
        lines->replace(QStringLiteral("line_no"), line2);
        lines->replace(QStringLiteral("tradeno"), QStringLiteral("B1"));
        lines->replace(QStringLiteral("line2_no"), line2);
        lines->replace(QStringLiteral("recpno"), invoice);
    }
    DocumentSave s(kReturn);
    ASSERT_EQ(s.run(session, true, {}).end, SaveEnd::Saved);
    auto holder = [](int line) {
        return sqlValue(QStringLiteral("SELECT recpno FROM st.obitem WHERE line_no = ?"), {line}).toString();
    };
    // The holder is the invoice from the return line. With the rule used for invoices it would
    // have been N1.
    EXPECT_EQ(holder(1), QStringLiteral("AB00000101"));
    EXPECT_EQ(holder(2), QString());   // a line naming no invoice leaves its stock line free
    session.requery(QStringLiteral("obrecp_v"));
    session.requery(QStringLiteral("obritem_v"));
    // The document is deleted by its number N1, yet the stock line holds AB00000101. The release
    // therefore has to go by the invoice number on each return line, or the stock line would stay
    // taken.
    ASSERT_TRUE(writeDocument(session, kReturn, QStringLiteral("N1"), DocumentWrite::Delete).ok);
    EXPECT_EQ(holder(1), QString());
}

}  // namespace
