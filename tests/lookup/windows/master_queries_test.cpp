// The master query windows with their result lists: each criterion in its order of
// precedence with none, one and several hits, the typed text bound as it is (a quote finds
// what it says), "%" and "_" as wildcards and case kept; the boxes that switch each other
// off; the cancel values of the lists; a business-number seek that leaves the order of
// the window's open cursors as it was.

#include "core/globals.h"
#include "core/window_registry.h"
#include "framework/controls/simple_controls.h"
#include "framework/framework_site.h"
#include "framework/grids/showgrid.h"
#include "framework/patterns/query_window.h"
#include "lookup/windows/master_queries.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "support/pick_answer.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <map>

using namespace tav;
using namespace tav::framework;

namespace {

// Runs the master query windows on a small database and checks three results of a search: whether
// a result list opened, which keys it showed, and what text was left in the global that the
// declaration names as handBack. The cases are tables of box texts that runCases() hands one by
// one to query(), which fills a fresh window, presses OK, answers the list and returns what the
// list held. The handed-back text does not travel in that return value: it stays in the shared
// globals, so query() blanks it before each search. The last two tests drive a window themselves.
QString pad(const char* s, int width) { return QString::fromUtf8(s).leftJustified(width, QLatin1Char(' ')); }

// What query() saw of the result list. With no list, opened stays false and keys empty; a list
// without rows gives the same empty keys but opened true, so the two are told apart.
struct Listed {
    bool opened = false;
    QStringList keys;
};

class MasterQueriesTest : public test::FrameworkSite {
protected:
    void SetUp() override
    {
        FrameworkSite::SetUp();
        lookup::windows::registerMasterQueries(core::windowRegistry());
        // The rows are made to tell near hits from real ones. C01 and C02 share the number 1234,
        // which also begins C03's 12345678; C01 has a phone starting with 02 only in tel2; C02 has
        // 台北市 only in addresss3. The doubled quote in C04 is SQL for the single one in O'Neil. C03
        // is stored ahead of C01, so a list by code differs from the stored order.
        exec(QStringLiteral(
            "INSERT INTO st.ctm (ctmno, ctmname, tel1, tel2, idno, addressc, addresss3, salesno) VALUES "
            "('C03', '大安公司', '02-2700', '', '12345678', '台北市大安區', '', 'S1'), "
            "('C01', '信義ABC公司', '(02)2720', '02-9999', '1234', '台北市信義區', '', 'S1'), "
            "('C02', '松山abc', '03-5550', '', '1234', '新竹市東區', '台北市松山區', 'S2'), "
            "('C04', 'O''Neil 50%', '04-1000', '', '', '台中市西區', '', 'S3')"));
        exec(QStringLiteral("INSERT INTO st.sales (salesno, salesname) VALUES ('S1', '王'), ('S2', '林'), ('S3', '陳')"));
        // G2 is stored before G1, while the list by name shows G1 first. M3 and m3, SG- and sg-3
        // differ only in case, so a search that ignored case would list a row too many.
        exec(QStringLiteral(
            "INSERT INTO st.goods (goodno, goodname, spec, supno, sgoodno, gbarcode) VALUES "
            "('G2', '螺絲', 'M3x10', 'V1', 'SG-1', '471000'), ('G1', '螺帽', 'M3', 'V1', 'SG-2', '471001'), "
            "('G3', '墊片 A_1', 'm3', 'V2', 'sg-3', '880000')"));
        // V2 and V1 share one business number and V2 is stored first, so the expected answer V2 is
        // not simply the lowest code.
        exec(QStringLiteral(
            "INSERT INTO st.sup (supno, supname, tel1, idno, addressc) VALUES "
            "('V2', '大同五金', '02-1111', '22334455', '台北市中山區'), ('V1', '大華五金', '03-2222', '22334455', '新竹市北區'), "
            "('V3', '華新', '(02)3333', '', '台中市南區')"));
        exec(QStringLiteral("INSERT INTO helpkv (helpno, topic, details) VALUES ('H02', '發票列印', '說明二'), "
                            "('H01', '發票作廢', '說明一'), ('H03', '客戶資料', '說明三')"));
    }

