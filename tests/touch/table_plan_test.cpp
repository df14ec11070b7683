// The table-plan button: the entry check, set-up selection, ordering with its open check, the
// display rule with the time bar and its lights, clear and reserve selections, table change.

#include "table_plan_fixture.h"

#include "core/globals.h"

#include <QFile>
#include "platform/ui/msgbox.h"

using namespace tav;
using namespace tav::touch;
using test::S;

namespace {

using test::TablePlanTest;

// A paid table must be cleared before anything else is done with it. The refusal returns false but
// leaves the refresh timer running and the border plain, so no selection is left behind.
TEST_P(TablePlanTest, APaidTableRefusesEveryTouchButClearingAlsoInSetUp)
{
    addTable(1, "1", {{"nowcond", S("已結帳")}});
    place();
    // The -1 is no command: it stands for the set-up round, run with TABLECMD_ORDER and prunmode
    // 1, to show that set-up mode does not get past the check.
    for (int cmd : {int(TABLECMD_ORDER), int(TABLECMD_RESERVE), int(TABLECMD_CHANGE), int(TABLECMD_SPLIT), int(TABLECMD_MERGE), -1}) {
        plan.pcmdtype = cmd == -1 ? TABLECMD_ORDER : cmd;
        button(1).prunmode = cmd == -1 ? 1 : 0;
        test::Boxes boxes;
        boxes.expect(S("請先清桌後,再行點餐!"));
        EXPECT_FALSE(touch(1)) << cmd;
        EXPECT_TRUE(plan.timerRunning);
        EXPECT_EQ(button(1).border, Border::Plain);
    }
    plan.pcmdtype = TABLECMD_CLEAR;
    button(1).prunmode = 0;
    EXPECT_TRUE(touch(1));
    EXPECT_EQ(plan.pPklist, ",1");
}

TEST_P(TablePlanTest, SetUpSelectionMovesTheRedBorderAndFillsTheFields)
{
    addTable(3, "3");
    addTable(7, "7", {{"tbtype", 5}, {"tbwidth", 90}, {"tbheight", 70}, {"tbcolor", 255}, {"tbleft", 33}, {"tbtop", 44}});
    place();
    for (auto& [key, b] : plan.buttons)
        b.prunmode = 1;
    ASSERT_TRUE(touch(3));
    EXPECT_EQ(button(3).border, Border::SetUp);
    ASSERT_TRUE(touch(7));
    EXPECT_EQ(button(3).border, Border::Plain);
    EXPECT_EQ(button(7).border, Border::SetUp);
    EXPECT_EQ(plan.pprepkno, 7);
    // getkey is filled from index 2: type, width, height, colour and font at 2 to 6, the table
    // name at 8, left at 10 and top at 11. The first entry here, 5, belongs to getkey[2].
    const QStringList expected = {"5", "90", "70", "255", "Sans,12,", "7", S("桌"), "7", "33", "44"};
    for (int i = 2; i <= 11; ++i)
        EXPECT_EQ(plan.getkey[i], expected[i - 2]) << "getkey" << i;
    plan.pTablemove = true;   // a move under way: a touch does nothing
    ASSERT_TRUE(touch(3));
    EXPECT_EQ(plan.pprepkno, 7);
}

// Set-up mode, borders and chosen keys live in the plan and its buttons. A refresh that started
// from fresh buttons would lose them, and the next touch would order instead of select.
TEST_P(TablePlanTest, SetUpModeAndTheChosenTablesOutlastARefresh)
{
    addTable(3, "3");
    addTable(7, "7");
    place();
    for (auto& [key, b] : plan.buttons)
        b.prunmode = 1;
    ASSERT_TRUE(touch(3));
    place();   // the refresh timer's round
    EXPECT_EQ(button(3).border, Border::SetUp);
    EXPECT_EQ(plan.pprepkno, 3);
    ASSERT_TRUE(touch(7));   // still set-up: no ordering
    EXPECT_TRUE(orders.empty());
    EXPECT_EQ(button(3).border, Border::Plain);
    EXPECT_EQ(button(7).border, Border::SetUp);
    EXPECT_EQ(plan.getkey[7], "7");

    for (auto& [key, b] : plan.buttons)
        b.prunmode = 0;
    button(7).border = Border::Plain;
    plan.pcmdtype = TABLECMD_RESERVE;
    ASSERT_TRUE(touch(3));
    place();
    EXPECT_EQ(button(3).border, Border::Chosen);
    EXPECT_EQ(plan.pPklist, ",3");
}

TEST_P(TablePlanTest, OrderingOpensAFreeTableMarksItAndShowsItsRow)
{
    addTable(1, "1", {{"nowcond", S("用餐中")}, {"intime", "12:00"}, {"inpeople", 4}, {"tamount", 500}, {"tbcolor", 99}});
    place();
    settings.openForm = "0";
    plan.paddmode = true;
    plan.poldpkno = 9;
    ASSERT_TRUE(touch(1));
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].tableno, "1");
    EXPECT_EQ(orders[0].time, "13:48");
    EXPECT_EQ(orders[0].areano, "A");
    EXPECT_EQ(orders[0].userno, "S01");
    EXPECT_TRUE(orders[0].addmode);
    // openForm chooses the form of the open check: 0 asks for class2 and 1, set further down, for
    // class3. The check's first value goes into the order, its second into the global _xSchno.
    EXPECT_EQ(verifyForms, std::vector<QString>{"class2"});
    EXPECT_FALSE(plan.paddmode);
    EXPECT_EQ(plan.poldpkno, 0);
    EXPECT_EQ(core::globals().text("_xSchno"), "SCH");
    // The mark stays on the row after the order call has returned. It keeps other workstations
    // out, while this one is let in again because opuser matches host.workstation.
    EXPECT_EQ(number(row(1), "opmark"), 1);
    EXPECT_EQ(text(row(1), "opuser"), "POS1");
    EXPECT_TRUE(plan.timerRunning);
    EXPECT_EQ(button(1).tbinpno, S("4人"));
    EXPECT_EQ(button(1).fill, settings.useColour);
    // From 12:00 to 13:48 are 108 minutes of the allowed 120, a share of 0.9, so the bar takes 72
    // of the button's width of 80.
    EXPECT_NEAR(button(1).timebarWidth, 80 * 0.9, 1e-9);

    settings.openForm = "1";
    ASSERT_TRUE(touch(1));   // marked by this workstation: ordered again
    EXPECT_EQ(orders.size(), 2u);
    EXPECT_EQ(verifyForms.back(), "class3");
}

