// The company master on a new site: a company saved only with its check-code method and
// invoice layout chosen (one warning naming both, also when only one is left at 0), the code
// names looked up, and the fields that other windows read stored as typed.

#include "core/globals.h"
#include "framework/bars/cmdmenu.h"
#include "core/init.h"
#include "framework/forms/control_table.h"
#include "framework/patterns/kvcalendar.h"
#include "framework/register_windows.h"
#include "framework/rules/entry_rule.h"
#include "master/windows/company.h"
#include "master_site.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using namespace tav;
using framework::cmdmenu;

namespace {

// Each test gets a company window already shown on the new site. Tests that insert their own
// company rows open a second window afterwards, because this one was shown before those rows
// existed.
struct CompanyTest : test::MasterSite {
    std::unique_ptr<master::windows::company> w;
    void SetUp() override
    {
        // The base builds the site first; the windows are registered before the company window is
        // shown.
        test::MasterSite::SetUp();
        framework::registerWindows(core::windowRegistry());
        w = show<master::windows::company>();
    }
    QWidget* box(const char* name) const { return w->controls()->entryWidget(QString::fromLatin1(name)); }
    QComboBox* list(const char* name) const { return w->controls()->control<QComboBox>(QString::fromLatin1(name)); }
    // Picks the row whose text is exactly the code. findText gives -1 for a code that is not
    // listed, and the assertion then ends this helper, not the test that called it.
    void choose(const char* name, const QString& code) const
    {
        QComboBox* c = list(name);
        ASSERT_NE(c, nullptr);
        const int at = c->findText(code);
        ASSERT_GE(at, 0) << name << " has no " << code.toStdString();
        c->setCurrentIndex(at);
    }
};

TEST_F(CompanyTest, ACompanyIsSavedOnlyWithItsCheckCodeAndLayoutAndKeepsWhatOthersRead)
{
    w->toolbar()->click(cmdmenu::New);
    type(box("fgetkey1"), "T01");
    type(box("titlename"), "測試公司");
    type(box("idno"), "10000004");
    type(box("taxno"), "123456789");
    type(box("clsdate1"), core::dateText(QDate(2026, 4, 30)));
    // The area and the payment code come from the first row of their lists, so the test does not
    // depend on which codes the new site holds.
    const QString area = list("areano")->itemText(0);
    choose("areano", area);
    choose("busitypeno", "2");
    choose("tpayno", list("tpayno")->itemText(0));
    EXPECT_FALSE(w->controls()->value("areaname").toString().trimmed().isEmpty());   // the name follows the code

    // Neither, then only one of the two chosen: the same warning, nothing written, still new.
    for (int layout : {-1, 7}) {
        // Index -1 clears the layout, so neither field is chosen; index 7 chooses the layout and
        // leaves only the check code open. The 7 stays selected after the loop and is what the
        // later save writes.
        list("recpform")->setCurrentIndex(layout);
        test::Boxes boxes;
        boxes.expect("發票格式 或 檢查碼 沒有選擇，請先選擇");
        w->toolbar()->click(cmdmenu::Save);
        EXPECT_EQ(w->pcondflag, framework::COND_NEW);
        EXPECT_EQ(stored("SELECT COUNT(*) FROM company WHERE titleno = 'T01'").toInt(), 0);
    }
    EXPECT_EQ(w->controls()->value("titlename").toString(), QStringLiteral("測試公司"));   // the typed values survive

    // The stored number is the list index plus one: index 1 here is stored as 2, and the layout
    // left at index 7 as 8.
    list("chkrpno")->setCurrentIndex(1);
    {
        test::Boxes boxes;
        boxes.expect("存檔完畢!是否繼續", ui::IDNO);
        w->toolbar()->click(cmdmenu::Save);
    }
    EXPECT_EQ(w->pcondflag, framework::COND_IDLE);
    // In SQL a NULL operand makes the whole joined text NULL, so the match also proves that no
    // column is NULL. The closing bar with nothing after it is clsdate, never typed here and
    // stored as empty text, while clsdate1 holds the typed 2026-04-30.
    EXPECT_EQ(stored("SELECT titlename || '|' || chkrpno || '|' || recpform || '|' || busitypeno || '|' || idno || '|' "
                     "|| taxno || '|' || areano || '|' || clsdate1 || '|' || clsdate FROM company WHERE titleno = 'T01'")
                  .toString(),
              QStringLiteral("測試公司|2|8|2|10000004|123456789|") + area + QStringLiteral("|2026-04-30|"));
}

TEST_F(CompanyTest, TheCreationDateIsFilledWhenEnteredEmpty)
{
    w->toolbar()->click(cmdmenu::New);
    EXPECT_TRUE(w->controls()->value("datadate").toString().trimmed().isEmpty());
    // Moving the focus into the box is what fills in today's date; the check above shows that a
    // new record alone does not.
    ASSERT_TRUE(framework::focusController().moveFocusTo(box("datadate")));
    EXPECT_EQ(w->controls()->value("datadate").toString(), core::dateText(QDate::currentDate()));
    // A date typed over it is kept when the box is entered again.
    type(box("datadate"), core::dateText(QDate(2025, 1, 2)));
    // The focus has to leave the box first, so that the next move is a real second entry, this
    // time with a date already there.
    ASSERT_TRUE(framework::focusController().moveFocusTo(box("titlename")));
    ASSERT_TRUE(framework::focusController().moveFocusTo(box("datadate")));
    EXPECT_EQ(w->controls()->value("datadate").toString(), core::dateText(QDate(2025, 1, 2)));
    test::Boxes boxes;
    w->toolbar()->click(cmdmenu::Abort);
}

}  // namespace

