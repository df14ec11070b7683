// The record life cycle of a document window with two item views, driven through the
// toolbar's buttons, with the tables read afterwards.

#include "framework/window_test.h"
#include "record_window.h"
#include "support/boxes.h"
#include "../core/set_mark.h"

#include "core/globals.h"
#include "core/window_registry.h"
#include "platform/store/transaction.h"
#include "platform/ui/msgbox.h"

#include <QPushButton>
#include <QTest>

using namespace tav;
using namespace tav::framework;

namespace {

QVariant one(const QString& sql, const QVariantList& p = {}) { return store::connection().scalar(sql, p); }
// Without recpno the whole table is counted. The test is for a null string, so an empty but not
// null recpno would still filter. The table name is joined into the text because SQL cannot bind a
// name as a parameter.
int count(const char* table, const QString& recpno = QString())
{
    const QString sql = QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)
                      + (recpno.isNull() ? QString() : QStringLiteral(" WHERE recpno = ?"));
    return one(sql, recpno.isNull() ? QVariantList{} : QVariantList{recpno}).toInt();
}

// Three invoices of two lines each, with a window that a test opens itself once its marks,
// triggers or extra rows are in place. Expected counts all start from these numbers: 3 headers and
// 6 rows in each item table.
struct Records : test::WindowTest<test::RecordWindow, test::BareSite> {
    void SetUp() override
    {
        ASSERT_TRUE(test::openInvoiceStore(core::site().dataDir())) << store::connection().lastError().toStdString();
        for (const char* no : {"AB00000001", "AB00000002", "AB00000003"})
            addInvoice(QString::fromLatin1(no), 2);
    }
    // The base class clears up first and the connection closes last, so the store is still open
    // while the window is being dealt with. Tests that loop over cases also call TearDown and
    // SetUp themselves to start each case from the same rows.
    void TearDown() override
    {
        WindowTest::TearDown();
        store::connection().close();
    }
    // The customer name takes the last digit of the key, so AB00000002 belongs to 客戶2, which later
    // checks look for. Each line goes into both item tables under the same number; with lines at 0
    // only the header is stored.
    static void addInvoice(const QString& recpno, int lines)
    {
        ASSERT_TRUE(store::connection().exec(QStringLiteral("INSERT INTO outrecp (recpno, ctmname) VALUES (?, ?)"),
                                             {recpno, QStringLiteral("客戶") + recpno.right(1)}));
        for (int i = 1; i <= lines; ++i) {
            ASSERT_TRUE(store::connection().exec(
                QStringLiteral("INSERT INTO outritem (recpno, line_no, pkno, goodno) VALUES (?, ?, ?, ?)"),
                {recpno, i, i, QStringLiteral("G%1").arg(i)}));
            ASSERT_TRUE(store::connection().exec(
                QStringLiteral("INSERT INTO outritem2 (recpno, line_no, pkno, goodname) VALUES (?, ?, ?, ?)"),
                {recpno, i, i, QStringLiteral("品名%1").arg(i)}));
        }
    }
    // With items false the window has no item views, which changes how its header is saved;
    // TwoSessionsSaveTheSameDocument shows the difference.
    void open(bool items = true)
    {
        make(items);
        openShown({1, 1});
    }
    // One digit per button, 1 for enabled, in the order of the list below. The constants kIdle and
    // kEditing depend on that order. Only the enabled state is read, so a hidden button can still
    // give 1.
    QString buttons() const
    {
        QString s;
        for (QPushButton* b : {w->toolbar->newbtn, w->toolbar->seabtn, w->toolbar->editbtn, w->toolbar->delbtn,
                               w->toolbar->closebtn, w->toolbar->savebtn, w->toolbar->abortbtn, w->toolbar->prnbtn})
            s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // Read like buttons(): at the last row 11001 means that nextbtn and endbtn are off, and at the
    // first row 00111 means that topbtn and backbtn are off.
    QString navigator() const
    {
        QString s;
        for (QPushButton* b : {w->nav->topbtn, w->nav->backbtn, w->nav->nextbtn, w->nav->endbtn, w->nav->browbtn})
            s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // A real mouse click, which Qt does not pass on to a disabled button. Tests that want an
    // action in spite of a disabled button call the method directly.
    void press(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Moves the header cursor by itself, past the navigator, so the item lines have to be loaded
    // by hand afterwards; otherwise they would still belong to the row before.
    void goTo(const char* recpno)
    {
        ASSERT_TRUE(w->header()->locate([&](const store::Cursor& c) {
            return c.value(QStringLiteral("recpno")).toString() == QLatin1String(recpno);
        }));
        w->nav->reloadItems();
    }
    // A new document typed into the buffers as a window's own steps would fill them.
    void fillNew(const QString& recpno, int lines, const QString& badGood = QString())
    {
        ASSERT_TRUE(w->header()->replace(QStringLiteral("recpno"), recpno));
        for (int i = 1; i <= lines; ++i) {
            ASSERT_TRUE(w->items(1)->appendRow({recpno}));
            w->items(1)->replace(QStringLiteral("line_no"), i);
            w->items(1)->replace(QStringLiteral("pkno"), i);
            w->items(1)->replace(QStringLiteral("goodno"), i == 1 && !badGood.isEmpty() ? badGood : QStringLiteral("N%1").arg(i));
            ASSERT_TRUE(w->items(2)->appendRow({recpno}));
            w->items(2)->replace(QStringLiteral("line_no"), i);
        }
    }
};

// Idle has everything on but Save and Undo; editing is the exact opposite, with these two alone
// enabled.
const QString kIdle = QStringLiteral("11111001");
const QString kEditing = QStringLiteral("00000110");

}  // namespace

// Opening puts the window on the lowest key with its lines loaded, before any button is pressed.
TEST_F(Records, OpensIdleOnFirstRow)
{
    open();
    EXPECT_EQ(w->pcondflag, COND_IDLE);
    EXPECT_EQ(buttons(), kIdle);
    EXPECT_EQ(w->current(), QStringLiteral("AB00000001"));
    EXPECT_EQ(w->items(1)->rowCount(), 2);
}

// The plain way through a new record: New blanks the buffers and locks the navigator, fillNew
// plays the user, and Save writes the header and both item tables. The answer No then leaves the
// stored record on screen.
TEST_F(Records, NewThenSaveWritesHeaderAndLines)
{
    open();
    press(w->toolbar->newbtn);
    EXPECT_EQ(w->pcondflag, COND_NEW);
    EXPECT_TRUE(w->pnewflag);
    EXPECT_EQ(buttons(), kEditing);
    EXPECT_EQ(navigator(), QStringLiteral("00000"));
    EXPECT_EQ(w->items(1)->rowCount(), 0);   // the blank header has no lines
    EXPECT_EQ(QApplication::focusWidget(), w->key);
    fillNew(QStringLiteral("AB00000009"), 3);
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("存檔完畢!是否繼續"), ui::IDNO);
        press(w->toolbar->savebtn);
    }
    // The toolbar keeps the outcome of its last action here: COMMIT when it was stored, REVERT
    // when a save failed, ABORT when a delete was declined or had no row.
    EXPECT_EQ(w->toolbar->lcLog_Savetype, QStringLiteral("COMMIT"));
    EXPECT_EQ(w->pcondflag, COND_IDLE);
    EXPECT_FALSE(w->pnewflag);
    EXPECT_EQ(buttons(), kIdle);
    EXPECT_EQ(navigator(), QStringLiteral("11111"));
    EXPECT_EQ(count("outrecp"), 4);
    EXPECT_EQ(count("outritem", QStringLiteral("AB00000009")), 3);
    EXPECT_EQ(count("outritem2", QStringLiteral("AB00000009")), 3);
    EXPECT_EQ(w->current(), QStringLiteral("AB00000009"));
    EXPECT_EQ(w->items(1)->rowCount(), 3);   // the lines as stored
}

