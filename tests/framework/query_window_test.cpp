// The query window pattern built from the customer query's declaration, with its result
// list (a pick window over the result set): the criteria in declared order, the first filled
// one winning; no row hands nothing back, one row its key without a list, two or more the
// list; case-sensitive patterns with "%"; the boxes that switch each other off.

#include "core/globals.h"
#include "core/window_registry.h"
#include "framework/controls/simple_controls.h"
#include "framework/framework_site.h"
#include "framework/grids/showgrid.h"
#include "framework/patterns/pick_window.h"
#include "framework/patterns/query_window.h"
#include "support/boxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace tav;
using namespace tav::framework;

namespace {

const QString kHandBack = QStringLiteral("cCtmno");
// Ten blanks, the width of the customer code box. This is the hand-back value that means no
// customer, so the tests compare against it for both an empty result and a cancel.
const QString kTen = QString(10, QLatin1Char(' '));

QueryDeclaration customerQuery()
{
    QueryDeclaration d;
    d.caption = QStringLiteral("客戶主檔查詢視窗");
    // The controls only describe the boxes. A criterion below finds its box by name, so the names
    // in the two lists must agree.
    d.controls = {
        {.kind = ControlKind::fgetkey, .name = QStringLiteral("ctmno"), .label = QStringLiteral("客戶代號"), .width = 10,
         .lookup = {.picker = QStringLiteral("seekctm"), .table = QStringLiteral("ctm"), .key = QStringLiteral("ctmno")}},
        {.kind = ControlKind::getkey, .name = QStringLiteral("idno"), .label = QStringLiteral("統一編號"), .width = 8},
        {.kind = ControlKind::getkey, .name = QStringLiteral("tel1"), .label = QStringLiteral("電        話"), .width = 20},
        {.kind = ControlKind::getkey, .name = QStringLiteral("ctmname"), .label = QStringLiteral("客戶名稱"), .width = 50},
        {.kind = ControlKind::fgetkey, .name = QStringLiteral("salesno"), .label = QStringLiteral("業務代號"), .width = 10,
         .lookup = {.picker = QStringLiteral("seeksales"), .table = QStringLiteral("sales"), .key = QStringLiteral("salesno")}},
    };
    // The order here is the order of precedence. HandBackCode returns the typed code without
    // needing a matching row, so "C9" comes back although no such customer exists. FirstEqual
    // takes the first match without a list: "1234" belongs to C01 and C02 and gives C01. Where a
    // last element is given, it names the field that sorts the list.
    d.criteria = {{QStringLiteral("ctmno"), QueryRule::HandBackCode},
                  {QStringLiteral("idno"), QueryRule::FirstEqual, QStringLiteral("idno")},
                  {QStringLiteral("tel1"), QueryRule::BeginsWith, QStringLiteral("tel1"), {QStringLiteral("tel1")}},
                  {QStringLiteral("ctmname"), QueryRule::Contains, QStringLiteral("ctmname"), {QStringLiteral("ctmname")}},
                  {QStringLiteral("salesno"), QueryRule::Equals, QStringLiteral("salesno"), {QStringLiteral("ctmno")}}};
    d.table = QStringLiteral("ctm");
    d.keyField = QStringLiteral("ctmno");
    d.resultFields = {QStringLiteral("ctmno"), QStringLiteral("ctmname"), QStringLiteral("tel1"), QStringLiteral("idno")};
    // Must be the name under which SetUp registers the pick window, since the query opens its list
    // through the registry.
    d.resultList = QStringLiteral("lookcsales");
    d.handBack = kHandBack;
    d.listAllWhenBlank = true;
    return d;
}

PickDeclaration customerList()
{
    PickDeclaration d;
    d.caption = QStringLiteral("客戶資料瀏覽視窗");
    // The list shows the rows that the query has already selected and runs no search of its own.
    d.rows = PickRows::CallerSelected;
    d.columns = {{QStringLiteral("ctmno"), QStringLiteral("客戶代號")}, {QStringLiteral("ctmname"), QStringLiteral("客  戶  名  稱")}};
    d.cancelValue = kTen;
    return d;
}

class QueryWindowTest : public test::FrameworkSite {
protected:
    void SetUp() override
    {
        FrameworkSite::SetUp();
        // The rows go in out of code order, so a list sorted by code cannot pass by accident. C01
        // and C02 share a business number, and their names differ in the case of "abc".
        exec(QStringLiteral("INSERT INTO ctm (ctmno, ctmname, tel1, idno, salesno) VALUES "
                            "('C03', '大安公司', '02-2700', '12345678', 'S1'), ('C01', '信義ABC公司', '(02)2720', '1234', 'S1'), "
                            "('C02', '松山abc', '03-5550', '1234', 'S2')"));
        core::windowRegistry().add(QStringLiteral("lookcsales"), core::WindowMode::Modal, PickWindow::factory(customerList()));
    }
    struct Listed {
        bool opened = false;
        QStringList keys;
    };
    // Fills the boxes, presses OK and, when the result list opens, picks its row `pick` (-1: cancel).
    Listed query(const std::map<QString, QString>& boxes, int pick = 0, QueryDeclaration d = customerQuery())
    {
        // The hand-back is a process-wide global. Blanking it first keeps an earlier query's
        // result from passing as this one's.
        core::globals().setText(kHandBack, kTen);
        QueryWindow w(std::move(d));
        w.open();
        w.show();
        for (const auto& [name, text] : boxes)
            w.controls()->setValue(name, text);
        Listed listed;
        QTimer timer;
        timer.setInterval(5);
        // The result list is modal, so the click on OK does not return until the list closes. The
        // timer fires inside the list's own event loop, reads the keys and then picks or cancels.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* list = qobject_cast<PickWindow*>(QApplication::activeModalWidget());
            // The timer keeps ticking, so this ignores ticks before the list is up and those after
            // it has been dealt with once.
            if (!list || listed.opened)
                return;
            listed.opened = true;
            for (int r = 0; r < list->Showgrid1->model()->rowCount(); ++r)
                listed.keys << list->Showgrid1->model()->text(r, 0);
            if (pick < 0)
                QTest::mouseClick(list->Showgrid1->Command2, Qt::LeftButton);
            else
                list->Showgrid1->choose(pick);
        });
        // Must be running before the click, or nothing would answer the modal list and the test
        // would hang.
        timer.start();
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        // OK closes the query window whether or not a list was opened.
        EXPECT_FALSE(w.isVisible());
        return listed;
    }
};