TEST_P(TablePlanTest, OrderingRefusalsAndTheOtherWorkstationsMark)
{
    addTable(1, "1", {{"nowcond", S("保留中")}});
    addTable(2, "2", {{"opmark", 1}, {"opuser", "POS2"}, {"inpeople", 3}});
    addTable(3, "3");
    place();
    {
        test::Boxes boxes;
        boxes.expect(S("本桌保留中,無法執行點餐作業!"));
        EXPECT_TRUE(touch(1));
        EXPECT_FALSE(plan.timerRunning);
    }
    {
        test::Boxes boxes;
        boxes.expect(S("目前此桌POS2已在點餐中"));
        EXPECT_TRUE(touch(2));
        EXPECT_EQ(button(2).tbinpno, S("3人"));   // refreshed all the same
        EXPECT_TRUE(plan.timerRunning);
    }
    // No salesperson: no order and no mark.
    host.verify = [](const QString&) { return Verification{}; };
    {
        test::Boxes boxes;
        boxes.expect(S("請輸入正確的資訊"));
        EXPECT_TRUE(touch(3));
    }
    EXPECT_TRUE(orders.empty());
    // The mark is still 0, so the salesperson is asked for before the table is claimed. Claimed
    // first, a touch given up here would leave the table blocked for other workstations.
    EXPECT_EQ(number(row(3), "opmark"), 0);
    // Without verification the salesperson comes from the user's row.
    settings.verifyOpening = false;
    // The logged-in user leads to the salesperson: ANN in _xnowuser finds the psusermark row with
    // logno ANN, which gives S07. host.verify still returns nothing, so its answer is not needed
    // here.
    core::globals().setText("_xnowuser", "ANN");
    db.add("psusermark", {{"logno", "ANN"}, {"salesno", "S07"}});
    ASSERT_TRUE(touch(3));
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].userno, "S07");
}

