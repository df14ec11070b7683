// The key prompts `recpisfmt` and `companysfmt` (a key box with its picker, the key handed
// back cut or padded to ten, "NOSHOW" on cancel) and the range list `lookrecpseq`, whose
// single click on a serial is what its OK hands back.

#include "core/globals.h"
#include "framework/controls/fgetkey.h"
#include "framework/controls/slabel.h"
#include "framework/patterns/criteria_window.h"
#include "framework/patterns/pick_window.h"
#include "lookup_site.h"
#include "platform/store/data_session.h"
#include "platform/store/schema_def.h"

#include <QLineEdit>

using namespace tav;
using namespace tav::framework;

namespace {

// The prompts open through pickFrom with caller as the calling form, and their answer is read from
// a global once the window has closed.
class KeyPromptsTest : public test::LookupSite {
protected:
    void SetUp() override
    {
        LookupSite::SetUp();
        // T1 owns two ranges and T2 one, so the picker's company column must read 甲, 甲, 乙. R000123
        // sorts between R0001 and R0002, by characters and not by value.
        exec(QStringLiteral("INSERT INTO recpseq (tradeno, titleno) VALUES ('R0001', 'T1'), ('R000123', 'T1'), ('R0002', 'T2')"));
        // The doubled quote is how SQL writes a single one: the stored key is T3'Q, as typed in
        // the quote case below.
        exec(QStringLiteral("INSERT INTO company (titleno, titlename) VALUES ('T1', '甲'), ('T2', '乙'), ('T3''Q', '丙')"));
    }
    framework::stdforms caller{QStringLiteral("recpseq")};
};

TEST_F(KeyPromptsTest, APromptHandsBackItsBoxAtTenOrNoshow)
{
    struct Prompt {
        const char* name;
        const char* caption;
        const char* label;
        const char* handBack;
    } prompts[] = {{"recpisfmt", "銷項發票經辦人指定查詢", "序  號", "cTradeno"},
                   {"companysfmt", "公司資料查詢", "公司代號", "cTitleno"}};
    // Five answers run against both prompts, ten windows in all. Twelve letters lose K and L, R1
    // gains eight blanks, and cancel gives NOSHOW bare, not padded to ten.
    struct Case {
        const char* typed;   // nullptr: cancel
        QString answer;
    } cases[] = {
        {"R1", QStringLiteral("R1        ")},              // short: padded; not on file: handed back all the same
        {"", QString(10, QLatin1Char(' '))},               // empty: ten blanks
        {"ABCDEFGHIJKL", QStringLiteral("ABCDEFGHIJ")},    // long: cut
        {"T3'Q", QStringLiteral("T3'Q      ")},            // a quote is a character like another
        {nullptr, QStringLiteral("NOSHOW")},
    };
    for (const Prompt& p : prompts) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(p.name) + " " + (k.typed ? k.typed : "cancel"));
            core::globals().setText(QString::fromLatin1(p.handBack), QString(10, QLatin1Char(' ')));
            // The callback drives the window while it is open and has to end it by OK or cancel. A
            // failed ASSERT leaves only the callback, not the test.
            pickFrom<CriteriaWindow>(caller, QString::fromLatin1(p.name), QVariant(), [&](CriteriaWindow& w) {
                EXPECT_EQ(w.windowTitle(), QString::fromUtf8(p.caption));
                auto* box = w.controls()->control<fgetkey>(QStringLiteral("fgetkey1"));
                ASSERT_TRUE(box);
                EXPECT_EQ(box->Label1->text(), QString::fromUtf8(p.label));
                EXPECT_TRUE(box->Text1->text().trimmed().isEmpty());
                EXPECT_EQ(box->pshowrow, 10);
                EXPECT_EQ(box->pshowcol, 5);
                EXPECT_TRUE(box->pexitcond);
                EXPECT_EQ(box->Text1->toolTip(), QStringLiteral("按滑鼠二下可瀏覽資料及按滑鼠右鍵可代入客貨代號"));
                if (k.typed) {
                    box->Text1->setText(QString::fromLatin1(k.typed));
                    QTest::mouseClick(w.Command1, Qt::LeftButton);
                } else {
                    QTest::mouseClick(w.Command2, Qt::LeftButton);
                }
                EXPECT_FALSE(w.isVisible());
            });
            EXPECT_EQ(core::globals().text(QString::fromLatin1(p.handBack)), k.answer);
        }
    }
}

