// The ten incremental-search browses, each opened by name from its caller over the browse
// cursor that the caller gathers (lookup/browse_rows.h) on a filled database: every sort
// choice ordering its column and marking it, the quick search landing on the first value not
// below the typed text in that order (BIG5 order for Chinese names), an empty search, the
// hand-back of the key from the choosing columns, cancel, and the computed and joined columns.

#include "core/globals.h"
#include "core/init.h"
#include "core/window_registry.h"
#include "framework/base/pick_call.h"
#include "framework/controls/getkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "framework/framework_site.h"
#include "framework/grids/showgrid.h"
#include "framework/patterns/browse_window.h"
#include "lookup/browse_rows.h"
#include "lookup/windows/register_windows.h"
#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/text/big5.h"
#include "support/boxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace tav;
using namespace tav::framework;

namespace {

// Opens each browse as its caller would and works it with real focus, key and mouse events. The
// table in members() says what each window must show; the fixture fills the tables, browse()
// gathers the rows into the cursor "_brs", opens the modal window and runs the test's lambda
// inside it, and the chosen key is read afterwards from core::globals(). Rows must be stored
// before browse() is called, since the cursor is gathered there. Columns are counted from 1 in the
// tables of expectations and from 0 in the grid's model, hence the "- 1" where the two meet.
struct Choice {
    const char* caption;
    int column;   // 1-based, as the member tables count
};

struct Member {
    const char* name;
    const char* caption;
    // What the window's name() gives, which differs from the name it is opened by except for
    // lookcompanybrs.
    const char* windowName;
    const char* label;
    // Looked up with store::findTable; its first field is taken as the key and gives the width of
    // the handed-back text.
    const char* table;
    // The variable in core::globals() that receives the key.
    const char* handBack;
    int blank;              // the caller's blank: that many blanks
    int columns;
    // In the order of the sort list, which need not be the column order: looksupbrs offers column
    // 5 before column 3. The first entry is the key column, the order a window opens in.
    std::vector<Choice> choices;
};

// Built once on the first call and kept, so references to its elements stay good for the whole
// run.
const std::vector<Member>& members()
{
    static const std::vector<Member> all = {
        {"lookoutrbrs", "銷貨發票資料瀏覽", "stdforms", "速查", "outrecp", "cRecpno", 10, 17,
         {{"發票號碼", 1}, {"發票序號", 4}, {"發票日期", 5}, {"客戶代號", 9}, {"公司代號", 10}, {"發票抬頭", 12},
          {"統一編號", 13}, {"發票地址", 14}}},
        {"lookinprbrs", "進貨發票資料瀏覽", "stdforms", "速查", "inprecp", "cRecpno", 10, 12,
         {{"發票號碼", 1}, {"月份開始", 2}, {"月份結束", 3}, {"發票日期", 4}, {"公司代號", 6}, {"廠商代號", 7},
          {"廠商名稱", 8}}},
        {"lookobrbrs", "銷退發票資料瀏覽", "stdforms", "速查", "obrecp", "cBillno", 10, 12,
         {{"序號", 1}, {"日期", 3}, {"客戶代號", 5}, {"統一編號", 6}, {"公司代號", 7}, {"發票抬頭", 8}, {"發票地址", 9}}},
        {"lookipbrbrs", "進退發票資料瀏覽", "stdforms", "速查", "ipbrecp", "cBillno", 10, 12,
         {{"序號", 1}, {"日期", 3}, {"廠商代號", 5}, {"統一編號", 6}, {"公司代號", 7}, {"廠商名稱", 8}, {"發票地址", 9}}},
        {"lookrecpseqbrs", "發票購買設定資料瀏覽", "stdforms", "速查", "recpseq", "cTradeno", 10, 17,
         {{"序號", 1}, {"申報年月", 2}, {"建檔日期", 3}, {"公司代號", 4}, {"公司名稱", 5}, {"起始年月", 6}}},
        {"lookbusi403brs", "403申請書資料瀏覽", "stdforms", "速查", "business", "cAppno", 10, 15,
         {{"序號", 1}, {"所屬年份", 2}, {"建立日期", 4}, {"公司代號", 5}, {"公司名稱", 6}, {"發票月份起", 7}}},
        {"lookbusi401brs", "401申請書資料瀏覽", "stdforms", "速查", "busi401", "cAppno", 10, 12,
         {{"序號", 1}, {"所屬年份", 2}, {"建立日期", 4}, {"公司代號", 5}, {"公司名稱", 6}, {"發票月份起", 7}}},
        {"lookcompanybrs", "公司資料瀏覽", "lookcompanybrs", "速        查", "company", "cTitleno", 0, 15,
         {{"公司代號", 1}, {"公司名稱", 2}, {"電話", 3}, {"傳真", 4}, {"統一編號", 5}, {"地址", 6}, {"負責人", 10}}},
        {"looksupbrs", "廠商基本資料瀏覽", "stdforms", "速        查", "sup", "cSupno", 10, 13,
         {{"廠商代號", 1}, {"廠商名稱", 2}, {"統一編號", 5}, {"電話", 3}, {"傳真", 4}, {"公司地址", 6}}},
        {"lookgoodbrs", "貨品基本資料瀏覽", "stdforms", "速        查", "goods", "cGoodno", 20, 17,
         {{"貨品代號", 1}, {"貨品名稱", 2}, {"規格", 3}, {"主供應商", 11}, {"原廠貨號", 14}, {"條碼編號", 13}}},
    };
    return all;
}

// Keys in stored order, not in key order; one holds a quote.
const QStringList kKeys = {QStringLiteral("K0002"), QStringLiteral("K0001"), QStringLiteral("A'1"), QStringLiteral("K0003")};
// Chinese texts whose BIG5 order (乙 丁 丙 甲) is not their code-point order (丁 丙 乙 甲).
const QStringList kChinese = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")};

// Tables of "tax" are named bare, others with their database in front, as in outrecp and st.goods.
QString sqlName(const store::TableDef& t) { return t.database == QLatin1String("tax") ? t.name : t.database + QLatin1Char('.') + t.name; }

// A field's value in row `r`: each field in an order of its own over the rows.
QVariant valueOf(const store::FieldDef& f, int index, int r)
{
    // As 3 and 4 share no factor, the four rows get four different values of k. Field 1 gives 1,
    // 0, 3, 2 and field 0 would give 0, 3, 2, 1, so sorting by one column does not leave the rows
    // in another's order by chance.
    const int k = (r * 3 + index) % 4;
    switch (f.type) {
    case store::FieldType::Char:
        if (f.chinese)
            return kChinese[k] + QString::number(r);
        // A field one position wide keeps just the letter, which still differs from row to row.
        return (QString(QChar(u'A' + k)) + QString::number(r)).left(std::max(1, f.width));
    // The year follows k and decides the order; month and day stay within valid dates.
    case store::FieldType::Date: return QDate(2020 + k, 1 + r, 1 + k).toString(Qt::ISODate);
    case store::FieldType::Memo: return QStringLiteral("m");
    case store::FieldType::Logical: return 0;
    // Gives 0, 7, 4, 1 for k from 0 to 3: different values of one digit each, so their order as
    // text is also their order as numbers.
    default: return (k * 7) % 10;
    }
}

// Keeps two things between the steps of a test: the caller, whose session holds the cursor, and
// stayedOpen, which browse() sets for the test to read afterwards.
class BrowseWindowsTest : public test::FrameworkSite {
protected:
    void SetUp() override
    {
        FrameworkSite::SetUp();
        // The windows are opened by name, so they have to be registered before the first browse().
        lookup::windows::registerWindows(core::windowRegistry());
        // The callers' window settings: the shipped date format, year first (Republic years),
        // under which a date's text sorts as the date.
        core::Init(2);
    }
    // The entity's table filled with four rows, keys kKeys; for a member with a joined name
    // the first three rows' codes found in the other table.
    void fill(const QString& tableName)
    {
        const store::TableDef* t = store::findTable(tableName);
        ASSERT_TRUE(t);
        // Clears what an earlier member left: company and sup are also written by fillJoined, and
        // are filled as tables of their own for lookcompanybrs and looksupbrs.
        exec(QStringLiteral("DELETE FROM %1").arg(sqlName(*t)));
        for (int r = 0; r < 4; ++r) {
            QStringList names, marks;
            QVariantList values;
            for (std::size_t i = 0; i < t->fields.size(); ++i) {
                names << t->fields[i].name;
                marks << QStringLiteral("?");
                // The first field takes the key; the rest take values made from their position.
                values << (i == 0 ? QVariant(kKeys[r]) : valueOf(t->fields[i], int(i), r));
            }
            // The values are bound, not pasted into the text, so the quote in A'1 needs no
            // doubling.
            exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(sqlName(*t), names.join(','), marks.join(',')), values);
        }
    }
    void fillJoined(const QString& tableName, const QString& code, const QString& other, const QString& name)
    {
        const store::TableDef* t = store::findTable(tableName);
        const store::TableDef* o = store::findTable(other);
        // The position of the code in the main table; valueOf needs it to make again the very
        // codes that fill() stored. The field must exist there, as the result is used as an index.
        const int index = int(store::findField(t->fields, code) - t->fields.data());
        exec(QStringLiteral("DELETE FROM %1").arg(sqlName(*o)));
        // Three of the four codes get a name, so the fourth row shows what a missing partner
        // gives. The names are shifted by one against the rows: 乙名, 丙名, 丁名.
        for (int r = 0; r < 3; ++r)
            exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(sqlName(*o), code, name),
                 {valueOf(t->fields[std::size_t(index)], index, r), kChinese[(r + 1) % 4] + QStringLiteral("名")});
    }
    // The caller gathers the browse cursor, blanks its hand-back variable and opens the
    // window, on which `drive` runs; the window is cancelled when `drive` left it open.
    void browse(const Member& m, const std::function<void(BrowseWindow&)>& drive)
    {
        ASSERT_TRUE(lookup::browseRows(caller.session(), QLatin1String(m.name), QStringLiteral("_brs")))
            << caller.session().lastError().toStdString();
        // The gathered cursor is made the current one before the window opens on it.
        caller.session().select(QStringLiteral("_brs"));
        core::globals().setText(QLatin1String(m.handBack), QString(m.blank, QLatin1Char(' ')));
        // A failed ASSERT inside the lambda leaves just the lambda; this flag lets the check after
        // openFrom notice that the window was never reached.
        bool seen = false;
        // Queued before openFrom, which does not return until the window closes; the modal
        // window's own event loop then runs the lambda. The locals it captures by reference are
        // still alive at that point.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<BrowseWindow*>(QApplication::activeModalWidget());
            ASSERT_TRUE(w);
            seen = true;
            w->activateWindow();
            // Focus moves only take effect in an active window, and the quick search starts from
            // one.
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            drive(*w);
            // Noted before the cancel below, which would otherwise make every window look closed
            // by the test.
            stayedOpen = w->isVisible();
            if (stayedOpen)
                QTest::mouseClick(w->Showgrid1->Command2, Qt::LeftButton);
        });
        EXPECT_TRUE(openFrom(&caller, QLatin1String(m.name)).ok);
        EXPECT_TRUE(seen);
        // Frees the alias, so the next browse() of the same test can gather into it again.
        caller.session().close(QStringLiteral("_brs"));
    }
    // The texts of one column, counted from 0, from the top row down in the order now shown.
    static QStringList column(BrowseWindow& w, int c)
    {
        QStringList out;
        for (int r = 0; r < w.Showgrid1->model()->rowCount(); ++r)
            out << w.Showgrid1->model()->text(r, c);
        return out;
    }
    static void search(BrowseWindow& w, const QString& text)
    {
        // The box must hold the focus first, or there would be no focus to leave it.
        w.GETKEY1->Text1->setFocus();
        w.GETKEY1->Text1->setText(text);
        w.Showgrid1->Grid1->setFocus();   // the focus leaves the box: the quick search
    }
    // Gives -1 when no cell is current, which is how a search that finds nothing shows.
    static int currentRow(BrowseWindow& w)
    {
        const QModelIndex i = w.Showgrid1->Grid1->currentIndex();
        return i.isValid() ? i.row() : -1;
    }
    // Row and column count from 0. The point comes from visualRect in viewport coordinates, so the
    // events go to the viewport and not to the grid; the single click first makes the cell
    // current.
    static void doubleClick(BrowseWindow& w, int row, int column)
    {
        QTableView* g = w.Showgrid1->Grid1;
        const QPoint at = g->visualRect(g->model()->index(row, column)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    }
    // An unknown name falls back to the first member, so a misspelt one would open lookoutrbrs.
    static const Member& member(const char* name)
    {
        for (const Member& m : members())
            if (qstrcmp(m.name, name) == 0)
                return m;
        return members().front();
    }
    // Adds the second table where a column comes from a join: company names for recpseq and the
    // two application browses, supplier names for goods.
    void fillMember(const Member& m)
    {
        fill(QLatin1String(m.table));
        const QString name = QLatin1String(m.name);
        if (name == QLatin1String("lookrecpseqbrs") || name.startsWith(QLatin1String("lookbusi")))
            fillJoined(QLatin1String(m.table), QStringLiteral("titleno"), QStringLiteral("company"), QStringLiteral("titlename"));
        if (name == QLatin1String("lookgoodbrs"))
            fillJoined(QLatin1String(m.table), QStringLiteral("supno"), QStringLiteral("sup"), QStringLiteral("supname"));
    }
    stdforms caller{QStringLiteral("caller")};
    bool stayedOpen = false;
};