// With the table gone the touch ends at once: it returns false, places no order and stops the
// timer, so no refresh runs into the same error.
TEST_P(TablePlanTest, AFailedStatementEndsTheTouchWithTheTimerStopped)
{
    if (!test::onServer(GetParam()))
        GTEST_SKIP() << "only the server fails in use";
    addTable(1, "1");
    place();
    db.dropServerTable("st_tstable");
    test::Boxes boxes;
    boxes.expect(S("無法建立通道,請重新進入系統"));
    EXPECT_FALSE(touch(1));
    EXPECT_FALSE(plan.timerRunning);
    EXPECT_TRUE(orders.empty());
}

TEST(TableTimeBar, TheShareOfTheAllowedTimeAndItsLights)
{
    // usetime is in minutes, the warnings in per cent. With warnPct 0 the first light goes on
    // above 80: 0.9 lights it, exactly 0.8 does not. The second light compares with its own
    // percentage: 0.9 passes 85 but not 95, and with 0 it stays off. At 12:07:59 seven whole
    // minutes of 90 give 0.07777, cut to 0.0777 and not rounded up. From 23:30 to 0:42 are 72
    // minutes, 0.6 of 120, since an opening time later than now belongs to the day before.
    struct Case {
        const char* intime;
        QTime now;
        int usetime, warn1, warn2;
        double share;
        bool light1, light2;
    } cases[] = {
        {"12:00", QTime(13, 48), 120, 0, 0, 0.9, true, false},
        {"12:00", QTime(13, 48), 120, 0, 95, 0.9, true, false},
        {"12:00", QTime(13, 48), 120, 0, 85, 0.9, true, true},
        {"12:00", QTime(13, 36), 120, 0, 0, 0.8, false, false},   // exactly the threshold: no light
        {"12:00", QTime(13, 0), 120, 40, 0, 0.5, true, false},
        {"12:00", QTime(12, 7, 59), 90, 0, 0, 0.0777, false, false},   // whole minutes, four decimals
        {"23:30", QTime(0, 42), 120, 0, 0, 0.6, false, false},         // opened before midnight: from yesterday
    };
    for (const Case& c : cases) {
        TablePlanSettings s = test::planSettings();
        s.warnPct = c.warn1;
        s.warnPct2 = c.warn2;
        TableButton b;
        b.width = 100;
        const Row row = {{"intime", c.intime}, {"usetime", c.usetime}, {"prncond", 1}};
        EXPECT_DOUBLE_EQ(showTime(b, row, s, QDateTime(QDate(2026, 12, 26), c.now)), c.share) << c.intime << " " << c.usetime;
        EXPECT_NEAR(b.timebarWidth, 100 * c.share, 1e-9);
        EXPECT_EQ(b.notelight, c.light1) << c.share;
        EXPECT_EQ(b.notelight2, c.light2) << c.share;
        EXPECT_TRUE(b.prnlight);
    }
    // Without an allowed time the bar and lights stay as they are.
    TableButton b;
    // The bar starts at 7 and the light on, so that a reset to 0 or off would show. The result
    // does not depend on the clock here, so the current time will do.
    b.timebarWidth = 7;
    b.notelight = true;
    showTime(b, {{"intime", "12:00"}, {"usetime", 0}}, test::planSettings(), QDateTime::currentDateTime());
    EXPECT_EQ(b.timebarWidth, 7);
    EXPECT_TRUE(b.notelight);
}

