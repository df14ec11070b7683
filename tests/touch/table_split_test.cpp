// Table split, split cancel and merge selection of the table-plan button.

#include "table_plan_fixture.h"

#include "platform/ui/msgbox.h"

using namespace tav;
using namespace tav::touch;
using test::S;

namespace {

// The split form is replaced by host.split, which notes each call as number|area|key in splitCalls
// and hands back fixed pieces. seedFamilyOfFive comes first in a test, as it also puts the plan in
// split mode.
class TableSplitTest : public test::TablePlanTest {
protected:
    // Table 5 of area A (imaxno 20, highest line 30) and the split form's three pieces.
    void seedFamilyOfFive(Row parentExtra = {})
    {
        Row parent = {{"tbcolor", 66}, {"tbfont", "Serif,14,"}, {"tbtype", 3}, {"usetime", 90}};
        for (auto it = parentExtra.cbegin(); it != parentExtra.cend(); ++it)
            parent.insert(it.key(), it.value());
        addTable(5, "5", parent);
        addTable(9, "9", {{"line_no", 30}});
        db.add("tsarea", {{"areano", "A"}, {"imaxno", 20}});
        place();
        host.split = [this](const QString& tableno, const QString& areano, int key, std::vector<Row>& pieces) {
            splitCalls.push_back(tableno + "|" + areano + "|" + QString::number(key));
            // The piece numbered 5 is the parent itself, resized; the other two become new tables.
            // It stands in the middle, so it has to be found by its number and not by its place.
            pieces = {
                {{"tableno", "5A"}, {"tbtop", 100}, {"tbleft", 0}, {"tbwidth", 40}, {"tbheight", 30}, {"tbpamt", 1}},
                {{"tableno", "5"}, {"tbtop", 10}, {"tbleft", 20}, {"tbwidth", 40}, {"tbheight", 30}, {"usetime", 90}},
                {{"tableno", "5B"}, {"tbtop", 100}, {"tbleft", 50}, {"tbwidth", 40}, {"tbheight", 30}, {"tbpamt", 2}},
            };
            return true;
        };
        plan.pcmdtype = TABLECMD_SPLIT;
    }
    void split()
    {
        test::Boxes boxes;
        boxes.expect(S("5拆桌作業完成!"));
        ASSERT_TRUE(touch(5));
    }
    std::vector<QString> splitCalls;
};

TEST_P(TableSplitTest, ASplitMakesNewTablesWithTheNextKeysAndLines)
{
    seedFamilyOfFive({{"nowcond", S("用餐中")}, {"intime", "12:00"}, {"inpeople", 2}});
    split();
    EXPECT_EQ(splitCalls, std::vector<QString>{"5|A|5"});
    EXPECT_EQ(plan.pcmdtype, TABLECMD_ORDER);
    EXPECT_TRUE(plan.timerRunning);
    EXPECT_EQ(number(*db.source().first({"tsarea"}), "imaxno"), 22);
    for (auto [key, tableno, line, left, pamt] : {std::tuple{21, "5A", 31, 0, 1}, std::tuple{22, "5B", 32, 50, 2}}) {
        const Row r = row(key);
        EXPECT_EQ(text(r, "tableno"), tableno);
        EXPECT_EQ(number(r, "line_no"), line);
        EXPECT_EQ(number(r, "tbleft"), left);
        // The act fields hold the layout in force, the tb fields the design. They agree for a new
        // piece; the parent has actwidth 40 beside tbwidth 80, which lets a cancel bring the old
        // size back.
        EXPECT_EQ(number(r, "actleft"), left);
        EXPECT_EQ(number(r, "tbpamt"), pamt);
        // mpkno and mtableno lead back to the parent. sonmark tells a piece from it: the parent
        // has kvmark 1 as well, but sonmark 0 and its own key in mpkno.
        EXPECT_EQ(number(r, "mpkno"), 5);
        EXPECT_EQ(text(r, "mtableno"), "5");
        EXPECT_EQ(number(r, "sonmark"), 1);
        EXPECT_EQ(number(r, "kvmark"), 1);
        EXPECT_EQ(number(r, "tablebind"), 2);
        // Colour, font and type come from the parent, the dining state does not: the guests stay
        // at table 5 and the new pieces start empty.
        EXPECT_EQ(number(r, "tbcolor"), 66);
        EXPECT_EQ(text(r, "tbfont"), "Serif,14,");
        EXPECT_EQ(text(r, "nowcond"), "");
        const TableButton& b = button(key);
        EXPECT_TRUE(b.visible);
        EXPECT_EQ(b.tbname, tableno);
        EXPECT_EQ(b.left, left);
        EXPECT_EQ(b.width, 40);
        EXPECT_EQ(b.curvature, 3);
        EXPECT_EQ(b.fill, 66);
        EXPECT_EQ(b.fontName, "Serif");
        EXPECT_EQ(b.fontSize, 14);
        EXPECT_EQ(b.tbinpno, S("0人"));
        EXPECT_EQ(b.tbnowcond, "");
        EXPECT_EQ(b.ptablebind, BIND_SPLIT);
    }
    const Row parent = row(5);
    EXPECT_EQ(number(parent, "kvmark"), 1);
    EXPECT_EQ(number(parent, "sonmark"), 0);
    EXPECT_EQ(number(parent, "tablebind"), 2);
    EXPECT_EQ(number(parent, "actwidth"), 40);
    EXPECT_EQ(number(parent, "tbwidth"), 80);   // the design stays
    EXPECT_EQ(number(parent, "mpkno"), 5);
    const TableButton& b = button(5);
    EXPECT_EQ(b.width, 40);
    EXPECT_EQ(b.height, 30);
    EXPECT_EQ(b.tbname, "5");
    EXPECT_EQ(b.tbnowcond, S("用餐中"));
    EXPECT_EQ(b.tbinpno, S("2人"));
    EXPECT_EQ(b.fill, settings.useColour);
    EXPECT_NEAR(b.timebarWidth, 40 * 1.2, 1e-9);   // 108 of 90 minutes
}

TEST_P(TableSplitTest, GivingUpChangesNothing)
{
    seedFamilyOfFive();
    host.split = [](const QString&, const QString&, int, std::vector<Row>&) { return false; };
    const int before = rowCount();
    test::Boxes boxes;
    boxes.expect(S("放棄拆桌作業"));
    // Giving up is not a failure: the touch returns true and the plan goes back to ordering.
    ASSERT_TRUE(touch(5));
    EXPECT_EQ(rowCount(), before);
    EXPECT_EQ(plan.pcmdtype, TABLECMD_ORDER);
    EXPECT_TRUE(plan.timerRunning);
    EXPECT_EQ(number(row(5), "kvmark"), 0);
}

TEST_P(TableSplitTest, ASplitThatFailsHalfWayLeavesTheAreaAsItWas)
{
    if (!test::onServer(GetParam()))
        GTEST_SKIP() << "a write made to fail on the server";
    seedFamilyOfFive();
    // Piece 21 can be written, piece 22 fails. Rows and counter must come back together, and the
    // buttons must wait for the writes to succeed, or the plan would show tables that do not
    // exist.
    db.failServerWrites("st_tstable", "INSERT", "NEW.pkno = 22");
    const int before = rowCount();
    test::Boxes boxes;
    boxes.expect(S("通道無法建立,請重新進入"));
    EXPECT_FALSE(touch(5));
    EXPECT_EQ(rowCount(), before);
    EXPECT_EQ(number(row(5), "kvmark"), 0);
    EXPECT_EQ(number(*db.source().first({"tsarea"}), "imaxno"), 20);
    EXPECT_EQ(plan.buttons.size(), 2u);
    EXPECT_EQ(button(5).width, 80);
}

TEST_P(TableSplitTest, ACancelOnAPieceAsksForTheParentAndTheParentAsks)
{
    seedFamilyOfFive();
    split();
    plan.pcmdtype = TABLECMD_SPLIT;
    {
        test::Boxes boxes;
        boxes.expect(S("還原拆桌請點選主桌,請重新選擇"));
        // In split mode a touch on a table already split asks for a cancel. A piece is refused,
        // but the command stays and the timer is stopped, so the parent can be touched next.
        ASSERT_TRUE(touch(21));
    }
    EXPECT_EQ(plan.pcmdtype, TABLECMD_SPLIT);
    EXPECT_FALSE(plan.timerRunning);
    {
        test::Boxes boxes;
        boxes.expect(S("確定執行還原拆桌處理?"), ui::IDNO);
        ASSERT_TRUE(touch(5));
    }
    EXPECT_EQ(plan.pcmdtype, TABLECMD_ORDER);
    EXPECT_FALSE(plan.timerRunning);
    EXPECT_EQ(rowCount(), 4);
}

TEST_P(TableSplitTest, ACancelWithDiningPiecesNamesTheHighestNumberFirst)
{
    seedFamilyOfFive();
    split();
    // The rows change without a new place(), so the cancel has to read the state from the tables
    // and not from the buttons. Both pieces are dining, yet one box appears, for 5B.
    ASSERT_TRUE(db.source().update("tstable", {{"pkno", 21}}, {{"nowcond", S("用餐中")}}));
    ASSERT_TRUE(db.source().update("tstable", {{"pkno", 22}}, {{"nowcond", S("用餐中")}}));
    plan.pcmdtype = TABLECMD_SPLIT;
    test::Boxes boxes;
    boxes.expect(S("確定執行還原拆桌處理?"), ui::IDYES).expect(S("桌位5B用餐中無法取消拆桌!"));
    ASSERT_TRUE(touch(5));
    EXPECT_EQ(rowCount(), 4);
    EXPECT_EQ(plan.pcmdtype, TABLECMD_ORDER);
    EXPECT_TRUE(plan.timerRunning);
}

TEST_P(TableSplitTest, ACancelPutsTheFamilyBackAndTheCompactLayoutGoes)
{
    settings.compact = true;
    seedFamilyOfFive();
    split();
    // The compact layout hides state and guests on the parent and its pieces. It goes with the
    // split: the setting is still on after the cancel, yet table 5 shows both again.
    for (int key : {5, 21, 22}) {
        EXPECT_TRUE(button(key).compact);
        EXPECT_FALSE(button(key).nowcondVisible);
        EXPECT_FALSE(button(key).inpnoVisible);
    }
    plan.pcmdtype = TABLECMD_SPLIT;
    test::Boxes boxes;
    boxes.expect(S("確定執行還原拆桌處理?"), ui::IDYES).expect(S("桌位併桌已取消完成!"));
    ASSERT_TRUE(touch(5));
    EXPECT_EQ(rowCount(), 2);
    EXPECT_FALSE(plan.button(21));
    EXPECT_FALSE(plan.button(22));
    const Row parent = row(5);
    EXPECT_EQ(number(parent, "kvmark"), 0);
    EXPECT_EQ(number(parent, "tablebind"), 0);
    // With actwidth back at 0 the design applies again, so the button returns to the 80 of
    // tbwidth.
    EXPECT_EQ(number(parent, "actwidth"), 0);
    const TableButton& b = button(5);
    EXPECT_EQ(b.width, 80);
    EXPECT_EQ(b.top, 10);
    EXPECT_EQ(b.tbname, S("5桌"));
    EXPECT_EQ(b.tbinpno, S("0人"));
    EXPECT_TRUE(b.nowcondVisible);
    EXPECT_TRUE(b.inpnoVisible);
    EXPECT_EQ(b.fill, 66);
    EXPECT_EQ(plan.pcmdtype, TABLECMD_SPLIT);
    EXPECT_TRUE(plan.timerRunning);
    // The removed pieces' keys are not given again.
    plan.pcmdtype = TABLECMD_SPLIT;
    split();
    // A cancel does not set imaxno back: it stays at 22, so the next split gives 23 and 24.
    EXPECT_TRUE(plan.button(23));
    EXPECT_TRUE(plan.button(24));
}

TEST_P(TableSplitTest, SplitRefusals)
{
    addTable(1, "1", {{"tablebind", 1}});
    addTable(2, "2", {{"nowcond", S("保留中")}});
    // Table 3 is a split parent, with kvmark 1 and its own key in mpkno, so the touch counts as a
    // cancel. Its dining state refuses that before any question is asked.
    addTable(3, "3", {{"kvmark", 1}, {"mpkno", 3}, {"nowcond", S("用餐中")}});
    place();
    plan.buttons[4];   // a button whose table was removed
    plan.buttons[4].ppkno = 4;
    struct Case {
        int key;
        const char* message;
    } cases[] = {
        {4, "本桌已撤桌無法執行拆桌作業,請重新選擇"},
        {1, "本桌已併桌,無法再執行拆桌作業,請重新選擇"},
        {2, "本桌保留中,無法執行拆桌作業,請重新選擇"},
        {3, "本桌用餐中,無法取消拆桌作業,請重新選擇"},
    };
    for (const Case& c : cases) {
        plan.pcmdtype = TABLECMD_SPLIT;
        test::Boxes boxes;
        boxes.expect(S(c.message));
        ASSERT_TRUE(touch(c.key));
        EXPECT_EQ(plan.pcmdtype, TABLECMD_ORDER) << c.message;
        EXPECT_TRUE(plan.timerRunning);
    }
}

TEST_P(TableSplitTest, MergeSelection)
{
    addTable(1, "1", {{"nowcond", S("用餐中")}});
    addTable(2, "2");
    addTable(3, "3", {{"nowcond", S("用餐中")}});
    addTable(4, "4", {{"tablebind", 1}});
    addTable(6, "6", {{"nowcond", S("保留中")}});
    place();
    plan.pcmdtype = TABLECMD_MERGE;
    {
        test::Boxes boxes;
        boxes.expect(S("本桌保留中無法執行併桌作業,請重新選擇")).expect(S("本桌已併桌,無法再執行併桌作業,請重新選擇"));
        ASSERT_TRUE(touch(6));
        EXPECT_TRUE(plan.timerRunning);   // the first refusal of a main table starts the timer
        ASSERT_TRUE(touch(4));
        EXPECT_FALSE(plan.timerRunning);
    }
    ASSERT_TRUE(touch(1));   // a dining table can be the main table
    // The main table goes into paddtableno and paddtablepk and not into pPklist, which holds the
    // tables that join it.
    EXPECT_EQ(plan.paddtableno, "1");
    EXPECT_EQ(plan.paddtablepk, 1);
    EXPECT_EQ(button(1).border, Border::Chosen);
    {
        test::Boxes boxes;
        boxes.expect(S("本桌用餐中無法執行併桌作業,請重新選擇"));
        ASSERT_TRUE(touch(3));   // but not join one
    }
    ASSERT_TRUE(touch(2));
    ASSERT_TRUE(touch(2));
    EXPECT_EQ(plan.pPklist, ",2,2");
    EXPECT_EQ(button(2).border, Border::Joining);
    EXPECT_EQ(plan.pcmdtype, TABLECMD_MERGE);
    EXPECT_FALSE(plan.timerRunning);
}

TEST(TableFont, AFontTextSetsNameAndSizeOnlyAsFarAsItGoes)
{
    // A part counts when a comma follows it: Serif,14 sets the name but leaves the size at 9, and
    // Serif alone changes nothing. Blanks around the text are ignored, and with an empty name the
    // size is not taken either.
    struct Case {
        const char* text;
        const char* name;
        double size;
    } cases[] = {
        {"Serif,14,", "Serif", 14}, {"  Serif,14,Bold ", "Serif", 14}, {"Serif,14", "Serif", 9},
        {"Serif", "Sans", 9},       {",14,", "Sans", 9},
    };
    for (const Case& c : cases) {
        TableButton b;
        b.fontName = "Sans";
        b.fontSize = 9;
        applyTableFont(b, S(c.text));
        EXPECT_EQ(b.fontName, c.name) << c.text;
        EXPECT_EQ(b.fontSize, c.size) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, TableSplitTest, ::testing::ValuesIn(test::everySource()), test::tablesName);

}  // namespace