    // Opens the query, fills its boxes, presses OK; when the result list opens, picks its
    // row `pick` (-1: its cancel, -2: OK on the list as it stands).
    Listed query(const QueryDeclaration& d, const std::map<QString, QString>& boxes, int pick = 0)
    {
        // Blanks at the key's width wipe the key of the previous case. A window that hands nothing
        // back leaves them standing, which is what the cases with every box blank expect for
        // goods, suppliers and help texts.
        core::globals().setText(d.handBack, QString(d.keyWidth, QLatin1Char(' ')));
        QueryWindow w(d);
        w.open();
        w.show();
        // A std::map runs in the order of the box names, not in the order a case writes them, so
        // the precedence a case checks cannot come from the order of filling.
        for (const auto& [name, text] : boxes)
            w.controls()->setValue(name, text);
        Listed listed;
        QTimer timer;
        timer.setInterval(5);
        // The click on OK does not return while the modal list is open, so the list has to be
        // answered from inside its event loop. The timer looks every 5 ms for a modal PickWindow
        // and does nothing until there is one.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* list = qobject_cast<PickWindow*>(QApplication::activeModalWidget());
            if (!list || listed.opened)
                return;
            // Raised before the list is read and answered, so that a later tick cannot collect the
            // keys twice or answer a second time.
            listed.opened = true;
            // The keys are trimmed here, so a case writes them bare; the padding is checked on the
            // handed-back text instead.
            for (int r = 0; r < list->Showgrid1->model()->rowCount(); ++r)
                listed.keys << list->Showgrid1->model()->text(r, 0).trimmed();
            test::answerPickList(*list, pick);
        });
        // Must run before the click: once the list is up, nothing after the click is reached until
        // the list closes.
        timer.start();
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        // OK closes the query window in every case, also when nothing was found, no box was filled
        // or the list was cancelled.
        EXPECT_FALSE(w.isVisible());
        return listed;
    }

    // One search and its outcome. pick matters only when a list opens and is read as query() reads
    // it; handedBack is compared at full width, blanks included.
    struct Case {
        const char* what;
        std::map<QString, QString> boxes;
        int pick;
        bool listed;
        QStringList keys;
        QString handedBack;
    };
    // Each case gets its own window on the same rows, so boxes filled by one case do not reach the
    // next.
    void runCases(const QueryDeclaration& d, const std::vector<Case>& cases)
    {
        for (const Case& k : cases) {
            SCOPED_TRACE(k.what);
            const Listed listed = query(d, k.boxes, k.pick);
            EXPECT_EQ(listed.opened, k.listed);
            EXPECT_EQ(listed.keys, k.keys);
            EXPECT_EQ(core::globals().text(d.handBack), k.handedBack);
        }
    }
};

// For customers one hit is answered at once and only several open the list. The phone 02 finds C03
// alone, as C01's first phone begins with a bracket. The pattern 松_a fits 松山abc, with 山 for the
// underscore, while 松__a asks for two characters before the a and finds nothing. By name C03 comes
// before C01, by code after it, which is how the cases tell the two orders apart.
TEST_F(MasterQueriesTest, CustomersByEachCriterionInItsOrder)
{
    // Ten blanks, the width of the customer key; a search without hits and the list's cancel both
    // end in it.
    const QString none = pad("", 10);
    runCases(lookup::windows::ctmsfmtDeclaration(),
             {
                 {"the code wins over every other box", {{"ctmno", "C03"}, {"ctmname", "公司"}, {"salesno", "S2"}}, 0, false, {}, pad("C03", 10)},
                 {"the business number over the phone", {{"idno", "12345678"}, {"tel1", "03"}}, 0, false, {}, pad("C03", 10)},
                 {"a short business number is compared whole", {{"idno", "1234"}}, 0, false, {}, pad("C01", 10)},
                 {"a business number nobody has", {{"idno", "8888"}}, 0, false, {}, none},
                 {"the phone over the name; begins with, first phone only", {{"tel1", "02"}, {"ctmname", "松山"}}, 0, false, {}, pad("C03", 10)},
                 {"a phone nobody has", {{"tel1", "09"}}, 0, false, {}, none},
                 {"the name over the address: contains, two by name", {{"ctmname", "公司"}, {"addressc", "新竹"}}, 1, true, {"C03", "C01"}, pad("C01", 10)},
                 {"the name is case-sensitive", {{"ctmname", "ABC"}}, 0, false, {}, pad("C01", 10)},
                 {"a quote is the text it says", {{"ctmname", "O'Neil"}}, 0, false, {}, pad("C04", 10)},
                 {"% matches any run", {{"ctmname", "信%司"}}, 0, false, {}, pad("C01", 10)},
                 {"_ matches one character", {{"ctmname", "松_a"}}, 0, false, {}, pad("C02", 10)},
                 {"_ matches exactly one", {{"ctmname", "松__a"}}, 0, false, {}, none},
                 {"the company address only, not the delivery ones", {{"addressc", "台北市"}}, 0, true, {"C03", "C01"}, pad("C03", 10)},
                 {"the address over the salesperson", {{"addressc", "台中"}, {"salesno", "S1"}}, 0, false, {}, pad("C04", 10)},
                 {"the salesperson's customers by code", {{"salesno", "S1"}}, 1, true, {"C01", "C03"}, pad("C03", 10)},
                 {"every box blank: every customer by code", {}, 3, true, {"C01", "C02", "C03", "C04"}, pad("C04", 10)},
                 {"the list's cancel gives ten blanks", {{"salesno", "S1"}}, -1, true, {"C01", "C03"}, none},
             });
}