TEST(TableGuests, TheGuestsTextShowsTheAmountWithTheServiceCharge)
{
    TablePlanSettings s = test::planSettings();
    s.showAmount = true;
    s.servicePct = 10;
    // The service charge is added to an unpaid bill: 1000 and 10 per cent make 1100. A paid table
    // shows its 1000 as it stands, and an amount of 0 is left out of the text.
    EXPECT_EQ(guestsText(4, 1000, S("用餐中"), s), S("4人$1100"));
    EXPECT_EQ(guestsText(4, 1000, S("已結帳"), s), S("4人$1000"));
    EXPECT_EQ(guestsText(4, 0, S("用餐中"), s), S("4人"));
    s.camodec = 1;
    EXPECT_EQ(guestsText(2, 0.45, S("用餐中"), s), S("2人$0.5"));   // half away from zero
    s.showAmount = false;
    EXPECT_EQ(guestsText(4, 1000, S("用餐中"), s), S("4人"));
    // An empty state leaves the table's own colour, 55. An unknown state with an own colour of 0
    // falls back to emptyColour, and a reserved table takes saveColour in place of its own 55.
    EXPECT_EQ(stateColour(QString(), 55, s), 55);
    EXPECT_EQ(stateColour(S("其他"), 0, s), s.emptyColour);
    EXPECT_EQ(stateColour(S("保留中"), 55, s), s.saveColour);
}

TEST_P(TablePlanTest, OrderingAMergedMainTableRefreshesItsGroup)
{
    addTable(1, "1", {{"tablebind", 1}, {"nowcond", S("用餐中")}, {"intime", "12:00"}, {"inpeople", 6}, {"tamount", 900}, {"prncond", 1}});
    addTable(2, "2", {{"tablebind", 1}, {"btableno", "1"}, {"tbcolor", 77}});
    addTable(3, "3", {{"tablebind", 1}, {"btableno", "1"}});
    place();
    ASSERT_TRUE(touch(1));
    // The joined rows start without state, guests or opening time and get them from the main row,
    // in the tables as well as on the buttons. With 108 of 120 minutes gone, the first light goes
    // on for them too.
    for (int key : {2, 3}) {
        EXPECT_EQ(text(row(key), "nowcond"), S("用餐中"));
        EXPECT_EQ(number(row(key), "inpeople"), 6);
        EXPECT_EQ(button(key).tbinpno, S("6人"));
        EXPECT_EQ(button(key).fill, settings.useColour);
        EXPECT_NEAR(button(key).timebarWidth, button(1).timebarWidth, 1e-9);
        EXPECT_TRUE(button(key).notelight);
        EXPECT_TRUE(button(key).prnlight);
    }
}

TEST_P(TablePlanTest, ClearAndReserveSelections)
{
    addTable(1, "1", {{"tablebind", 1}});
    addTable(2, "2", {{"tablebind", 1}, {"btableno", "1"}});
    addTable(3, "3", {{"tablebind", 1}, {"btableno", "1"}});
    addTable(4, "4");
    place();
    plan.pcmdtype = TABLECMD_CLEAR;
    ASSERT_TRUE(touch(1));
    // A touch on the main table takes in its whole group, which is why touching table 2 afterwards
    // counts as a repeat.
    EXPECT_EQ(plan.pPklist, ",1,2,3");
    for (int key : {1, 2, 3})
        EXPECT_EQ(button(key).border, Border::Chosen);
    {
        test::Boxes boxes;
        boxes.expect(S("本桌已選入,不必重覆選取"));
        ASSERT_TRUE(touch(2));
    }
    EXPECT_EQ(plan.pPklist, ",1,2,3");
    EXPECT_FALSE(plan.timerRunning);
    EXPECT_EQ(plan.pcmdtype, TABLECMD_CLEAR);

    plan.pPklist.clear();
    plan.pcmdtype = TABLECMD_RESERVE;
    ASSERT_TRUE(touch(4));
    ASSERT_TRUE(touch(4));
    // A reserve selection does not refuse repeats, so the key stands twice. Code that goes through
    // pPklist has to cope with that.
    EXPECT_EQ(plan.pPklist, ",4,4");
    EXPECT_TRUE(listed(plan.pPklist, 4));
    // listed compares whole keys: the 4 inside 14 and 41 is not a match.
    EXPECT_FALSE(listed(",14,41", 4));
}