// What Yes means depends on the state the save started from: after New it starts another new
// record, after Edit it stays on the same one.
TEST_F(Records, SaveThenContinue)
{
    open();
    press(w->toolbar->newbtn);
    fillNew(QStringLiteral("AB00000009"), 1);
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("存檔完畢!是否繼續"), ui::IDYES);
        press(w->toolbar->savebtn);
    }
    // Yes after a new record: the next new record at once.
    EXPECT_EQ(w->pcondflag, COND_NEW);
    EXPECT_EQ(w->current(), QString());
    // The next record exists in the buffer only, which is why the table still counts 4: the three
    // from SetUp and the one just saved.
    EXPECT_EQ(w->header()->rowState(), store::RowState::Appended);
    EXPECT_EQ(buttons(), kEditing);
    EXPECT_EQ(count("outrecp"), 4);
    {
        test::Boxes boxes;
        press(w->toolbar->abortbtn);
    }
    // Yes after an edit keeps the row open for editing.
    goTo("AB00000002");
    // Edit opens the row that goTo chose; the same key must be current after the save, and still
    // open for changes.
    press(w->toolbar->editbtn);
    w->header()->replace(QStringLiteral("ctmname"), QStringLiteral("改名"));
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("存檔完畢!是否繼續"), ui::IDYES);
        press(w->toolbar->savebtn);
    }
    EXPECT_EQ(w->pcondflag, COND_EDIT);
    EXPECT_EQ(w->current(), QStringLiteral("AB00000002"));
    EXPECT_EQ(one(QStringLiteral("SELECT ctmname FROM outrecp WHERE recpno = 'AB00000002'")).toString(), QStringLiteral("改名"));
}

// With parameter 113 at "1" a successful save ends as if the question had been answered No.
// Something must really change here, so that the run goes through a save with content.
TEST_F(Records, NoQuestionWithParameter113)
{
    test::setMark(113, QStringLiteral("1"));
    open();
    press(w->toolbar->editbtn);
    w->header()->replace(QStringLiteral("ctmname"), QStringLiteral("x"));
    test::Boxes boxes;   // no box at all
    press(w->toolbar->savebtn);
    EXPECT_EQ(w->pcondflag, COND_IDLE);
    EXPECT_EQ(buttons(), kIdle);
}