// Equal neighbours count as ordered, since some columns hold the same text in several rows; an
// empty or single list passes as well.
bool ordered(const QStringList& texts)
{
    for (int i = 1; i < texts.size(); ++i)
        if (text::big5Compare(texts[i - 1], texts[i]) > 0)
            return false;
    return true;
}

TEST_F(BrowseWindowsTest, EverySortChoiceOrdersAndMarksItsColumnAndTheQuickSearchLandsInThatOrder)
{
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        fillMember(m);
        browse(m, [&](BrowseWindow& w) {
            EXPECT_EQ(w.windowTitle(), QString::fromUtf8(m.caption));
            EXPECT_EQ(w.name(), QString::fromUtf8(m.windowName));
            EXPECT_EQ(w.GETKEY1->Label1->text(), QString::fromUtf8(m.label));
            EXPECT_EQ(w.Showgrid1->model()->columnCount(), m.columns);
            // An ASSERT, because the loop below reads the list by these positions.
            ASSERT_EQ(w.Combo1->count(), int(m.choices.size()));
            // On opening: the key's order, only the key column marked, the first row current.
            EXPECT_EQ(w.Combo1->currentText(), QString::fromUtf8(m.choices.front().caption));
            // Stored as K0002, K0001, A'1, K0003, so this order shows that the browse sorts.
            EXPECT_EQ(column(w, 0), (QStringList{"A'1", "K0001", "K0002", "K0003"}));
            EXPECT_EQ(w.markedColumn(), 0);
            EXPECT_EQ(currentRow(w), 0);
            for (int place = 0; place < int(m.choices.size()); ++place) {
                const Choice& c = m.choices[std::size_t(place)];
                SCOPED_TRACE(c.caption);
                EXPECT_EQ(w.Combo1->itemText(place), QString::fromUtf8(c.caption));
                // At place 0 the box already shows this caption, so the first round checks the
                // state on opening.
                w.Combo1->setCurrentText(QString::fromUtf8(c.caption));
                EXPECT_EQ(w.markedColumn(), c.column - 1);
                const QStringList texts = column(w, c.column - 1);
                // Must hold before texts[2] is read.
                ASSERT_EQ(texts.size(), 4);
                EXPECT_TRUE(ordered(texts)) << texts.join(QLatin1Char('|')).toStdString();
                EXPECT_EQ(currentRow(w), 0);
                // The third value's beginning finds the first row not below it.
                const QString typed = texts[2].left(std::max<qsizetype>(1, texts[2].size() - 1));
                // Works out the landing row apart from the window. With the keys, the third text
                // K0002 is typed as K000: A'1 is below it and K0001 is not, so row 1 is expected.
                // The loop stops at row 2 at the latest, as a text is not below its own beginning.
                int expected = 0;
                while (expected < 4 && text::big5Compare(texts[expected], typed) < 0)
                    ++expected;
                search(w, typed);
                EXPECT_EQ(currentRow(w), expected) << typed.toStdString();
                EXPECT_EQ(w.Showgrid1->Grid1->currentIndex().column(), c.column - 1);
                // An empty search: the first row, the focus not moved.
                search(w, QStringLiteral("   "));
                // Three blanks count as an empty search, and the row found before must not stay
                // current.
                EXPECT_EQ(currentRow(w), 0);
            }
            // A text that is no choice: no column marked, the last order kept.
            const QStringList before = column(w, 0);
            // Typed into the box instead of chosen; this must not reorder the rows.
            w.Combo1->setEditText(QStringLiteral("其他"));
            EXPECT_EQ(w.markedColumn(), -1);
            EXPECT_EQ(column(w, 0), before);
        });
    }
}