TEST_P(TablePlanTest, ATableChangeMovesTheOrderAndTheState)
{
    addTable(1, "1", {{"nowcond", S("用餐中")}, {"intime", "12:00"}, {"inpeople", 4}, {"tamount", 800}, {"prncond", 1}, {"btableno", "X"}, {"savemark", 1}});
    addTable(2, "2");
    addTable(3, "3", {{"nowcond", S("用餐中")}});
    db.add("toutp", {{"deskno", "1"}, {"tradeno", "T100"}});
    place();
    plan.pcmdtype = TABLECMD_CHANGE;
    ASSERT_TRUE(touch(1));
    // The first touch just remembers the table and its trade number, found in toutp by deskno.
    // Nothing moves until a second table has been touched and the question answered with yes.
    EXPECT_EQ(plan.poldpkno, 1);
    EXPECT_EQ(plan.pOldtradeno, "T100");
    EXPECT_EQ(plan.pOldtableno, "1");
    EXPECT_EQ(button(1).border, Border::Chosen);
    EXPECT_FALSE(plan.timerRunning);
    {
        test::Boxes boxes;
        boxes.expect(S("確定換桌至2?"), ui::IDYES).expect(S("換桌完成!"));
        ASSERT_TRUE(touch(2));
    }
    EXPECT_EQ(text(*db.source().first({"toutp"}), "deskno"), "2");
    const Row moved = row(2), left = row(1);
    EXPECT_EQ(text(moved, "nowcond"), S("用餐中"));
    EXPECT_EQ(text(moved, "intime"), "12:00");
    EXPECT_EQ(number(moved, "inpeople"), 4);
    EXPECT_EQ(number(moved, "tamount"), 800);
    EXPECT_EQ(number(moved, "prncond"), 1);
    EXPECT_EQ(text(moved, "btableno"), "X");
    EXPECT_EQ(text(left, "nowcond"), "");
    EXPECT_EQ(number(left, "inpeople"), 0);
    EXPECT_EQ(number(left, "savemark"), 0);
    EXPECT_EQ(button(1).border, Border::Plain);
    EXPECT_EQ(button(1).timebarWidth, 0);
    EXPECT_FALSE(button(1).prnlight);
    EXPECT_EQ(plan.poldpkno, 0);
    EXPECT_EQ(plan.pcmdtype, TABLECMD_ORDER);
    EXPECT_TRUE(plan.timerRunning);
}

TEST_P(TablePlanTest, TableChangeRefusals)
{
    addTable(1, "1", {{"nowcond", S("保留中")}});
    addTable(2, "2");
    addTable(3, "3", {{"nowcond", S("用餐中")}});
    addTable(4, "4", {{"tablebind", 1}});
    db.add("toutp", {{"deskno", "3"}, {"tradeno", "T3"}});
    place();
    // A second of 0 means that the first touch is already refused. chosen tells whether a first
    // table had been accepted: a refused second table ends the command but leaves poldpkno at 3,
    // so each round sets it back to 0 before it starts.
    struct Case {
        int first, second;
        const char* message;
        bool chosen;
    } cases[] = {
        {1, 0, "本桌保留中,無法執行換桌作業!", false},
        {4, 0, "本桌已併桌,無法執行換桌作業!", false},
        {2, 0, "本桌無點餐資料,不須執行換桌作業!", false},
        {3, 3, "本桌不是空桌,無法執行換桌作業,請重新點選", true},
        {3, 4, "本桌已併桌,無法執行換桌作業,請重新點選", true},
    };
    for (const Case& c : cases) {
        plan.poldpkno = 0;
        plan.pcmdtype = TABLECMD_CHANGE;
        test::Boxes boxes;
        boxes.expect(S(c.message));
        ASSERT_TRUE(touch(c.first));
        if (c.second)
            ASSERT_TRUE(touch(c.second));
        EXPECT_EQ(plan.pcmdtype, TABLECMD_ORDER) << c.message;
        EXPECT_EQ(plan.poldpkno, c.chosen ? 3 : 0) << c.message;
        EXPECT_TRUE(plan.timerRunning);
    }
    // Declined: nothing moves, the command ends.
    plan.poldpkno = 0;
    plan.pcmdtype = TABLECMD_CHANGE;
    test::Boxes boxes;
    // Answering no clears poldpkno, unlike a refused second table.
    boxes.expect(S("確定換桌至2?"), ui::IDNO);
    ASSERT_TRUE(touch(3));
    ASSERT_TRUE(touch(2));
    EXPECT_EQ(text(row(3), "nowcond"), S("用餐中"));
    EXPECT_EQ(plan.poldpkno, 0);
    EXPECT_EQ(plan.pcmdtype, TABLECMD_ORDER);
}