// In SQLite, RAISE(ABORT) undoes just the refused statement and leaves the transaction open. The
// header written before it therefore goes away only if the save rolls back as a whole, which the
// three counts check.
TEST_F(Records, FailingFirstItemViewWritesNothing)
{
    // A line the store refuses to write.
    ASSERT_TRUE(store::connection().exec(QStringLiteral(
        "CREATE TRIGGER refuse_line BEFORE INSERT ON outritem WHEN NEW.goodno = 'BAD' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    open();
    press(w->toolbar->newbtn);
    fillNew(QStringLiteral("AB00000009"), 2, QStringLiteral("BAD"));
    {
        test::Boxes boxes;
        // The zero in the code marks the table that failed: first place for the header, second for
        // the first item view, third for the second. 10111111111 is thus a failure in outritem.
        boxes.expect(QStringLiteral("存檔不成功!請檢查及重新輸入!(10111111111)"));
        press(w->toolbar->savebtn);
    }
    EXPECT_EQ(w->toolbar->lastSaveCode(), QStringLiteral("10111111111"));
    EXPECT_EQ(w->toolbar->lcLog_Savetype, QStringLiteral("REVERT"));
    EXPECT_EQ(count("outrecp"), 3);
    EXPECT_EQ(count("outritem", QStringLiteral("AB00000009")), 0);
    EXPECT_EQ(count("outritem2", QStringLiteral("AB00000009")), 0);
    // Idle on the last stored row, the new record gone from the buffers.
    EXPECT_EQ(w->pcondflag, COND_IDLE);
    EXPECT_EQ(buttons(), kIdle);
    EXPECT_EQ(navigator(), QStringLiteral("11111"));
    // The new record is dropped, and the window lands on the last stored row with its two lines,
    // not on AB00000001 where New was pressed.
    EXPECT_EQ(w->current(), QStringLiteral("AB00000003"));
    EXPECT_FALSE(w->header()->hasChanges());
    EXPECT_EQ(w->items(1)->rowCount(), 2);
    // The header cursor holds only stored rows.
    w->header()->goTop();
    int rows = 0;
    // The first row is counted before the first skip, so the loop needs at least one row. With
    // three rows two skips succeed and the third fails, which gives 3; a leftover new row would
    // make it 4.
    do
        ++rows;
    while (w->header()->skip(1));
    EXPECT_EQ(rows, 3);
}

// Parameter 64: "0" drops what was typed after a failed save (above); any other value keeps
// it on screen in New or Edit, with Save and Undo, and a save after the mend stores it whole.
TEST_F(Records, AFailedSaveKeepsWhatWasTypedUnlessParameter64IsZero)
{
    struct Case {
        const char* mark;
        bool kept;
    };
    // The blank mark is a case of its own: it must act like "1", since only "0" drops the typed
    // record.
    for (const Case& c : {Case{"0", false}, Case{"1", true}, Case{" ", true}}) {
        SCOPED_TRACE(std::string("[") + c.mark + "]");
        // GoogleTest has already run SetUp once, so each round clears up and starts again. The
        // trigger and the mark have to be set anew after it, and before the window opens.
        TearDown();
        SetUp();
        ASSERT_TRUE(store::connection().exec(QStringLiteral(
            "CREATE TRIGGER refuse_line BEFORE INSERT ON outritem WHEN NEW.goodno = 'BAD' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        test::setMark(64, QString::fromLatin1(c.mark));
        open();
        press(w->toolbar->newbtn);
        fillNew(QStringLiteral("AB00000009"), 2, QStringLiteral("BAD"));
        w->header()->replace(QStringLiteral("ctmname"), QStringLiteral("新客戶"));
        {
            test::Boxes boxes;
            boxes.expect(QStringLiteral("存檔不成功!請檢查及重新輸入!(10111111111)"));
            press(w->toolbar->savebtn);
        }
        EXPECT_EQ(w->toolbar->lcLog_Savetype, QStringLiteral("REVERT"));
        EXPECT_EQ(count("outrecp"), 3);
        EXPECT_EQ(count("outritem", QStringLiteral("AB00000009")), 0);
        // For mark "0" the window has gone back to a stored row, so there is nothing left to mend
        // and the rest of the round does not apply.
        if (!c.kept) {
            EXPECT_EQ(w->pcondflag, COND_IDLE);
            EXPECT_EQ(w->current(), QStringLiteral("AB00000003"));
            EXPECT_EQ(buttons(), kIdle);
            continue;
        }
        // The new record as typed, still new: its header was written before the lines failed,
        // and is back in the buffer as not stored.
        EXPECT_EQ(w->pcondflag, COND_NEW);
        EXPECT_TRUE(w->pnewflag);
        EXPECT_EQ(buttons(), kEditing);
        EXPECT_EQ(navigator(), QStringLiteral("00000"));
        EXPECT_EQ(w->key->text(), QStringLiteral("AB00000009"));
        EXPECT_EQ(w->header()->rowState(), store::RowState::Appended);
        EXPECT_EQ(w->header()->value(QStringLiteral("ctmname")).toString(), QStringLiteral("新客戶"));
        EXPECT_EQ(w->items(1)->rowCount(), 2);
        EXPECT_EQ(w->items(2)->rowCount(), 2);
        // replace() works on the current row, and the failed save may have left the cursor on
        // another line, so the refused one is looked up first.
        ASSERT_TRUE(w->items(1)->locate([](const store::Cursor& r) {
            return r.value(QStringLiteral("goodno")).toString() == QLatin1String("BAD");
        }));
        w->items(1)->replace(QStringLiteral("goodno"), QStringLiteral("N1"));
        {
            test::Boxes boxes;
            boxes.expect(QStringLiteral("存檔完畢!是否繼續"), ui::IDNO);
            press(w->toolbar->savebtn);
        }
        // Exactly one header: the failed try must neither leave a second one behind nor make this
        // save take the record for one already stored.
        EXPECT_EQ(count("outrecp", QStringLiteral("AB00000009")), 1);
        EXPECT_EQ(count("outritem", QStringLiteral("AB00000009")), 2);
        EXPECT_EQ(count("outritem2", QStringLiteral("AB00000009")), 2);

        // An edit that fails stays in edit with the changed name.
        goTo("AB00000002");
        press(w->toolbar->editbtn);
        w->header()->replace(QStringLiteral("ctmname"), QStringLiteral("改名"));
        // A third line is added to a stored document. The header is changed as well, so the
        // failure has to take back an UPDATE this time and not an INSERT.
        ASSERT_TRUE(w->items(1)->appendRow({QStringLiteral("AB00000002")}));
        w->items(1)->replace(QStringLiteral("line_no"), 3);
        w->items(1)->replace(QStringLiteral("pkno"), 3);
        w->items(1)->replace(QStringLiteral("goodno"), QStringLiteral("BAD"));
        {
            test::Boxes boxes;
            // Only the code is given here; the box is matched by a part of its text.
            boxes.expect(QStringLiteral("(10111111111)"));
            press(w->toolbar->savebtn);
        }
        EXPECT_EQ(w->pcondflag, COND_EDIT);
        EXPECT_EQ(buttons(), kEditing);
        EXPECT_EQ(w->header()->value(QStringLiteral("ctmname")).toString(), QStringLiteral("改名"));
        // The two stored lines and the refused one are all still on screen, while the table below
        // keeps the old name.
        EXPECT_EQ(w->items(1)->rowCount(), 3);
        EXPECT_EQ(one(QStringLiteral("SELECT ctmname FROM outrecp WHERE recpno = 'AB00000002'")).toString(),
                  QStringLiteral("客戶2"));
        {
            // Nothing is expected in these boxes, because Undo puts no question. It drops both the
            // changed name and the third line.
            test::Boxes boxes;
            press(w->toolbar->abortbtn);
        }
        EXPECT_EQ(w->header()->value(QStringLiteral("ctmname")).toString(), QStringLiteral("客戶2"));
        EXPECT_EQ(w->items(1)->rowCount(), 2);
    }
}

// The trigger refuses each insert into outritem2, so the zero moves to the third place. By then
// the line in outritem has been written, and the last check shows that it is taken back too.
TEST_F(Records, FailureCodesBySlot)
{
    ASSERT_TRUE(store::connection().exec(QStringLiteral(
        "CREATE TRIGGER refuse_print BEFORE INSERT ON outritem2 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    open();
    press(w->toolbar->newbtn);
    fillNew(QStringLiteral("AB00000009"), 1);
    test::Boxes boxes;
    boxes.expect(QStringLiteral("(11011111111)"));
    press(w->toolbar->savebtn);
    EXPECT_EQ(count("outritem", QStringLiteral("AB00000009")), 0);
}

// Undo ends on different rows: after New on the last one, whatever row was current before, and
// after Edit on the row that was being edited.
TEST_F(Records, UndoAfterNewAndAfterEdit)
{
    open();
    // Starting from the first row makes the landing on AB00000003 tell something; from the last
    // row it could not be told apart from simply staying there.
    goTo("AB00000001");
    press(w->toolbar->newbtn);
    fillNew(QStringLiteral("AB00000009"), 1);
    {
        test::Boxes boxes;
        press(w->toolbar->abortbtn);
    }
    EXPECT_EQ(w->pcondflag, COND_IDLE);
    EXPECT_EQ(w->current(), QStringLiteral("AB00000003"));   // the last row
    EXPECT_EQ(buttons(), kIdle);
    EXPECT_EQ(navigator(), QStringLiteral("11111"));
    EXPECT_EQ(count("outrecp"), 3);

    goTo("AB00000002");
    press(w->toolbar->editbtn);
    EXPECT_EQ(w->pcondflag, COND_EDIT);
    w->header()->replace(QStringLiteral("ctmname"), QStringLiteral("changed"));
    w->items(1)->goTop();
    // The line is taken out of the buffer only. Undo must bring it back on screen, and the table
    // must have kept both lines throughout.
    w->items(1)->remove();
    {
        test::Boxes boxes;
        press(w->toolbar->abortbtn);
    }
    EXPECT_EQ(w->current(), QStringLiteral("AB00000002"));
    EXPECT_EQ(w->header()->value(QStringLiteral("ctmname")).toString(), QStringLiteral("客戶2"));
    EXPECT_EQ(w->items(1)->rowCount(), 2);
    EXPECT_EQ(count("outritem", QStringLiteral("AB00000002")), 2);
}

// A delete lands on the following row with the navigator fully on. When the last row is deleted
// there is none to follow, so it falls back to the one before, with nextbtn and endbtn off.
TEST_F(Records, DeleteRowsAndNavigator)
{
    struct Case {
        const char* name;
        QStringList stored;
        const char* deleted;
        const char* landsOn;
        const char* navigator;
    } cases[] = {
        {"middle", {}, "AB00000002", "AB00000003", "11111"},
        {"first", {}, "AB00000001", "AB00000002", "11111"},
        {"last", {}, "AB00000003", "AB00000002", "11001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        open();
        goTo(c.deleted);
        {
            test::Boxes boxes;
            boxes.expect(QStringLiteral("是否確定刪除?"), ui::IDYES);
            press(w->toolbar->delbtn);
        }
        EXPECT_EQ(w->toolbar->lcLog_Savetype, QStringLiteral("COMMIT"));
        // The flag stays at COND_DELETE after the delete, although the buttons are back in the
        // idle set. Code that tests for COND_IDLE alone would miss this state.
        EXPECT_EQ(w->pcondflag, COND_DELETE);
        EXPECT_EQ(buttons(), kIdle);
        EXPECT_EQ(w->current(), QLatin1String(c.landsOn));
        EXPECT_EQ(navigator(), QLatin1String(c.navigator));
        EXPECT_EQ(count("outrecp", QLatin1String(c.deleted)), 0);
        EXPECT_EQ(count("outritem", QLatin1String(c.deleted)), 0);
        EXPECT_EQ(count("outritem2", QLatin1String(c.deleted)), 0);
        // Six lines at the start less the two of the deleted document: the lines of the other two
        // must not be touched.
        EXPECT_EQ(count("outritem"), 4);
        EXPECT_EQ(w->items(1)->rowCount(), 2);   // the lines of the row landed on
    }
}

// Goes from one row to none. Declining must leave the row and the buttons as they were; accepting
// leaves the cursor at eof with nothing to land on.
TEST_F(Records, DeleteOnlyRowAndDecline)
{
    store::connection().exec(QStringLiteral("DELETE FROM outrecp WHERE recpno <> 'AB00000001'"));
    open();
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("是否確定刪除?"), ui::IDNO);
        press(w->toolbar->delbtn);
    }
    EXPECT_EQ(w->toolbar->lcLog_Savetype, QStringLiteral("ABORT"));
    EXPECT_EQ(count("outrecp"), 1);
    EXPECT_EQ(buttons(), kIdle);
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("是否確定刪除?"), ui::IDYES);
        press(w->toolbar->delbtn);
    }
    EXPECT_EQ(count("outrecp"), 0);
    EXPECT_TRUE(w->header()->eof());
    EXPECT_EQ(navigator(), QStringLiteral("11001"));
    // Without the question when pdelask is false; an empty cursor deletes nothing.
    w->toolbar->pdelask = false;
    // No question is expected, as pdelask is off, and with no current row the delete ends as
    // ABORT.
    test::Boxes none;
    press(w->toolbar->delbtn);
    EXPECT_EQ(w->toolbar->lcLog_Savetype, QStringLiteral("ABORT"));
}

// Two windows edit the same row and save one after the other. With item views the later save
// writes its own changed fields without a conflict; without them it is refused if a field it
// changes was changed by someone else meanwhile.
TEST_F(Records, TwoSessionsSaveTheSameDocument)
{
    struct Case {
        const char* name;
        bool items;          // the window has item views: forced writes
        const char* field2;  // the field the second window changes (the first changes ctmname)
        bool secondSaves;
        const char* ctmname;
    } cases[] = {
        {"forced, different fields: both kept", true, "addressr", true, "one"},
        {"forced, same field: the later save wins", true, "ctmname", true, "two"},
        {"unforced, different fields: both kept", false, "addressr", true, "one"},
        {"unforced, same field: conflict", false, "ctmname", false, "one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are not rebuilt between cases, so both fields are emptied to give each case the
        // same starting values.
        store::connection().exec(QStringLiteral("UPDATE outrecp SET ctmname = '', addressr = ''"));
        test::RecordWindow first(c.items), second(c.items);
        first.open();
        second.open();
        // Both windows have read the row and are in Edit before either saves. Were the second
        // opened after the first save, it would already know the new value and no conflict could
        // arise.
        for (test::RecordWindow* x : {&first, &second})
            x->toolbar->click(cmdmenu::Edit);
        first.header()->replace(QStringLiteral("ctmname"), QStringLiteral("one"));
        second.header()->replace(QLatin1String(c.field2), QStringLiteral("two"));
        {
            test::Boxes boxes;
            boxes.expect(QStringLiteral("存檔完畢"), ui::IDNO);
            first.toolbar->click(cmdmenu::Save);
        }
        {
            test::Boxes boxes;
            // A refused save shows the code with its zero in the first place, the header. In that
            // case ctmname keeps "one" from the first window.
            boxes.expect(c.secondSaves ? QStringLiteral("存檔完畢") : QStringLiteral("(01111111111)"), ui::IDNO);
            second.toolbar->click(cmdmenu::Save);
        }
        EXPECT_EQ(one(QStringLiteral("SELECT ctmname FROM outrecp WHERE recpno = 'AB00000001'")).toString(),
                  QLatin1String(c.ctmname));
        if (QLatin1String(c.field2) == QLatin1String("addressr"))
            EXPECT_EQ(one(QStringLiteral("SELECT addressr FROM outrecp WHERE recpno = 'AB00000001'")).toString(),
                      QStringLiteral("two"));
    }
}

// With mark 40 at "1" the rights text decides which buttons can be seen. Save, Undo and Close are
// not subject to it, so a window can still be finished and left.
TEST_F(Records, RightsHideSixButtons)
{
    test::setMark(40, QStringLiteral("1"));
    core::globals().set(QStringLiteral("_xur"), core::Value::array(60, 200));
    *core::globals().element(QStringLiteral("_xur"), 1, 1) = core::Value::text(QStringLiteral("1000000000"));
    open();
    for (QPushButton* b : {w->toolbar->newbtn, w->toolbar->seabtn, w->toolbar->editbtn, w->toolbar->delbtn,
                           w->toolbar->prnbtn, w->toolbar->showbtn})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    for (QPushButton* b : {w->toolbar->savebtn, w->toolbar->abortbtn, w->toolbar->closebtn})
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
    // The idle set does not bring a denied button back.
    w->toolbar->idleSet();
    EXPECT_FALSE(w->toolbar->newbtn->isEnabled());
    EXPECT_FALSE(w->toolbar->newbtn->isVisible());
}

// The same rights text as in the test above, but with mark 40 at "0" it has no effect.
TEST_F(Records, RightsOffHideNothing)
{
    test::setMark(40, QStringLiteral("0"));
    *core::globals().element(QStringLiteral("_xur"), 1, 1) = core::Value::text(QStringLiteral("1000000000"));
    open();
    EXPECT_TRUE(w->toolbar->newbtn->isVisible());
    EXPECT_TRUE(w->toolbar->showbtn->isVisible());
}

// Codes go in as a list and one code can reach more than one button: P0 turns off both prnbtn and
// showbtn. The last call has to clear what the earlier ones left, with Save on and prnbtn off, and
// end in the idle set.
TEST_F(Records, ButtonCodes)
{
    open();
    w->toolbar->onoffcmd({QStringLiteral("P0")});
    EXPECT_FALSE(w->toolbar->prnbtn->isEnabled());
    EXPECT_FALSE(w->toolbar->showbtn->isEnabled());
    w->toolbar->onoffcmd({QStringLiteral("I"), QStringLiteral("60"), QStringLiteral("Q0")});
    EXPECT_TRUE(w->toolbar->savebtn->isEnabled());
    EXPECT_FALSE(w->toolbar->abortbtn->isEnabled());
    w->toolbar->onoffcmd({QStringLiteral("ALL"), QStringLiteral("N0")});
    EXPECT_EQ(buttons(), kIdle);
}

// Hiding alone would not do: idleSet() turns buttons on again, so showbtn must stay disabled after
// it as well.
TEST_F(Records, NoAdjustWithParameter111)
{
    test::setMark(111, QStringLiteral("1"));
    open();
    EXPECT_FALSE(w->toolbar->showbtn->isVisible());
    w->toolbar->idleSet();
    EXPECT_FALSE(w->toolbar->showbtn->isEnabled());
}

// F3 saves, F4 undoes and F5 goes to the key box, each pressed while an entry box has the focus.
// processEvents() runs what the key has queued before the result is checked.
TEST_F(Records, FunctionKeysDriveTheToolbar)
{
    open();
    // F3 with Save disabled does nothing.
    w->pcondflag = COND_EDIT;   // the box takes the focus, the toolbar stays idle
    ASSERT_TRUE(focusController().moveFocusTo(w->name));
    QTest::keyClick(w->name, Qt::Key_F3);
    QCoreApplication::processEvents();
    // Still empty, so no save was even tried: the key obeys the disabled button.
    EXPECT_EQ(w->toolbar->lcLog_Savetype, QString());
    w->pcondflag = COND_IDLE;

    press(w->toolbar->editbtn);
    ASSERT_TRUE(focusController().moveFocusTo(w->name));
    w->header()->replace(QStringLiteral("ctmname"), QStringLiteral("by key"));
    {
        test::Boxes boxes;
        // Yes keeps the window in Edit, which the F5 and F4 checks below both need.
        boxes.expect(QStringLiteral("存檔完畢"), ui::IDYES);
        QTest::keyClick(w->name, Qt::Key_F3);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(one(QStringLiteral("SELECT ctmname FROM outrecp WHERE recpno = 'AB00000001'")).toString(), QStringLiteral("by key"));
    EXPECT_EQ(w->pcondflag, COND_EDIT);
    // F5 to the record's key box in the edit state: refused, the focus stays.
    QTest::keyClick(w->name, Qt::Key_F5);
    EXPECT_EQ(QApplication::focusWidget(), w->name);
    w->header()->replace(QStringLiteral("ctmname"), QStringLiteral("undone"));
    {
        test::Boxes boxes;
        QTest::keyClick(w->name, Qt::Key_F4);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(w->pcondflag, COND_IDLE);
    EXPECT_EQ(w->header()->value(QStringLiteral("ctmname")).toString(), QStringLiteral("by key"));
}

// Save first asks the focused box whether it may be left, as its last input could otherwise be
// lost or wrong. A refusal ends the save before anything is written; Undo throws the input away,
// so it does not ask.
TEST_F(Records, SaveStopsWhenTheFocusedControlRefusesToBeLeft)
{
    open();
    press(w->toolbar->editbtn);
    ASSERT_TRUE(focusController().moveFocusTo(w->name));
    focusController().setLeaveCheck(w->name, [] { return false; });
    w->header()->replace(QStringLiteral("ctmname"), QStringLiteral("kept"));
    {
        test::Boxes boxes;   // no save, no question
        press(w->toolbar->savebtn);
    }
    EXPECT_EQ(w->pcondflag, COND_EDIT);
    EXPECT_TRUE(w->header()->hasChanges());
    {
        test::Boxes boxes;   // Undo skips the leave check
        press(w->toolbar->abortbtn);
    }
    EXPECT_EQ(w->pcondflag, COND_IDLE);
    // The empty function takes the refusal off again, since the controller is reached from
    // everywhere through focusController().
    focusController().setLeaveCheck(w->name, {});
}

// One set of boxes serves the whole test, and a message is lined up only before the two calls that
// run past an end.
TEST_F(Records, NavigatorMoves)
{
    open();
    test::Boxes boxes;
    press(w->nav->endbtn);
    EXPECT_EQ(w->current(), QStringLiteral("AB00000003"));
    // At the last row the two buttons that lead further are off; after backbtn all are on again.
    EXPECT_EQ(navigator(), QStringLiteral("11001"));
    EXPECT_EQ(w->items(1)->value(QStringLiteral("recpno")).toString(), QStringLiteral("AB00000003"));
    EXPECT_FALSE(w->nav->nextbtn->isEnabled());
    boxes.expect(QStringLiteral("已最後一筆"));
    w->nav->next();   // as if enabled: the bell and the box
    EXPECT_EQ(w->current(), QStringLiteral("AB00000003"));
    press(w->nav->backbtn);
    EXPECT_EQ(w->current(), QStringLiteral("AB00000002"));
    EXPECT_EQ(navigator(), QStringLiteral("11111"));
    press(w->nav->topbtn);
    EXPECT_EQ(w->current(), QStringLiteral("AB00000001"));
    EXPECT_EQ(navigator(), QStringLiteral("00111"));
    boxes.expect(QStringLiteral("已最上一筆"));
    w->nav->previous();
    EXPECT_EQ(w->current(), QStringLiteral("AB00000001"));
    EXPECT_EQ(navigator(), QStringLiteral("00111"));
}

TEST_F(Records, NavigatorSeesOtherWorkstationsRows)
{
    store::connection().exec(QStringLiteral("DELETE FROM outrecp WHERE recpno = 'AB00000002'"));
    store::connection().exec(QStringLiteral("DELETE FROM outritem WHERE recpno = 'AB00000002'"));
    open();
    // A row saved meanwhile between the current row and the next is where Next lands.
    addInvoice(QStringLiteral("AB00000002"), 1);
    test::Boxes boxes;
    press(w->nav->nextbtn);
    EXPECT_EQ(w->current(), QStringLiteral("AB00000002"));
    EXPECT_EQ(w->items(1)->rowCount(), 1);
    // The current row removed meanwhile: Previous lands on the row just before its key.
    store::connection().exec(QStringLiteral("DELETE FROM outrecp WHERE recpno = 'AB00000002'"));
    // The row the window stands on is gone, so Previous goes by the key it still holds: the
    // nearest key below AB00000002 is AB00000001.
    press(w->nav->backbtn);
    EXPECT_EQ(w->current(), QStringLiteral("AB00000001"));
}

// On an empty table the four move buttons stay enabled and each answers with a message. With one
// row, that row is first and last at once: previous() and next() each report their end, while
// last() stays on it quietly.
TEST_F(Records, NavigatorOnEmptyAndSingleRow)
{
    store::connection().exec(QStringLiteral("DELETE FROM outrecp"));
    open();
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("檔內無任何資料"));
        press(w->nav->topbtn);
        boxes.expect(QStringLiteral("檔內無任何資料"));
        press(w->nav->endbtn);
        boxes.expect(QStringLiteral("無任何資料"));
        press(w->nav->nextbtn);
        boxes.expect(QStringLiteral("檔內無任何資料"));
        press(w->nav->backbtn);
    }
    // Stored after the window opened on nothing, so topbtn finds it only by querying again.
    addInvoice(QStringLiteral("AB00000005"), 0);
    test::Boxes boxes;
    press(w->nav->topbtn);
    EXPECT_EQ(w->current(), QStringLiteral("AB00000005"));
    boxes.expect(QStringLiteral("已最上一筆"));
    w->nav->previous();
    boxes.expect(QStringLiteral("已最後一筆"));
    w->nav->next();
    EXPECT_EQ(w->current(), QStringLiteral("AB00000005"));
    w->nav->last();
    EXPECT_EQ(w->current(), QStringLiteral("AB00000005"));
}

TEST_F(Records, NavigatorCodesAndBrowseButton)
{
    test::setMark(29, QStringLiteral("!"));
    open();
    // Hidden by mark 29 but still enabled, which is why the fifth digit stays 1 in the checks
    // below.
    EXPECT_FALSE(w->nav->browbtn->isVisible());
    w->nav->onoffbtn(2);
    EXPECT_EQ(navigator(), QStringLiteral("11001"));
    // A number that onoffbtn() has no set for leaves the buttons as they were.
    w->nav->onoffbtn(9);
    EXPECT_EQ(navigator(), QStringLiteral("11001"));
    w->nav->setControlsEnabled(false);
    // The codes are given to the toolbar and take effect on the navigator: after all moves were
    // turned off, topbtn alone comes back.
    w->toolbar->onoffpor({QStringLiteral("T1"), QStringLiteral("B0")});
    EXPECT_EQ(navigator(), QStringLiteral("10001"));
}

// The navigator's browse: the window gathers the rows into the alias named in `cTfilebrs`,
// the browse window opened by name answers a key in the hand-back variable, and the header
// lands on that key; a browse left blank (cancelled) keeps the window on its row.
TEST_F(Records, BrowseGathersTheRowsAndLandsOnTheKeyHandedBack)
{
    open();
    QStringList seen;
    QString answer;
    // Takes the place of a browse window: it reads the gathered rows, leaves its answer in cRecpno
    // and returns no widget. answer is captured by reference, so the second browse can give
    // another reply without a new registration.
    core::windowRegistry().add(QStringLiteral("testbrs"), core::WindowMode::Modal, [&](const core::WindowArgs&) -> QWidget* {
        store::Cursor* rows = w->session().cursor(core::globals().text(QStringLiteral("cTfilebrs")));
        for (bool ok = rows && rows->goTop(); ok && !rows->eof(); ok = rows->skip())
            seen << rows->value(QStringLiteral("recpno")).toString();
        core::globals().setText(QStringLiteral("cRecpno"), answer);
        return nullptr;
    });
    // Sorted downwards, against the order of the keys, so the list in seen proves that the rows
    // come from this query and not from the header cursor.
    const auto gather = [](store::DataSession& s, const QString& alias) {
        return s.query(QStringLiteral("SELECT recpno FROM outrecp ORDER BY recpno DESC"), {}, alias);
    };
    answer = QStringLiteral("AB00000002");
    // The ten blanks are as long as a key and stand for no choice; the handler writes its answer
    // over them. The header then moves to that key and the item lines follow.
    w->nav->browse(QStringLiteral("testbrs"), QStringLiteral("cRecpno"), QString(10, QLatin1Char(' ')), gather);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("AB00000003"), QStringLiteral("AB00000002"), QStringLiteral("AB00000001")}));
    EXPECT_EQ(w->current(), QStringLiteral("AB00000002"));
    EXPECT_EQ(w->items(1)->value(QStringLiteral("recpno")).toString(), QStringLiteral("AB00000002"));

    answer = QString(10, QLatin1Char(' '));
    w->nav->browse(QStringLiteral("testbrs"), QStringLiteral("cRecpno"), QString(10, QLatin1Char(' ')), gather);
    EXPECT_EQ(w->current(), QStringLiteral("AB00000002"));
    // The global still names the alias, but the session no longer has a cursor under it, so each
    // browse cleans up the rows it gathered.
    EXPECT_EQ(w->session().cursor(core::globals().text(QStringLiteral("cTfilebrs"))), nullptr);   // the rows are gone
}