TEST_F(BrowseWindowsTest, TheChoosingColumnsHandTheKeyBackAndCancelLeavesTheCallersBlank)
{
    struct Act {
        const char* what;
        std::function<void(BrowseWindow&)> act;
        // A null string stands for cancel. A string of one blank is not null: it is trimmed and
        // padded, and so expects a blank key at the full key width.
        QString key;   // handed back; empty: the caller's blank stays
    } acts[] = {
        {"double-click in column 1", [](BrowseWindow& w) { doubleClick(w, 1, 0); }, QStringLiteral("K0001")},
        {"double-click in column 2", [](BrowseWindow& w) { doubleClick(w, 2, 1); }, QStringLiteral("K0002")},
        {"Enter in column 1",
         [](BrowseWindow& w) {
             w.Showgrid1->Grid1->setFocus();
             // Rows stand in key order here: 0 is A'1, 1 is K0001, 2 is K0002 and 3 is K0003.
             w.Showgrid1->Grid1->setCurrentIndex(w.Showgrid1->model()->index(3, 0));
             QTest::keyClick(w.Showgrid1->Grid1, Qt::Key_Return);
         },
         QStringLiteral("K0003")},
        {"a search with a quote, then OK",
         [](BrowseWindow& w) {
             // The quote is part of the typed text and must reach the search as an ordinary
             // character.
             search(w, QStringLiteral("A'"));
             QTest::mouseClick(w.Showgrid1->Command1, Qt::LeftButton);
         },
         QStringLiteral("A'1")},
        {"a search above every key, then OK: blank",
         [](BrowseWindow& w) {
             search(w, QStringLiteral("ZZ"));
             // With no row current, the OK that follows has no key to give and hands back blanks.
             EXPECT_EQ(currentRow(w), -1);
             QTest::mouseClick(w.Showgrid1->Command1, Qt::LeftButton);
         },
         QStringLiteral(" ")},
        {"a search, then cancel",
         [](BrowseWindow& w) {
             // The search makes K0002 current, so an unchanged variable shows that cancel ignores
             // the current row.
             search(w, QStringLiteral("K0002"));
             QTest::mouseClick(w.Showgrid1->Command2, Qt::LeftButton);
         },
         QString()},
    };
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        fillMember(m);
        // The hand-back is padded to this width, which need not be the length of the caller's
        // blank.
        const int width = store::findTable(QLatin1String(m.table))->fields.front().width;
        for (const Act& k : acts) {
            SCOPED_TRACE(k.what);
            browse(m, k.act);
            EXPECT_FALSE(stayedOpen);
            // For lookcompanybrs the two cases differ: cancel leaves the empty text, while OK
            // without a row gives blanks as wide as the key.
            const QString expected = k.key.isNull() ? QString(m.blank, QLatin1Char(' ')) : k.key.trimmed().leftJustified(width);
            EXPECT_EQ(core::globals().text(QLatin1String(m.handBack)), expected);
        }
        // A double-click in the third column or later does nothing.
        browse(m, [](BrowseWindow& w) { doubleClick(w, 1, 2); });
        // The window was still open after the double-click; browse() then cancelled it, so the
        // blank is unchanged.
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(core::globals().text(QLatin1String(m.handBack)), QString(m.blank, QLatin1Char(' ')));
    }
}

