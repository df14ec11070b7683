// The register period lists, one family: each member's lines on paper under its caption;
// the declaration month and the reference number compared over the shorter length (the
// input list's box holding ten positions compares whole); "全部" for a blank company; an
// end below its beginning gives "S無資料"; the code ranges left at their start values take
// the lines without a code too, a range narrowed by the user does not.

#include "lists_site.h"

#include "core/init.h"
#include "framework/bars/prtseter.h"
#include "framework/controls/bgetkey.h"
#include "framework/controls/stextbox.h"
#include "framework/panels/pchoice_w.h"
#include "framework/panels/pchoice_x.h"
#include "registers/windows/register_list.h"
#include "support/boxes.h"
#include "support/pdf_text.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tav;
using registers::windows::RegisterList;

namespace {

// Runs one window class as several list members, picked by name through open(), over a small set
// of output and input lines. A test sets the company and month or the ranges of dates, partners
// and clerks, and numbers() then prints and returns the invoice numbers in list order. The lines
// are chosen so that a wrong format, month, reference or range shows as an extra or missing
// number. The ranges take their start values from the stored data, so rows have to be in place
// before a window is opened.
class RegisterListTest : public test::ListsSite {
protected:
    void SetUp() override
    {
        ListsSite::SetUp();
        exec(QStringLiteral("INSERT INTO ga.company (titleno, titlename) VALUES ('C1', '大安電子'), ('C2', '信義精密')"));
        exec(QStringLiteral("INSERT INTO st.ctm (ctmno, ctmname) VALUES ('K1', '台北客戶'), ('K2', '新竹客戶')"));
        exec(QStringLiteral("INSERT INTO st.sup (supno, supname) VALUES ('S1', '大同五金'), ('S2', '大華五金')"));
        exec(QStringLiteral("INSERT INTO waker (wakerno, wakename) VALUES ('W1', '王經辦'), ('W2', '林經辦')"));
        outputEntry("T1", "C1", "11502");
        // The month of T2 has four digits, a year before 100 without a leading zero, which the
        // month test relies on.
        outputEntry("T2", "C2", "9012");
        line("trecitem", "T1", 1, "AB00000001", "31", "K1", "W1", "AB123", "2026-02-01", "2026-03-01");
        line("trecitem", "T1", 2, "AB00000002", "33", "K2", "W2", "AB9", "2026-02-03", "");
        // No customer and no clerk: this line tells a range at its start values from a narrowed
        // one.
        line("trecitem", "T1", 3, "AB00000003", "34", "", "", "XY1", "2026-02-05", "");
        line("trecitem", "T2", 1, "AB00000004", "38", "K1", "W1", "AB1", "2026-02-07", "2026-03-02");
        exec(QStringLiteral("INSERT INTO elsrecp (billno, titleno, monthno) VALUES ('E1', 'C1', '11502'), ('E2', 'C2', '9012')"));
        // References 123 and 1234 share a beginning, so comparing over the shorter length would
        // give a different result from comparing whole.
        line("elsritem", "E1", 1, "CD00000001", "21", "S1", "W1", "123", "2026-02-02", "");
        line("elsritem", "E1", 2, "CD00000002", "23", "S2", "", "1234", "2026-02-04", "");
        line("elsritem", "E2", 1, "CD00000003", "22", "S1", "W2", "123", "2026-02-06", "");
    }
    // A register line with its partner (customer or supplier), clerk, reference and dates.
    static void line(const char* table, const char* billno, int n, const char* recpno, const char* fmt, const char* partner,
                     const char* clerk, const char* tradeno, const char* date, const char* rapdate)
    {
        // Output and input tables differ in the partner column, and only the output table gets an
        // application date. For an input line the rapdate argument is dropped.
        const bool output = QLatin1String(table) == QLatin1String("trecitem");
        const QString recp = QString::fromLatin1(recpno);
        // The column, its placeholder and its bound value must be added together, so the same flag
        // decides all three. The invoice number is stored whole and in parts: AB00000001 also as
        // AB and 00000001.
        exec(QStringLiteral("INSERT INTO %1 (billno, line_no, recpno, recphead, recpno3, recpfmt, %2, wakerno, tradeno, recpdate, "
                            "amount, tax, taxno%3) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 100, 5, '1'%4)")
                 .arg(QString::fromLatin1(table), output ? QStringLiteral("ctmno") : QStringLiteral("supno"),
                      output ? QStringLiteral(", rapdate") : QString(), output ? QStringLiteral(", ?") : QString()),
             QVariantList{QString::fromLatin1(billno), n, recp, recp.left(2), recp.mid(2), QString::fromLatin1(fmt),
                          QString::fromLatin1(partner), QString::fromLatin1(clerk), QString::fromLatin1(tradeno),
                          QString::fromLatin1(date)} +
                 (output ? QVariantList{QString::fromLatin1(rapdate)} : QVariantList{}));
    }
    static std::unique_ptr<RegisterList> open(const char* name)
    {
        // The member is dereferenced without a check, so the name must be one the family knows.
        // The window lives on the heap because a widget can be neither copied nor moved.
        auto w = std::make_unique<RegisterList>(*registers::registerListMember(QString::fromLatin1(name)));
        w->show();
        return w;
    }
    // The invoice numbers a print hands to the report, in order.
    static QStringList numbers(RegisterList& w, const QStringList& boxes = {})
    {
        QStringList out;
        // The boxes are the messages the print is expected to raise; with none given, the print
        // should pass without one.
        for (const QVariantMap& row : test::handedReport(w.printBar()->prtbtn, boxes).rows)
            out << row.value(QStringLiteral("recpno")).toString();
        return out;
    }
    static void setDates(RegisterList& w, const QDate& from, const QDate& to)
    {
        // The date goes in as text in the style dateText() gives, just as the box shows it.
        w.dates()->xbeginno->setText(core::dateText(from));
        w.dates()->xendno->setText(core::dateText(to));
    }
};

TEST_F(RegisterListTest, EachMemberPrintsItsLinesUnderItsCaption)
{
    struct Case {
        const char* window;
        const char* company;   // month lists: the company and month chosen
        const char* month;
        QStringList numbers;
    };
    // The month lists choose by format as well: of the C1 lines, pobrecp takes 33 and 34 but not
    // 31, pinprecp takes 21 and pipbrecp 23. The period lists have no company set and so list
    // both.
    const Case cases[] = {
        {"pobrecp", "C1", "11502", {"AB00000002", "AB00000003"}},
        {"pinprecp", "C1", "11502", {"CD00000001"}},
        {"pipbrecp", "C1", "11502", {"CD00000002"}},
        {"pcbtecp", "", "", {"AB00000001", "AB00000004"}},   // by the application date: lines without one are left out
        {"pctecp", "", "", {"AB00000001", "AB00000002", "AB00000003", "AB00000004"}},
        {"psirecp", "", "", {"CD00000001", "CD00000002", "CD00000003"}},
    };
    for (const Case& c : cases) {
        test::Boxes boxes;
        auto w = open(c.window);
        EXPECT_EQ(w->windowTitle(), w->member().caption);
        // Month lists have company and month boxes to fill, the others a date range. The whole of
        // 2026 covers the invoice dates and the application dates alike.
        if (w->member().shape == registers::ListShape::Month) {
            w->criteria()->setValue(QStringLiteral("titleno"), QString::fromLatin1(c.company));
            w->criteria()->setValue(QStringLiteral("monthno"), QString::fromLatin1(c.month));
        } else {
            setDates(*w, QDate(2026, 1, 1), QDate(2026, 12, 31));
        }
        // The first print checks the rows handed over, the second the text on paper, both from the
        // same settings.
        EXPECT_EQ(numbers(*w), c.numbers) << c.window;
        const QString out = pdf("list.pdf");
        w->printBar()->prtbtn->click();
        const QString t = printed(out);
        EXPECT_TRUE(t.contains(w->member().caption)) << c.window;
        EXPECT_TRUE(t.contains(c.numbers.first())) << c.window;
    }
}

TEST_F(RegisterListTest, TheMonthIsComparedAsTyped)
{
    test::Boxes boxes;
    auto w = open("pobrecp");
    w->criteria()->setValue(QStringLiteral("titleno"), QStringLiteral("C2"));
    w->criteria()->setValue(QStringLiteral("monthno"), QStringLiteral("9012"));
    EXPECT_EQ(numbers(*w), QStringList{"AB00000004"});
    // The same month with a leading zero is not found: over four characters "0901" differs from
    // "9012". Nothing turns the text into a month before comparing.
    w->criteria()->setValue(QStringLiteral("monthno"), QStringLiteral("09012"));
    EXPECT_TRUE(numbers(*w).isEmpty());   // a month list prints even with nothing selected
    w->criteria()->setValue(QStringLiteral("titleno"), QStringLiteral("ZZ"));
    const test::HandedReport r = test::handedReport(w->printBar()->prtbtn);
    // One run with an unknown company: the report is still made, and its company name stays blank.
    EXPECT_EQ(r.runs, 1);
    EXPECT_EQ(r.variables.value(QStringLiteral("ctitlename")).toString(), QString());
}

TEST_F(RegisterListTest, TheReferenceNumberOverTheShorterLengthOrTheWholeBox)
{
    test::Boxes boxes;
    auto out = open("pcstecp");
    // A blank reference is answered with a request to enter one and hands over no rows.
    EXPECT_EQ(numbers(*out, {QStringLiteral("請輸入參考單號")}), QStringList());
    out->criteria()->setValue(QStringLiteral("tradeno"), QStringLiteral("AB"));
    EXPECT_EQ(numbers(*out), (QStringList{"AB00000001", "AB00000002", "AB00000004"}));
    // Over three characters AB123 and AB1 both match, while AB9, found by "AB" before, drops out.
    out->criteria()->setValue(QStringLiteral("tradeno"), QStringLiteral("AB1"));
    EXPECT_EQ(numbers(*out), (QStringList{"AB00000001", "AB00000004"}));

    auto in = open("pstirecp");
    in->criteria()->setValue(QStringLiteral("tradeno"), QStringLiteral("123"));
    EXPECT_EQ(numbers(*in), (QStringList{"CD00000001", "CD00000003"}));   // not "1234"
    // The typing test needs the line edit itself, and the check guards against an entry of another
    // type.
    auto* box = qobject_cast<QLineEdit*>(in->criteria()->entryWidget(QStringLiteral("tradeno")));
    ASSERT_NE(box, nullptr);
    box->clear();
    // Keys go in one at a time, so each refused letter is dropped alone and the rest stays: "1-2 "
    // with its blank.
    QTest::keyClicks(box, QStringLiteral("A1-2 x"));   // digits, blanks and signs only
    EXPECT_EQ(box->text(), QStringLiteral("1-2 "));
    // No input reference is 9, so this list reports that it has no data instead of printing an
    // empty page.
    in->criteria()->setValue(QStringLiteral("tradeno"), QStringLiteral("9"));
    EXPECT_EQ(numbers(*in, {QStringLiteral("無資料")}), QStringList());
}

TEST_F(RegisterListTest, ABlankCompanyListsEveryCompanyAsAll)
{
    test::Boxes boxes;
    auto w = open("psirecp");
    // The company box is untouched, and the ranges at their start values cover the three input
    // lines of both companies.
    test::HandedReport r = test::handedReport(w->printBar()->prtbtn);
    EXPECT_EQ(r.variables.value(QStringLiteral("lcTitlename")).toString(), QStringLiteral("全部"));
    EXPECT_EQ(r.rows.size(), 3);
    w->criteria()->setValue(QStringLiteral("titleno"), QStringLiteral("C2"));
    r = test::handedReport(w->printBar()->prtbtn);
    EXPECT_EQ(r.variables.value(QStringLiteral("lcTitlename")).toString(), QStringLiteral("信義精密"));
    // Only CD00000003 belongs to C2. The check comes before the reads of row 0, which an empty
    // list would not have.
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows.at(0).value(QStringLiteral("titleno")).toString(), QStringLiteral("C2"));
    EXPECT_EQ(r.rows.at(0).value(QStringLiteral("supname")).toString(), QStringLiteral("大同五金"));
}