TEST_P(TablePlanTest, AFailedWriteShowsSqlrunsBoxAndTheOrderingGoesOn)
{
    if (!test::onServer(GetParam()))
        GTEST_SKIP() << "a write made to fail on the server";
    addTable(1, "1");
    place();
    // The condition 1 = 1 holds for each row, so updates of the table fail while reading it still
    // works. The claim cannot be written, and the order goes on without a mark.
    db.failServerWrites("st_tstable", "UPDATE", "1 = 1");
    test::Boxes boxes;
    boxes.expect(S("通道無法建立,請重新進入"));   // the one box: no channel box after it
    EXPECT_TRUE(touch(1));
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(number(row(1), "opmark"), 0);
    EXPECT_TRUE(plan.timerRunning);
}

TEST_P(TablePlanTest, ATableChangeThatFailsHalfWayLeavesBothTablesAsTheyWere)
{
    if (!test::onServer(GetParam()))
        GTEST_SKIP() << "a write made to fail on the server";
    addTable(1, "1", {{"nowcond", S("用餐中")}, {"inpeople", 4}});
    addTable(2, "2");
    db.add("toutp", {{"deskno", "1"}, {"tradeno", "T100"}});
    place();
    // The write to table 2's row fails, whatever was written before it. The order's deskno and
    // table 1's row must still hold their old values afterwards, so the change has to stand or
    // fall as a whole.
    db.failServerWrites("st_tstable", "UPDATE", "NEW.pkno = 2");
    plan.pcmdtype = TABLECMD_CHANGE;
    ASSERT_TRUE(touch(1));
    test::Boxes boxes;
    boxes.expect(S("確定換桌至2?"), ui::IDYES).expect(S("通道無法建立,請重新進入"));
    EXPECT_FALSE(touch(2));
    EXPECT_FALSE(plan.timerRunning);
    EXPECT_EQ(text(*db.source().first({"toutp"}), "deskno"), "1");
    EXPECT_EQ(text(row(1), "nowcond"), S("用餐中"));
    EXPECT_EQ(number(row(1), "inpeople"), 4);
    EXPECT_EQ(plan.pcmdtype, TABLECMD_ORDER);
}

TEST_P(TablePlanTest, OrderingWithTheSecondScreenMakesItsTableAndStartsTheProgramOnce)
{
    // poleDisplay 2 turns the second screen on: the first order creates the file named by
    // host.secondScreen and starts the display program.
    settings.poleDisplay = "2";
    addTable(1, "1");
    place();
    ASSERT_TRUE(touch(1));
    EXPECT_TRUE(QFile::exists(host.secondScreen));
    EXPECT_EQ(displayStarts, 1);
    ASSERT_TRUE(touch(1));
    EXPECT_EQ(displayStarts, 1);   // Autoexit stays 1 while the program runs
    settings.poleDisplay = "1";
    QFile::remove(host.secondScreen);
    ASSERT_TRUE(touch(1));
    EXPECT_FALSE(QFile::exists(host.secondScreen));
}

INSTANTIATE_TEST_SUITE_P(Sources, TablePlanTest, ::testing::ValuesIn(test::everySource()), test::tablesName);

}  // namespace
