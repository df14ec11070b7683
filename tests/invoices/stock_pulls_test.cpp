// The pulls of stock lines: the fixed-width criteria answer, free lines only, the party and
// the ranges, and the copy type × note mark matrices of the returns and of the receipts.

#include "../core/set_mark.h"
#include "../core/windows/usermark_site.h"
#include "core/init.h"
#include "core/param_catalogue.h"
#include "invoices/stock_pulls.h"

#include <gtest/gtest.h>

using namespace tav;
using invoices::PullSource;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Runs one statement with its values bound to the question marks and reports the store's own error
// if it fails.
void exec(const QString& sql, const QVariantList& params = {})
{
    ASSERT_TRUE(store::connection().exec(sql, params)) << store::connection().lastError().toStdString();
}

// A note of `source` with one line of goods G1 (quantity 3, price 33.335).
void note(PullSource source, const char* tradeno, const char* party, int mark, const char* date,
          const char* noteRecpno = "", const char* lineRecpno = "", const char* goodno = "G1")
{
    // Each source has its own note table and line table; whatever is not one of the two kinds of
    // return falls to the receipts' inp and ipitem.
    const char* notes = source == PullSource::SalesReturns ? "outback" : source == PullSource::PurchaseReturns ? "inpback" : "inp";
    const char* lines = source == PullSource::SalesReturns ? "obitem" : source == PullSource::PurchaseReturns ? "ibitem" : "ipitem";
    // Sales returns name a customer in ctmno, while the two purchase sources name a supplier in
    // supno.
    const char* partyField = source == PullSource::SalesReturns ? "ctmno" : "supno";
    // Table and column names cannot be bound as parameters, so they are put into the text from the
    // fixed names above, and the values are bound.
    exec(S("INSERT INTO st.%1 (tradeno, %2, taxmark, tradedate, recpno) VALUES (?, ?, ?, ?, ?)")
             .arg(QLatin1String(notes), QLatin1String(partyField)),
         {S(tradeno), S(party), mark, S(date), S(noteRecpno)});
    exec(S("INSERT INTO st.%1 (tradeno, line_no, goodno, tradeqty, saleprice, recpno) VALUES (?, 1, ?, 3, 33.335, ?)")
             .arg(QLatin1String(lines)),
         {S(tradeno), S(goodno), S(lineRecpno)});
}

// The open criteria: the upper bounds are as wide as the note and goods positions of the answer,
// 10 and 20. Because the first date is set, undated notes are left out.
invoices::PullCriteria everything()
{
    return {S(""), S("ZZZZZZZZZZ"), S(""), S("ZZZZZZZZZZZZZZZZZZZZ"), QDate(2000, 1, 1), QDate(2099, 12, 31)};
}

// Runs one pull with the usual values filled in. On failure it records the store's error and
// returns an empty list, so the caller's comparisons still run and fail in their own terms.
std::vector<invoices::PulledLine> pull(PullSource source, int recptype, int taxmark = 1,
                                       const invoices::PullCriteria& c = everything(), const char* party = "P1")
{
    invoices::PullRequest r{source, c, S(party), recptype, taxmark, {0, 2, 0}};
    QString error;
    auto lines = invoices::pullLines(r, &error);
    EXPECT_TRUE(lines.has_value()) << error.toStdString();
    return lines.value_or(std::vector<invoices::PulledLine>{});
}

// G1 is the only goods row added here. Lines with G2 or G3 therefore test what a pull gives for
// goods without a master row.
class StockPulls : public ::testing::Test {
protected:
    test::AdminSite site;
    void SetUp() override
    {
        core::setMark(core::param::mark31_datefmt, S("2"));
        core::Init(2);
        exec(S("INSERT INTO st.goods (goodno, goodname, unit) VALUES ('G1', '螺絲', '個')"));
    }
};

}  // namespace