TEST_F(RegisterListTest, AnEndBelowItsBeginningFindsNothing)
{
    struct Case {
        const char* window;
        const char* what;
    };
    // Each case gets a new window, so the ranges it does not touch are at their start values.
    for (const Case& c : {Case{"pctecp", "dates"}, Case{"pctecp", "customers"}, Case{"psirecp", "clerks"}}) {
        test::Boxes boxes;
        auto w = open(c.window);
        const QString what = QString::fromLatin1(c.what);
        // For the customers only the end is changed: the beginning already stands at K1, the
        // lowest code, and K0 lies below it. Clerks need both ends set to turn the range round.
        if (what == QLatin1String("dates"))
            setDates(*w, QDate(2026, 3, 1), QDate(2026, 2, 1));
        else if (what == QLatin1String("customers"))
            w->partners()->xendno->setText(QStringLiteral("K0"));
        else {
            w->clerks()->xbeginno->setText(QStringLiteral("W2"));
            w->clerks()->xendno->setText(QStringLiteral("W1"));
        }
        EXPECT_EQ(numbers(*w, {QStringLiteral("無資料")}), QStringList()) << c.window << " " << c.what;
    }
}

TEST_F(RegisterListTest, RefundListsByTheChosenRefundDate)
{
    // The approval date goes to a line without an application date, so the two ways of seeking can
    // never return the same line.
    exec(QStringLiteral("UPDATE trecitem SET rckdate = '2026-04-01' WHERE recpno = 'AB00000002'"));
    test::Boxes boxes;
    auto w = open("pcbtecp");
    setDates(*w, QDate(2026, 1, 1), QDate(2026, 12, 31));
    EXPECT_EQ(numbers(*w), (QStringList{"AB00000001", "AB00000004"}));
    w->dates()->xbeginno->setText(QString());   // an empty first date: lines without one too
    // Sorted by the refund date, the two empty ones come first, then 1 March and 2 March.
    EXPECT_EQ(numbers(*w), (QStringList{"AB00000002", "AB00000003", "AB00000001", "AB00000004"}));
    setDates(*w, QDate(2026, 1, 1), QDate(2026, 12, 31));
    // The range is unchanged and only the date it is held against differs, so the list goes from
    // two lines to one.
    w->criteria()->setValue(QStringLiteral("seektype"), 2);   // by the approval date
    const test::HandedReport r = test::handedReport(w->printBar()->prtbtn);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows.at(0).value(QStringLiteral("recpno")).toString(), QStringLiteral("AB00000002"));
    // The report is told which date was used.
    EXPECT_EQ(r.variables.value(QStringLiteral("lnSeektype")).toDouble(), 2);
}