namespace {

TEST_F(CompanyTest, ACancelledSearchStaysOnItsRecord)
{
    ASSERT_TRUE(exec("INSERT INTO company (titleno, titlename, chkrpno, recpform) VALUES ('B', '乙', 1, 1), ('A', '甲', 1, 1)"));
    // Opened after the insert, so that it loads with both companies present.
    auto again = show<master::windows::company>();
    struct Case {
        const char* answer;
        const char* lands;
    };
    // The cases run in this order on one window, each starting from where the last one landed. B
    // is found; NOSHOW is the cancel and stays on B, which differs from the first company by code;
    // X matches no company and lands on A.
    for (const Case& c : {Case{"B", "B"}, Case{"NOSHOW", "B"}, Case{"X", "A"}}) {
        core::windowRegistry().add("companysfmt", core::WindowMode::Modeless, [&c](const core::WindowArgs&) {
            core::globals().setText("cTitleno", QString::fromLatin1(c.answer));
            return nullptr;
        });
        again->toolbar()->click(cmdmenu::Search);
        EXPECT_EQ(again->controls()->value("fgetkey1").toString().trimmed(), QString::fromLatin1(c.lands)) << c.answer;
    }
}

}  // namespace

namespace {

TEST_F(CompanyTest, TheCalendarButtonsSetTheirDateOnlyWhileEnteringAndACancelKeepsIt)
{
    for (const char* date : {"datadate", "clsdate", "clsdate1"})
        ASSERT_NE(w->calendarButton(QString::fromLatin1(date)), nullptr) << date;

    // Browsing: the button does nothing, no calendar comes up.
    bool opened = false;
    // A modal calendar would hold up the click below, so the look for one is made from a timer,
    // which also fires inside a modal event loop. The 80 ms wait outlasts the 50 ms timer, so the
    // look has been made before the result is checked.
    QTimer::singleShot(50, [&] { opened = QApplication::activeModalWidget() != nullptr; });
    w->calendarButton("clsdate")->click();
    QTest::qWait(80);
    EXPECT_FALSE(opened);

    w->toolbar()->click(cmdmenu::New);
    type(box("clsdate"), core::dateText(QDate(2026, 3, 31)));
    struct Case {
        bool choose;
        QDate pick;
        QDate after;
    };
    // The second case builds on the first. Choosing replaces 2026-03-31 with 2026-06-30; the
    // cancel then opens on 2026-06-30, selects 2026-01-05 and must leave the box at 2026-06-30.
    for (const Case& c : {Case{true, QDate(2026, 6, 30), QDate(2026, 6, 30)}, Case{false, QDate(2026, 1, 5), QDate(2026, 6, 30)}}) {
        QDate shownThere;
        // The click does not return while the calendar is up, so the second function works the
        // calendar from inside: it notes the date shown, selects another and presses Command1 to
        // accept or Command2 to cancel.
        whileModal<framework::kvcalendar>([&] { w->calendarButton("clsdate")->click(); },
                                          [&](framework::kvcalendar* cal) {
                                              shownThere = cal->Calendar1->selectedDate();
                                              cal->Calendar1->setSelectedDate(c.pick);
                                              (c.choose ? cal->Command1 : cal->Command2)->click();
                                          });
        EXPECT_EQ(w->controls()->value("clsdate").toString(), core::dateText(c.after)) << c.choose;
        EXPECT_EQ(shownThere, c.choose ? QDate(2026, 3, 31) : QDate(2026, 6, 30));   // opened on the box's date
    }
    test::Boxes boxes;
    w->toolbar()->click(cmdmenu::Abort);
}

TEST_F(CompanyTest, TheCodeListsShowEachCodeWithItsNameInCodeOrder)
{
    struct Case {
        const char* field;
        const char* table;
        const char* code;
        const char* name;
    };
    for (const Case& c : {Case{"areano", "taxarea", "areano", "areaname"}, Case{"busitypeno", "busitype", "busitypeno", "busitypena"},
                          Case{"tpayno", "tpay", "tpayno", "tpayname"}}) {
        SCOPED_TRACE(c.field);
        QComboBox* l = list(c.field);
        ASSERT_NE(l, nullptr);
        // The expected text is built from the table itself as code=name pairs joined by
        // semicolons, in code order, and is compared with the list's columns 0 and 1 row by row.
        const QString rows =
            store::connection()
                .scalar(QStringLiteral("SELECT group_concat(r, ';') FROM (SELECT rtrim(%1) || '=' || rtrim(%2) AS r FROM %3 ORDER BY %1)")
                            .arg(QString::fromLatin1(c.code), QString::fromLatin1(c.name), QString::fromLatin1(c.table)))
                .toString();
        // Without this, an empty table and an empty list would compare as equal and prove nothing.
        ASSERT_FALSE(rows.isEmpty());
        QStringList shown;
        for (int i = 0; i < l->count(); ++i)
            shown << l->model()->index(i, 0).data().toString() + "=" + l->model()->index(i, 1).data().toString();
        EXPECT_EQ(shown.join(';'), rows);
        auto* view = qobject_cast<QTableView*>(l->view());
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->isColumnHidden(1));   // the dropped list shows the names too
    }
    // The value is the code alone; the name box below follows it.
    choose("busitypeno", "1");
    EXPECT_EQ(w->controls()->value("busitypeno").toString(), QStringLiteral("1"));
    EXPECT_EQ(w->controls()->value("busitypena").toString().trimmed(),
              stored("SELECT rtrim(busitypena) FROM busitype WHERE busitypeno = '1'").toString());
}