TEST_F(BrowseWindowsTest, ChineseNamesSortAndAreFoundInBig5Order)
{
    // The keys follow neither the BIG5 order of the names nor its reverse, so the key handed back
    // tells which row was found.
    exec(QStringLiteral("INSERT INTO ga.company (titleno, titlename) VALUES ('T1', '甲公司'), ('T2', '乙公司'), ('T3', '丙公司')"));
    browse(member("lookcompanybrs"), [](BrowseWindow& w) {
        w.Combo1->setCurrentText(QStringLiteral("公司名稱"));
        EXPECT_EQ(column(w, 1), (QStringList{"乙公司", "丙公司", "甲公司"}));
        search(w, QStringLiteral("丁"));   // BIG5 A442: after 乙 (A441), before 丙 (A4FE)
        // 丁 itself is not stored; the first name not below it is 丙公司, in row 1.
        EXPECT_EQ(currentRow(w), 1);
        QTest::mouseClick(w.Showgrid1->Command1, Qt::LeftButton);
    });
    // The key of 丙公司, padded to ten positions.
    EXPECT_EQ(core::globals().text(QStringLiteral("cTitleno")), QStringLiteral("T3        "));
}

TEST_F(BrowseWindowsTest, ADateSortsAndIsSoughtAsItsTextInAYearFirstFormat)
{
    // The dates run against the order of the keys, so sorting by date has to move rows.
    exec(QStringLiteral("INSERT INTO outrecp (recpno, recpdate) VALUES ('R1', '2024-05-02'), ('R2', '2023-12-31'), "
                        "('R3', '2024-07-01'), ('R4', '2024-05-20')"));
    browse(member("lookoutrbrs"), [](BrowseWindow& w) {
        w.Combo1->setCurrentText(QStringLiteral("發票日期"));
        EXPECT_EQ(column(w, 0), (QStringList{"R2", "R1", "R4", "R3"}));
        // June has no invoice: the first of the next month that has one.
        search(w, core::dateText(QDate(2024, 6, 1)).left(core::dateText(QDate(2024, 6, 1)).size() - 2));
        // value() gives an empty text for row -1, so a search that finds nothing fails the
        // comparison instead of reading outside the list.
        EXPECT_EQ(column(w, 0).value(currentRow(w)), QStringLiteral("R3"));
    });
}