TEST_F(RegisterListTest, RangesAtTheirStartValuesTakeLinesWithoutACode)
{
    test::Boxes boxes;
    auto w = open("pctecp");
    // Start values come from the customer and clerk tables and from the dates of the stored lines,
    // 1 to 7 February.
    EXPECT_EQ(w->partners()->xbeginno->text(), QStringLiteral("K1"));   // the lowest and highest codes
    EXPECT_EQ(w->clerks()->xendno->text(), QStringLiteral("W2"));
    EXPECT_EQ(w->dates()->xbeginno->text(), core::dateText(QDate(2026, 2, 1)));   // the invoice dates
    EXPECT_EQ(w->dates()->xendno->text(), core::dateText(QDate(2026, 2, 7)));
    EXPECT_TRUE(numbers(*w).contains(QStringLiteral("AB00000003")));   // no customer, no clerk
    w->clerks()->xendno->setText(QStringLiteral("W1"));                  // narrowed: codes only
    // AB00000002 drops out because its clerk is W2, AB00000003 because it has no clerk at all.
    EXPECT_EQ(numbers(*w), (QStringList{"AB00000001", "AB00000004"}));
    // Back at its start value, the range takes the line without a clerk again.
    w->clerks()->xendno->setText(QStringLiteral("W2"));
    w->criteria()->setValue(QStringLiteral("ordertype"), 2);            // by customer, then date
    // The blank customer sorts first, then K1 with its lines of 1 and 7 February, then K2.
    EXPECT_EQ(numbers(*w), (QStringList{"AB00000003", "AB00000001", "AB00000004", "AB00000002"}));
}

}  // namespace