TEST_F(KeyPromptsTest, F2InTheRangePromptOpensTheRangePickerFromTheTypedText)
{
    core::globals().setText(QStringLiteral("cTradeno"), QString());
    pickFrom<CriteriaWindow>(caller, QStringLiteral("recpisfmt"), QVariant(), [&](CriteriaWindow& w) {
        auto* box = w.controls()->control<fgetkey>(QStringLiteral("fgetkey1"));
        box->Text1->setFocus();
        box->Text1->setText(QStringLiteral("R0001"));
        QStringList listed;
        // F2 opens the picker as a modal window, and keyClick does not return until it closes. The
        // timer is therefore queued first: it fires inside the picker's event loop, reads the list
        // and closes it by the double-click. Queued after the key, it would come too late and the
        // test would hang.
        QTimer::singleShot(0, [&] {
            auto* picker = qobject_cast<PickWindow*>(QApplication::activeModalWidget());
            ASSERT_TRUE(picker);
            EXPECT_EQ(picker->windowTitle(), QStringLiteral("自動發票管理瀏覽視窗"));
            listed = columnTexts(picker->Showgrid1, 0);
            EXPECT_EQ(columnTexts(picker->Showgrid1, 3), (QStringList{"甲", "甲", "乙"}));
            // Rows count from zero, so this takes R000123, which replaces the typed R0001 in the
            // box; OK then hands it back with three blanks added.
            doubleClickCell(picker->Showgrid1->Grid1, 1, 0);
        });
        QTest::keyClick(box->Text1, Qt::Key_F2);
        EXPECT_EQ(listed, (QStringList{"R0001", "R000123", "R0002"}));
        EXPECT_EQ(box->Text1->text().trimmed(), QStringLiteral("R000123"));
        QTest::mouseClick(w.Command1, Qt::LeftButton);
    });
    EXPECT_EQ(core::globals().text(QStringLiteral("cTradeno")), QStringLiteral("R000123   "));
}

// Here the rows come from a cursor in the caller's session, not from stored tables.
class RangeListTest : public test::LookupSite {
protected:
    void SetUp() override
    {
        LookupSite::SetUp();
        // The text goes into the WHERE clause as it stands: 1 keeps all three ranges, 0 keeps none
        // but still leaves a cursor with its columns.
        selectRanges(QStringLiteral("1"));
    }
    // The candidate ranges as the number-taking window gathers them, selected in its session.
    void selectRanges(const QString& where)
    {
        // The fields give a type and width to plain VALUES columns, which declare none, and follow
        // the order of the SELECT list.
        const std::vector<store::FieldDef> fields = {
            {QStringLiteral("tradeno"), store::FieldType::Char, 10}, {QStringLiteral("datadate"), store::FieldType::Date},
            {QStringLiteral("rphead"), store::FieldType::Char, 2},   {QStringLiteral("tinit"), store::FieldType::Char, 8},
            {QStringLiteral("final"), store::FieldType::Char, 8},    {QStringLiteral("nowcount"), store::FieldType::Char, 8}};
        ASSERT_TRUE(caller.session().query(
            QStringLiteral("SELECT column1 AS tradeno, column2 AS datadate, column3 AS rphead, column4 AS tinit, column5 AS final, "
                           "column6 AS nowcount FROM (VALUES ('Q01', '2026-01-02', 'AB', '00000001', '00000050', '00000010'), "
                           "('Q02', '2026-03-04', 'CD', '00000051', '00000100', '00000051'), "
                           "('Q03', '2026-05-06', 'EF', '00000101', '00000150', '00000101')) WHERE ") + where,
            {}, QStringLiteral("_ranges"), fields));
        // The list is opened without a cursor name, so being selected in the caller's session is
        // what points it to these rows.
        caller.session().select(QStringLiteral("_ranges"));
    }
    framework::stdforms caller{QStringLiteral("recpseqform")};
};