// Only the code is answered without a list; the other boxes open one even for a single row or
// none. The goods key is twenty wide, so the cancel's ten blanks differ from the twenty that
// query() put there: the cancel does write to the global, whereas blank boxes leave it alone.
TEST_F(MasterQueriesTest, GoodsAlwaysListBeyondTheCode)
{
    const QueryDeclaration d = lookup::windows::goodsfmtDeclaration();
    runCases(d, {
                    {"the code, padded to twenty, at once", {{"goodno", "G2"}, {"goodname", "螺"}}, 0, false, {}, pad("G2", 20)},
                    {"the name over the size text, by name", {{"goodname", "螺"}, {"spec", "m3"}}, 0, true, {"G1", "G2"}, pad("G1", 20)},
                    {"one name still opens the list; _ is one character", {{"goodname", "A_1"}}, 0, true, {"G3"}, pad("G3", 20)},
                    {"the size text is case-sensitive", {{"spec", "m3"}}, 0, true, {"G3"}, pad("G3", 20)},
                    {"the size text over the supplier", {{"spec", "x1"}, {"supno", "V2"}}, 0, true, {"G2"}, pad("G2", 20)},
                    {"the supplier's goods", {{"supno", "V1"}}, 0, true, {"G2", "G1"}, pad("G2", 20)},
                    {"the maker's number contains", {{"sgoodno", "SG-"}}, 1, true, {"G2", "G1"}, pad("G1", 20)},
                    {"the bar code contains", {{"gbarcode", "880"}}, 0, true, {"G3"}, pad("G3", 20)},
                    {"no goods: an empty list, its OK hands back no goods", {{"gbarcode", "999"}}, -2, true, {}, pad("", 20)},
                    {"the list's cancel gives ten blanks", {{"goodname", "螺"}}, -1, true, {"G1", "G2"}, pad("", 10)},
                    {"every box blank hands nothing back", {}, 0, false, {}, pad("", 20)},
                });
}