TEST_F(BrowseWindowsTest, ComputedAndJoinedColumnsShowTheirTexts)
{
    exec(QStringLiteral("INSERT INTO outrecp (recpno, recptype, outmark, pmark, taxmark) VALUES ('R1', 1, 1, 0, 1), "
                        "('R2', 2, 0, 1, 2), ('R3', 3, 0, 0, 3)"));
    exec(QStringLiteral("INSERT INTO obrecp (billno, datatype) VALUES ('B1', 1), ('B2', 2)"));
    exec(QStringLiteral("INSERT INTO ipbrecp (billno, datatype) VALUES ('B1', 1), ('B2', 2)"));
    // The deal1 and deal2 pairs cover both set, the second alone and the first alone; busi401
    // below adds neither. T9 has no company, which leaves P2 without a name.
    exec(QStringLiteral("INSERT INTO business (appno, titleno, deal1, deal2) VALUES ('P1', 'T1', 1, 1), ('P2', 'T9', 0, 1), ('P3', 'T1', 1, 0)"));
    exec(QStringLiteral("INSERT INTO busi401 (appno, titleno, deal1, deal2) VALUES ('P1', 'T1', 0, 0)"));
    exec(QStringLiteral("INSERT INTO recpseq (tradeno, titleno) VALUES ('Q1', 'T1'), ('Q2', 'T9')"));
    exec(QStringLiteral("INSERT INTO ga.company (titleno, titlename) VALUES ('T1', '甲公司')"));
    exec(QStringLiteral("INSERT INTO st.sup (supno, paytype, payday) VALUES ('S1', 1, 0), ('S2', 2, 30)"));
    // S7 is no stored supplier, so G2 must still be listed, with an empty supplier name.
    exec(QStringLiteral("INSERT INTO st.goods (goodno, supno) VALUES ('G1', 'S2'), ('G2', 'S7')"));
    exec(QStringLiteral("UPDATE st.sup SET supname = '乙廠商' WHERE supno = 'S2'"));
    struct Case {
        const char* member;
        int column;   // 1-based
        // One text for each row, in key order, as no other sort is chosen. The two blanks of the
        // refund column stand between its parts even when one or both are missing: deal1 = 0 and
        // deal2 = 1 gives them in front of the second text, and 0 and 0 gives them alone.
        QStringList texts;
    } cases[] = {
        {"lookoutrbrs", 6, {"三聯式/電子計算機", "二聯式", "收銀機/三聯發票"}},
        {"lookoutrbrs", 7, {"是", "否", "否"}},
        {"lookoutrbrs", 8, {"否", "是", "否"}},
        {"lookoutrbrs", 11, {"應稅", "零稅率", "免稅"}},
        {"lookobrbrs", 2, {"銷退", "銷貨折讓"}},
        {"lookipbrbrs", 2, {"進退", "進貨折讓"}},
        {"lookbusi403brs", 15, {"利用存款帳戶劃撥  領取退稅支票", "  領取退稅支票", "利用存款帳戶劃撥  "}},
        {"lookbusi403brs", 6, {"甲公司", "", "甲公司"}},   // a missing company: no name
        {"lookbusi401brs", 11, {"  "}},
        {"lookbusi401brs", 6, {"甲公司"}},
        {"lookrecpseqbrs", 5, {"甲公司", ""}},
        {"looksupbrs", 11, {"貨到0期票", "月結30期票"}},
        {"lookgoodbrs", 12, {"乙廠商", ""}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.member) + " column " + std::to_string(k.column));
        // Comparing whole lists also catches a row that a join dropped or doubled.
        browse(member(k.member), [&](BrowseWindow& w) { EXPECT_EQ(column(w, k.column - 1), k.texts); });
    }
}