// A single click on a serial followed by OK hands it back bare (Q02), while a double-click or
// Enter closes the window at once and hands back ten characters (Q02 and seven blanks). A
// double-click on a date takes the serial of its row, but a single click there, or an arrow key,
// chooses nothing, so OK leaves the earlier value.
TEST_F(RangeListTest, OkHandsBackTheLastClickedSerialNotTheCurrentRow)
{
    auto ok = [](PickWindow& w) { QTest::mouseClick(w.Showgrid1->Command1, Qt::LeftButton); };
    struct Case {
        const char* what;
        std::function<void(PickWindow&)> act;
        QString handedBack;
    } cases[] = {
        {"a click on a serial, then OK", [&](PickWindow& w) { clickCell(w.Showgrid1->Grid1, 1, 0); ok(w); }, QStringLiteral("Q02")},
        {"a click on a date, then OK: the earlier value", [&](PickWindow& w) { clickCell(w.Showgrid1->Grid1, 2, 1); ok(w); },
         QStringLiteral("earlier")},
        {"an arrow down, then OK: the earlier value", [&](PickWindow& w) {
             // The arrow key must reach the grid: it moves the current row without a click, which
             // tells the two apart.
             w.Showgrid1->Grid1->setFocus();
             QTest::keyClick(w.Showgrid1->Grid1, Qt::Key_Down);
             ok(w);
         }, QStringLiteral("earlier")},
        {"a click on a serial, then cancel", [&](PickWindow& w) {
             // Cancel wins over the clicked serial: the answer is neither Q02 nor the earlier
             // value.
             clickCell(w.Showgrid1->Grid1, 1, 0);
             QTest::mouseClick(w.Showgrid1->Command2, Qt::LeftButton);
         }, QStringLiteral("NOSHOW")},
        {"a double-click on a serial: cut to ten", [&](PickWindow& w) { doubleClickCell(w.Showgrid1->Grid1, 2, 0); },
         QStringLiteral("Q03       ")},
        {"a double-click on a date: its serial", [&](PickWindow& w) { doubleClickCell(w.Showgrid1->Grid1, 0, 1); },
         QStringLiteral("Q01       ")},
        {"Enter on a serial", [&](PickWindow& w) { enterOnCell(w.Showgrid1->Grid1, 1, 0); }, QStringLiteral("Q02       ")},
        {"a double-click on a track does nothing", [&](PickWindow& w) {
             // A double-click here must neither choose nor close, so the act presses OK itself;
             // the loop below expects a closed window after every act.
             doubleClickCell(w.Showgrid1->Grid1, 1, 2);
             EXPECT_TRUE(w.isVisible());
             ok(w);
         }, QStringLiteral("earlier")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // No range has this value, so finding it afterwards shows that nothing was handed back. It
        // is set anew each time because other cases overwrite it.
        core::globals().setText(QStringLiteral("cTradeno"), QStringLiteral("earlier"));
        pickFrom<PickWindow>(caller, QStringLiteral("lookrecpseq"), QVariant(), [&](PickWindow& w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("發票號碼資料瀏覽"));
            EXPECT_EQ(columnTexts(w.Showgrid1, 0), (QStringList{"Q01", "Q02", "Q03"}));
            EXPECT_EQ(columnTexts(w.Showgrid1, 5), (QStringList{"00000010", "00000051", "00000101"}));
            k.act(w);
            EXPECT_FALSE(w.isVisible());
        });
        EXPECT_EQ(core::globals().text(QStringLiteral("cTradeno")), k.handedBack);
    }
}

TEST_F(RangeListTest, AnEmptyListOffersNothingAndOkKeepsTheValue)
{
    // SetUp has already filled _ranges with three rows; it is closed so that the empty selection
    // can take the same name.
    caller.session().close(QStringLiteral("_ranges"));
    selectRanges(QStringLiteral("0"));
    core::globals().setText(QStringLiteral("cTradeno"), QStringLiteral("earlier"));
    pickFrom<PickWindow>(caller, QStringLiteral("lookrecpseq"), QVariant(), [&](PickWindow& w) {
        EXPECT_EQ(w.Showgrid1->model()->rowCount(), 0);
        // With no row to click, OK must leave the value alone. The invoice lists and the customer
        // browse differ: there OK on an empty list hands back ten blanks.
        QTest::mouseClick(w.Showgrid1->Command1, Qt::LeftButton);
    });
    EXPECT_EQ(core::globals().text(QStringLiteral("cTradeno")), QStringLiteral("earlier"));
}

}  // namespace