// For suppliers the code and the business number are answered at once, and phone, name and address
// list even one row. The phone 02 lists V2 but not V3, whose number begins with a bracket. The two
// windows cancel differently: the suppliers' list hands back the word NOSHOW, the help texts' list
// ten blanks.
TEST_F(MasterQueriesTest, SuppliersAndHelpTexts)
{
    runCases(lookup::windows::supssfmtDeclaration(),
             {
                 {"the code at once", {{"supno", "V3"}, {"supname", "五金"}}, 0, false, {}, pad("V3", 10)},
                 {"the first supplier of a business number", {{"idno", "22334455"}}, 0, false, {}, pad("V2", 10)},
                 {"the phone begins with", {{"tel1", "02"}}, 0, true, {"V2"}, pad("V2", 10)},
                 {"the name contains, by name", {{"supname", "五金"}}, 1, true, {"V2", "V1"}, pad("V1", 10)},
                 {"the address contains", {{"addressc", "新竹"}}, 0, true, {"V1"}, pad("V1", 10)},
                 {"the list's cancel hands back NOSHOW", {{"supname", "五金"}}, -1, true, {"V2", "V1"}, QStringLiteral("NOSHOW")},
                 {"every box blank hands nothing back", {}, 0, false, {}, pad("", 10)},
             });
    runCases(lookup::windows::helpsfmtDeclaration(),
             {
                 {"a number at once", {{"helpno", "H03"}, {"topic", "發票"}}, 0, false, {}, pad("H03", 10)},
                 {"a topic: the list by topic (BIG5 order)", {{"topic", "發票"}}, 1, true, {"H02", "H01"}, pad("H01", 10)},
                 {"one topic still lists", {{"topic", "客戶"}}, 0, true, {"H03"}, pad("H03", 10)},
                 {"the list's cancel gives ten blanks", {{"topic", "發票"}}, -1, true, {"H02", "H01"}, pad("", 10)},
                 {"both blank hands nothing back", {}, 0, false, {}, pad("", 10)},
             });
}

// Uses real key strokes on the line edit, as a user would, instead of setValue(). Two characters
// in the number box must disable the topic box, and emptying the number box must enable it again.
TEST_F(MasterQueriesTest, TypingInOneBoxSwitchesTheOthersOff)
{
    QueryWindow w(lookup::windows::helpsfmtDeclaration());
    w.open();
    w.show();
    auto* number = qobject_cast<QLineEdit*>(w.controls()->entryWidget(QStringLiteral("helpno")));
    ASSERT_TRUE(number);
    QWidget* topic = w.controls()->control(QStringLiteral("topic"));
    number->setFocus();
    QTest::keyClicks(number, QStringLiteral("H0"));
    EXPECT_FALSE(topic->isEnabled());
    // Selecting the whole text lets one Backspace empty the box; deleting only the last character
    // would leave an H and the topic box off.
    number->selectAll();
    QTest::keyClick(number, Qt::Key_Backspace);
    EXPECT_TRUE(topic->isEnabled());
    w.cancel();
}

// The seek runs in the same session in which a caller may hold a cursor on the customers. The test
// notes that cursor's row order, position and selection, seeks a business number, and compares the
// three afterwards.
TEST_F(MasterQueriesTest, ABusinessNumberSeekLeavesTheOpenCursorsAsTheyWere)
{
    QueryDeclaration d = lookup::windows::ctmsfmtDeclaration();
    core::globals().setText(d.handBack, pad("", 10));
    QueryWindow w(d);
    w.open();
    // A cursor of the customers in name order, on its second row, as a caller holds it.
    store::Cursor* mine = w.session().query(QStringLiteral("SELECT ctmno FROM st.ctm ORDER BY ctmname"), {}, QStringLiteral("mine"));
    ASSERT_TRUE(mine);
    QStringList before;
    // Walks the cursor from the top; the loop ends when a move reports failure or the end is
    // reached, so an empty cursor gives an empty list.
    for (bool more = mine->goTop(); more && !mine->eof(); more = mine->skip())
        before << mine->value(0).toString();
    // The walk has moved the cursor, so it is set to its second row only now; that position is
    // what recno() must still report after the seek.
    mine->goTo(2);
    w.session().select(QStringLiteral("mine"));
    // Only C03 has this number, so confirm() answers it without a result list and no timer is
    // needed to close one.
    w.controls()->setValue(QStringLiteral("idno"), QStringLiteral("12345678"));
    w.confirm();
    EXPECT_EQ(core::globals().text(d.handBack), pad("C03", 10));
    EXPECT_EQ(w.session().selectedAlias(), QStringLiteral("mine"));
    EXPECT_EQ(mine->recno(), 2);
    // The second walk moves the cursor again, so it has to come after the check of recno(). Equal
    // lists show that the rows still come in name order.
    QStringList after;
    for (bool more = mine->goTop(); more && !mine->eof(); more = mine->skip())
        after << mine->value(0).toString();
    EXPECT_EQ(after, before);
}

}  // namespace