// The two application browses share their first columns and then show their form's own, each
// under its header in its place.
TEST_F(BrowseWindowsTest, TheApplicationBrowsesShowTheSharedColumnsThenTheirOwn)
{
    // Nine headers; with six of its own lookbusi403brs comes to 15 columns and with three
    // lookbusi401brs to 12, the counts in members().
    const QStringList shared = {"序號", "所屬年份", "所屬月份", "建立日期", "公司代號", "公司名稱", "發票月份起", "發票月份迄", "銷售額總計"};
    const struct {
        const char* member;
        QStringList own;
    } cases[] = {
        {"lookbusi403brs", {"不得抵扣比率%", "得扣抵之進項稅額", "內含銷售土地", "固定資產", "使用發票分數", "本期應退稅額處理方式"}},
        {"lookbusi401brs", {"內含銷售固定資產", "本期應退稅額處理方式", "使用發票分數"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.member);
        // No rows are stored: the headers must be there for an empty cursor too.
        browse(member(k.member), [&](BrowseWindow& w) {
            QStringList headers;
            for (int c = 0; c < w.Showgrid1->model()->columnCount(); ++c)
                headers << w.Showgrid1->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_EQ(headers, shared + k.own);
        });
    }
}

TEST_F(BrowseWindowsTest, AnEmptyCursorShowsAnEmptyGridAndOkHandsBackABlankKey)
{
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        browse(m, [](BrowseWindow& w) {
            EXPECT_EQ(w.Showgrid1->model()->rowCount(), 0);
            // A search with no rows to compare must leave the window working, so that OK can still
            // close it.
            search(w, QStringLiteral("K"));
            QTest::mouseClick(w.Showgrid1->Command1, Qt::LeftButton);
        });
        // Trimmed because the width is not the point here: the caller's own blank and a padded
        // blank key both pass.
        EXPECT_TRUE(core::globals().text(QLatin1String(m.handBack)).trimmed().isEmpty());
    }
}

}  // namespace