// A list longer than the rows a print holds in memory reads them from a file as the pages
// need them: every line once and in order, the same pages and texts as the same list held in
// memory (as it is where no temporary folder can take the file); printed again in the same
// window the same; no file left behind.
TEST_F(RegisterListTest, AListLongerThanTheRowsHeldPrintsAsTheListHeldInMemoryTwice)
{
    QTemporaryDir tmp;
    // The old value is kept because the prints below change the variable for the whole process.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // Seven hundred rows past the limit, taken from the cursor's own constant so the list stays
    // too long if the limit changes.
    const int lines = store::Cursor::kSpillAfter + 700;
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                        "INSERT INTO trecitem (billno, line_no, recpno, recphead, recpno3, recpfmt, ctmno, wakerno, recpdate, "
                        "amount, tax, taxno) SELECT 'T1', i + 10, printf('ZZ%08d', i), 'ZZ', printf('%08d', i), '31', 'K1', "
                        "'W1', '2026-04-01', 100, 5, '1' FROM n"),
         {lines});
    auto w = open("pctecp");
    setDates(*w, QDate(2026, 4, 1), QDate(2026, 4, 1));
    // Sets the temporary folder for one print only and puts the old one back before the PDF is
    // read. Returns the text and the number of pages.
    const auto print = [&](const char* name, const QString& tmpdir) {
        qputenv("TMPDIR", QFile::encodeName(tmpdir));
        const QString out = pdf(name);
        w->printBar()->prtbtn->click();
        qputenv("TMPDIR", oldTmp);
        return std::make_pair(printed(out), test::pdfPages(out));
    };
    // The folder "none" does not exist, so no file can be made there and the rows stay in memory.
    // This print is the measure for the two that follow.
    const auto held = print("held.pdf", tmp.filePath(QStringLiteral("none")));
    int at = 0;
    for (int n = 1; n <= lines && at >= 0; ++n) {
        // Each search begins just behind the last hit, so a number that stands earlier in the text
        // is not found and counts as out of order. The first miss sets the position to -1 and ends
        // the loop.
        const int found = held.first.indexOf(QStringLiteral("ZZ%1").arg(n, 8, 10, QLatin1Char('0')), at);
        EXPECT_GE(found, at) << "line " << n << " missing or out of order";
        at = found < 0 ? -1 : found + 1;
    }
    // Numbers padded to eight digits begin with 0 below ten million, so this counts every line. A
    // line printed twice, which the search in order would pass over, shows up here.
    EXPECT_EQ(held.first.count(QStringLiteral("ZZ0")), lines);
    // Fewer than sixty lines fit on a page on average, so the list really runs over many pages.
    EXPECT_GT(held.second, lines / 60);
    // The second round prints from the same window, so a position or file left over from the first
    // would show as a different text.
    for (const char* name : {"spilled1.pdf", "spilled2.pdf"}) {
        const auto spilled = print(name, tmp.path());
        EXPECT_EQ(spilled.second, held.second) << name;
        // Compared as a plain truth value, so a failure does not write both long texts to the log.
        EXPECT_TRUE(spilled.first == held.first) << name;
        // Looked at after each print while the window is still open: the file must be gone when
        // the print ends, not only when the window closes.
        EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty()) << name;
    }
}