TEST_F(QueryWindowTest, TheFirstFilledCriterionWinsAndTheRowCountDecidesTheList)
{
    // Keys are handed back padded to ten characters. "02" finds one phone, as C03 has 02-2700
    // while C01's number starts with a bracket. "公司" finds C03 and C01, and picking row 1 of that
    // list gives C01. In the first case the map fills ctmname before ctmno, yet the code wins, so
    // precedence comes from the declaration and not from the order of filling.
    struct Case {
        const char* what;
        std::map<QString, QString> boxes;
        int pick;
        bool listed;
        QStringList keys;
        QString handedBack;
    } cases[] = {
        {"the code wins over the name", {{"ctmno", "C9"}, {"ctmname", "公司"}}, 0, false, {}, QStringLiteral("C9        ")},
        {"a business number is compared whole", {{"idno", "1234"}}, 0, false, {}, QStringLiteral("C01       ")},
        {"an unknown business number", {{"idno", "9999"}}, 0, false, {}, kTen},
        {"one phone that begins so: no list", {{"tel1", "02"}}, 0, false, {}, QStringLiteral("C03       ")},
        {"two names: the list, by name (BIG5 order)", {{"ctmname", "公司"}}, 1, true, {"C03", "C01"}, QStringLiteral("C01       ")},
        {"the pattern is case-sensitive", {{"ctmname", "abc"}}, 0, false, {}, QStringLiteral("C02       ")},
        {"a typed % matches any run", {{"ctmname", "信%公司"}}, 0, false, {}, QStringLiteral("C01       ")},
        {"the salesperson's customers, by code", {{"salesno", "S1"}}, 1, true, {"C01", "C03"}, QStringLiteral("C03       ")},
        {"nothing found hands nothing back", {{"ctmname", "無此"}}, 0, false, {}, kTen},
        {"every box blank lists every customer by code", {}, 2, true, {"C01", "C02", "C03"}, QStringLiteral("C03       ")},
        {"the list's cancel value is handed back", {}, -1, true, {"C01", "C02", "C03"}, kTen},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Listed listed = query(k.boxes, k.pick);
        EXPECT_EQ(listed.opened, k.listed);
        EXPECT_EQ(listed.keys, k.keys);
        EXPECT_EQ(core::globals().text(kHandBack), k.handedBack);
    }
}

TEST_F(QueryWindowTest, AlwaysListAndCancel)
{
    QueryDeclaration d = customerQuery();
    // With alwaysList set, even the single row C03 is shown in the list before it is handed back.
    // Clearing listAllWhenBlank makes a blank query end without a list, where the plain
    // declaration would show every customer.
    d.alwaysList = true;
    d.listAllWhenBlank = false;
    const Listed one = query({{"tel1", "02"}}, 0, d);
    EXPECT_TRUE(one.opened);
    EXPECT_EQ(one.keys, QStringList{"C03"});
    EXPECT_EQ(core::globals().text(kHandBack), QStringLiteral("C03       "));
    EXPECT_FALSE(query({}, 0, d).opened);   // every box blank: nothing
    EXPECT_EQ(core::globals().text(kHandBack), kTen);

    core::globals().setText(kHandBack, kTen);
    QueryWindow w(customerQuery());
    w.open();
    w.show();
    // The code box would win if OK were pressed. Cancelling with it filled shows that the
    // hand-back is written by OK and not by typing.
    w.controls()->setValue(QStringLiteral("ctmno"), QStringLiteral("C01"));
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_EQ(core::globals().text(kHandBack), kTen);
}

TEST_F(QueryWindowTest, TypingInOneBoxSwitchesTheOthersOff)
{
    QueryDeclaration d = customerQuery();
    d.oneBoxAtATime = true;
    QueryWindow w(d);
    w.open();
    w.show();
    // The keys have to go to the line edit inside the control, while the enabled state is checked
    // on the control around it.
    auto* name = qobject_cast<QLineEdit*>(w.controls()->entryWidget(QStringLiteral("ctmname")));
    ASSERT_TRUE(name);
    QTest::keyClicks(name, QStringLiteral("a"));
    EXPECT_FALSE(w.controls()->control(QStringLiteral("tel1"))->isEnabled());
    EXPECT_TRUE(w.controls()->control(QStringLiteral("ctmname"))->isEnabled());
    // Backspace removes the single "a". The box is empty again, and that is what lets the others
    // take input once more.
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_TRUE(w.controls()->control(QStringLiteral("tel1"))->isEnabled());
    w.release();
}

}  // namespace