TEST_F(CompanyTest, ACodeMissingFromItsTableShowsAnEmptyNameAndIsKeptBySaving)
{
    // None of the three codes is expected in its code table, so each name lookup comes back empty.
    ASSERT_TRUE(exec("INSERT INTO company (titleno, titlename, areano, busitypeno, tpayno, chkrpno, recpform) "
                     "VALUES ('M', '舊', 'ZZ9', '9', 'Q', 1, 1)"));
    auto again = show<master::windows::company>();
    auto value = [&](const char* name) { return again->controls()->value(QString::fromLatin1(name)).toString().trimmed(); };
    for (const char* code : {"areano", "busitypeno", "tpayno"})
        EXPECT_FALSE(value(code).isEmpty()) << code;
    EXPECT_EQ(value("areano"), QStringLiteral("ZZ9"));
    for (const char* name : {"areaname", "busitypena", "tpayname"})
        EXPECT_EQ(value(name), QString()) << name;

    again->toolbar()->click(cmdmenu::Edit);
    // Only the title is typed. The codes compared after the save are therefore the ones loaded
    // with the record, which shows that a failed lookup does not blank them.
    type(again->controls()->entryWidget("titlename"), "新");
    {
        test::Boxes boxes;
        boxes.expect("存檔完畢!是否繼續", ui::IDNO);
        again->toolbar()->click(cmdmenu::Save);
    }
    EXPECT_EQ(stored("SELECT titlename || '|' || areano || '|' || busitypeno || '|' || tpayno FROM company WHERE titleno = 'M'").toString(),
              QStringLiteral("新|ZZ9|9|Q"));
}

}  // namespace