// The answer holds two notes of 10, two goods of 20 and two dates of 10 positions, 80 in all.
// Reading depends on these places, so a value of the wrong width would shift those after it.
TEST_F(StockPulls, AnswerIsEightyFixedPositionsAndReadsBack)
{
    // The criteria mix the edge cases: leading blanks before N1, an empty last goods code and an
    // invalid last date.
    const invoices::PullCriteria c{S("  N1"), S("N9"), S("G1"), S(""), QDate(2007, 1, 31), QDate()};
    const QString a = invoices::pullAnswer(c);
    ASSERT_EQ(a.size(), 80);
    // The leading blanks of N1 are dropped and each note is filled up to 10 positions on the
    // right.
    EXPECT_EQ(a.left(20), S("N1        N9        "));
    // G1 with 18 blanks and the empty code as 20 blanks together make G1 filled up to 40.
    EXPECT_EQ(a.mid(20, 40), S("G1").leftJustified(40));
    EXPECT_EQ(a.mid(60), S("2007/01/31          "));
    const auto back = invoices::readPullAnswer(a);
    ASSERT_TRUE(back.has_value());
    // Reading cuts by position and keeps the filling blanks, so the note comes back 10 wide and
    // not as N1.
    EXPECT_EQ(back->firstNote, S("N1        "));
    EXPECT_EQ(back->firstDate, QDate(2007, 1, 31));
    EXPECT_FALSE(back->lastDate.isValid());
    // A text that is not an answer gives no criteria at all, which a caller can tell apart from
    // blank ones.
    EXPECT_FALSE(invoices::readPullAnswer(S("NOSHOW")).has_value());
}

// Copy type × note mark: which lines stay, with which tax type and tax (amount 3 × 33.34 = 100,
// 5% tax 5).
TEST_F(StockPulls, ReturnCopyTypeAgainstNoteMark)
{
    // Both kinds of return follow the same matrix. They lie in different tables, so the same note
    // numbers can be used twice.
    for (PullSource source : {PullSource::SalesReturns, PullSource::PurchaseReturns}) {
        note(source, "N1", "P1", 1, "2007-01-10");
        note(source, "N2", "P1", 2, "2007-01-11");
        note(source, "N3", "P1", 3, "2007-01-12");
        note(source, "N4", "P1", 0, "2007-01-13");   // no copy mark: no tax type to give
        // Types 1 and 3 take mark 1 and type 2 takes mark 2, as tax type 1 with tax. Mark 3 comes
        // in with every type here, as tax type 2 without tax. Note N4 appears in none.
        struct Case {
            int recptype;
            QStringList notes;
            QList<int> taxmarks;
            QList<double> taxes;
        } cases[] = {
            {1, {S("N1"), S("N3")}, {1, 2}, {5, 0}},
            {2, {S("N2"), S("N3")}, {1, 2}, {5, 0}},
            {3, {S("N1"), S("N3")}, {1, 2}, {5, 0}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.recptype);
            const auto lines = pull(source, c.recptype);
            QStringList notes;
            QList<int> marks;
            QList<double> taxes;
            for (const auto& l : lines) {
                notes << l.tradeno;
                marks << l.taxmark;
                taxes << l.tax;
                EXPECT_EQ(l.amount, 100);
                EXPECT_EQ(l.goodname, S("螺絲"));
                EXPECT_EQ(l.unit, S("個"));
                EXPECT_EQ(l.line2_no, 1);
            }
            // The three lists are compared in order, so tax types and taxes are checked against
            // the note at the same place.
            EXPECT_EQ(notes, c.notes);
            EXPECT_EQ(marks, c.taxmarks);
            EXPECT_EQ(taxes, c.taxes);
        }
    }
}

// For receipts the requested tax type also selects: 1 takes mark 1 or 2 by the invoice kind, 2
// takes mark 3, and 3 takes nothing. The returns above gave mark 3 while asking with tax type 1.
TEST_F(StockPulls, ReceiptInvoiceKindAgainstTaxType)
{
    note(PullSource::Receipts, "R1", "P1", 1, "2007-01-10");
    note(PullSource::Receipts, "R2", "P1", 2, "2007-01-11");
    note(PullSource::Receipts, "R3", "P1", 3, "2007-01-12");
    struct Case {
        int recptype, taxmark;
        QStringList receipts;
    } cases[] = {
        {1, 1, {S("R1")}}, {1, 2, {S("R3")}}, {1, 3, {}},
        {2, 1, {S("R2")}}, {2, 2, {S("R3")}}, {2, 3, {}},
        {3, 1, {S("R1")}}, {3, 2, {S("R3")}}, {3, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.recptype) + "/" + std::to_string(c.taxmark));
        QStringList got;
        for (const auto& l : pull(PullSource::Receipts, c.recptype, c.taxmark)) {
            got << l.tradeno;
            // Receipt lines come in without tax even for R1, whose mark gives a tax on a return;
            // the amount is worked out as for returns.
            EXPECT_EQ(l.tax, 0);
            EXPECT_EQ(l.amount, 100);
        }
        EXPECT_EQ(got, c.receipts);
    }
}

// Each note but N1 misses one condition for party P1: an invoice on the note, an invoice on the
// line, another party, or no party.
TEST_F(StockPulls, OnlyFreeLinesOfTheParty)
{
    note(PullSource::SalesReturns, "N1", "P1", 1, "2007-01-10");
    note(PullSource::SalesReturns, "N2", "P1", 1, "2007-01-10", "AB12345678");        // the note has its invoice
    note(PullSource::SalesReturns, "N3", "P1", 1, "2007-01-10", "", "AB12345679");    // the line is taken
    note(PullSource::SalesReturns, "N4", "P2", 1, "2007-01-10");
    note(PullSource::SalesReturns, "N5", "", 1, "2007-01-10");
    auto names = [](const std::vector<invoices::PulledLine>& lines) {
        QStringList out;
        for (const auto& l : lines)
            out << l.tradeno;
        return out;
    };
    EXPECT_EQ(names(pull(PullSource::SalesReturns, 1)), QStringList{S("N1")});
    // A blank party is matched like a value: it finds the note without a party and does not open
    // the pull to all parties.
    EXPECT_EQ(names(pull(PullSource::SalesReturns, 1, 1, everything(), "")), QStringList{S("N5")});
}

// Three notes with different dates and goods, the last undated, are tried against one set of
// bounds after another.
TEST_F(StockPulls, RangesAreInclusiveAndEmptyBoundsAreBlank)
{
    note(PullSource::PurchaseReturns, "N1", "P1", 1, "2007-01-10", "", "", "G1");
    note(PullSource::PurchaseReturns, "N2", "P1", 1, "2007-01-20", "", "", "G2");   // G2 not in goods
    note(PullSource::PurchaseReturns, "N3", "P1", 1, "", "", "", "G3");
    // The goods name stands after the colon, so "N2:" says that the line was kept and its name is
    // blank.
    auto names = [](const std::vector<invoices::PulledLine>& lines) {
        QStringList out;
        for (const auto& l : lines)
            out << l.tradeno + QLatin1Char(':') + l.goodname;
        return out;
    };
    // Bounds are compared as they stand. Two empty dates match only the undated N3, and an empty
    // first date with a real last one lets N3 in beside the dated notes. A blank last note lies
    // below N1 and finds nothing, as does a reversed range.
    struct Case {
        const char* what;
        invoices::PullCriteria c;
        QStringList want;
    } cases[] = {
        {"dates inclusive", {S(""), S("Z"), S(""), S("Z"), QDate(2007, 1, 10), QDate(2007, 1, 20)}, {S("N1:螺絲"), S("N2:")}},
        {"one day", {S(""), S("Z"), S(""), S("Z"), QDate(2007, 1, 20), QDate(2007, 1, 20)}, {S("N2:")}},
        {"notes inclusive", {S("N2"), S("N3"), S(""), S("Z"), QDate(), QDate(2099, 1, 1)}, {S("N2:"), S("N3:")}},
        {"goods", {S(""), S("Z"), S("G2"), S("G2"), QDate(), QDate(2099, 1, 1)}, {S("N2:")}},
        {"empty dates: only undated notes", {S(""), S("Z"), S(""), S("Z"), QDate(), QDate()}, {S("N3:")}},
        {"blank end note", {S(""), S(""), S(""), S("Z"), QDate(), QDate(2099, 1, 1)}, {}},
        {"reversed", {S("N3"), S("N1"), S(""), S("Z"), QDate(), QDate(2099, 1, 1)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(names(pull(PullSource::PurchaseReturns, 1, 1, c.c)), c.want);
    }
}
