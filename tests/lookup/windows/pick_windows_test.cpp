// The pick windows of the key boxes, each opened by name on a filled database: where its list
// starts for a given value, how it chooses and cancels, the key at its full width, the names
// looked up in the caller's tables and the amounts in the amount mask.

#include "core/globals.h"
#include "framework/patterns/pick_window.h"
#include "lookup/windows/pick_windows.h"
#include "lookup_site.h"
#include "platform/store/catalogue.h"
#include "platform/store/schema_def.h"

using namespace tav;
using namespace tav::framework;

namespace {

// Opens pick windows by name from a calling window and checks the rows they list, the actions that
// choose a row and the key that comes back. Most tests loop over kPickers, whose tables all get
// the same five keys in SetUp(), so one set of expected rows serves every picker. pickFrom() runs
// a test's lambda while the window is modal, and the answer is compared after it has closed. Tests
// that need names or amounts add rows of their own, with keys that sort between the shared ones.
struct Picker {
    const char* name;
    const char* table;
    const char* key;
};

// Every pick window of a search view, with the table and key its view lists.
const Picker kPickers[] = {
    {"seekcompany", "company", "titleno"}, {"seekoutrecp", "outrecp", "recpno"}, {"seekgood", "goods", "goodno"},
    {"seekctm", "ctm", "ctmno"},           {"seekinprecp", "inprecp", "recpno"}, {"seeksup", "sup", "supno"},
    {"seekobrecp", "obrecp", "billno"},    {"seekipbrecp", "ipbrecp", "billno"}, {"seekelsrecp", "elsrecp", "billno"},
    {"seekbusi", "business", "appno"},     {"seekbusi1", "busi401", "appno"},    {"seekhelp", "helpkv", "helpno"},
    {"seektrecp", "trecp", "billno"},      {"seekwaker", "waker", "wakerno"},    {"seekrecpseq", "recpseq", "tradeno"},
    {"seekrecphead", "rphead", "monthno"},
};

// The keys of every table, in machine order: a quote, digits before capitals before small letters.
const QStringList kKeys = {"A01", "S'Q", "S000123", "S0002", "b01"};

// Reads the width from the store's catalogue, so the expected padding follows the table
// definition. An unknown table or field gives 0, and leftJustified(0) then leaves the key
// unpadded. With a width of 10, S'Q is expected with seven blanks behind it.
int keyWidth(const Picker& p)
{
    const store::TableDef* t = store::findTable(QString::fromLatin1(p.table));
    const store::FieldDef* f = t ? store::findField(t->fields, QString::fromLatin1(p.key)) : nullptr;
    return f ? f->width : 0;
}

class PickWindowsTest : public test::LookupSite {
protected:
    // The base class goes first, as it sets up the site and registers the windows. Then 16 tables
    // get 5 keys each, with only the key column named. Table and column names are put into the
    // text because a placeholder can stand only for a value; the key is bound, so the quote in S'Q
    // needs no doubling.
    void SetUp() override
    {
        LookupSite::SetUp();
        for (const Picker& p : kPickers)
            for (const QString& key : kKeys)
                exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(QString::fromLatin1(p.table), QString::fromLatin1(p.key)),
                     {key});
    }
    // The window the pickers are called from. As a member it is built before SetUp() runs and
    // destroyed after TearDown().
    framework::stdforms caller{QStringLiteral("caller")};
};

// Checks the starting row against plain character order. From S0001 the list drops A01 and S'Q,
// since a quote sorts before a digit, and keeps S000123, which is longer than the value and so
// above it. From a only b01 remains, because capitals sort before small letters.
TEST_F(PickWindowsTest, EachListStartsAtTheFirstKeyNotBelowTheValue)
{
    // value is what the key box holds, keys the complete first column expected for it, in order.
    struct Case {
        QString value;
        QStringList keys;
    } cases[] = {
        {QString(15, QLatin1Char(' ')), kKeys},   // a blank box lists every row
        {QStringLiteral("S0001"), {"S000123", "S0002", "b01"}},
        {QStringLiteral("S0002     "), {"S0002", "b01"}},   // trailing blanks do not count
        {QStringLiteral("S'"), {"S'Q", "S000123", "S0002", "b01"}},   // a quote is a character like another
        {QStringLiteral("a"), {"b01"}},
        {QStringLiteral("c"), {}},   // above every key: the empty list
    };
    // Each picker is opened once for each value, and the lambda may refer to p and k because
    // pickFrom() returns only after the window has closed.
    for (const Picker& p : kPickers) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(p.name) + " from '" + k.value.toStdString() + "'");
            const PickAnswer a = pickFrom<PickWindow>(caller, QString::fromLatin1(p.name), k.value, [&](PickWindow& w) {
                EXPECT_EQ(w.name(), QStringLiteral("stdforms"));
                EXPECT_EQ(columnTexts(w.Showgrid1, 0), k.keys);
                // An empty list has no cell to be current, so the check is made only when there
                // are rows.
                if (!k.keys.isEmpty()) {
                    EXPECT_EQ(w.Showgrid1->Grid1->currentIndex().row(), 0);   // the first row offered is current
                    EXPECT_EQ(w.Showgrid1->Grid1->currentIndex().column(), 0);
                }
                // OK is pressed without moving, so the answer must be the first row listed. It
                // also closes the window, which keeps pickFrom() from releasing it.
                QTest::mouseClick(w.Showgrid1->Command1, Qt::LeftButton);
            });
            // OK hands back the key at the key's full width, blanks on an empty list.
            const QString expected = k.keys.isEmpty() ? QString() : k.keys.first();
            // For the value c the expected text is empty, and padding turns it into blanks at the
            // key's width; an empty list accepted with OK is thus not the same as a cancel.
            EXPECT_EQ(a.value.toString(), expected.leftJustified(keyWidth(p)));
        }
    }
}

// Mouse and keyboard differ on purpose here: a double-click chooses on the first two columns,
// Enter only on the first. OK takes the current row whichever column is current.
TEST_F(PickWindowsTest, TheKeyColumnAndTheSecondChooseTheOthersDoNot)
{
    const auto notChosen = QStringLiteral("NOSHOW");
    struct Case {
        const char* what;
        std::function<void(PickWindow&)> act;
        int chosenRow;   // -1: nothing chosen, the window stays open until cancelled
    } cases[] = {
        {"double-click on the key", [](PickWindow& w) { doubleClickCell(w.Showgrid1->Grid1, 2, 0); }, 2},
        {"double-click on the second column", [](PickWindow& w) { doubleClickCell(w.Showgrid1->Grid1, 3, 1); }, 3},
        {"double-click on the third column", [](PickWindow& w) { doubleClickCell(w.Showgrid1->Grid1, 3, 2); }, -1},
        {"Enter on the key", [](PickWindow& w) { enterOnCell(w.Showgrid1->Grid1, 1, 0); }, 1},
        {"Enter on the second column", [](PickWindow& w) { enterOnCell(w.Showgrid1->Grid1, 1, 1); }, -1},
        {"OK on the row moved to", [](PickWindow& w) {
             // Row 4 is b01. The current cell is put in the second column, where Enter would not
             // choose, to show that OK goes by the row alone.
             w.Showgrid1->Grid1->setCurrentIndex(w.Showgrid1->model()->index(4, 1));
             QTest::mouseClick(w.Showgrid1->Command1, Qt::LeftButton);
         }, 4},
        {"cancel after a move", [](PickWindow& w) {
             // Moving to the last row first shows that a cancel answers NOSHOW and not the key of
             // the row left current.
             w.Showgrid1->Grid1->setCurrentIndex(w.Showgrid1->model()->index(4, 0));
             QTest::mouseClick(w.Showgrid1->Command2, Qt::LeftButton);
         }, -1},
    };
    for (const Picker& p : kPickers) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(p.name) + ": " + k.what);
            bool stillOpen = false;
            // Every shared key sorts at or after A, so the window lists them all and a row number
            // in the grid is also the index into kKeys.
            const PickAnswer a = pickFrom<PickWindow>(caller, QString::fromLatin1(p.name), QStringLiteral("A"), [&](PickWindow& w) {
                // The word third in the case's label decides whether the action is skipped on a
                // two-column list, so a relabelled case must keep it. When skipped, the window
                // stays open and is cancelled below, which still fits the expected NOSHOW.
                if (w.Showgrid1->model()->columnCount() > 2 || !QByteArray(k.what).contains("third"))
                    k.act(w);   // (a list of two columns has no third)
                // Has to be read inside the lambda and before the cancel click, since the window
                // is closed in any case by the time pickFrom() returns.
                stillOpen = w.isVisible();
                if (stillOpen)
                    QTest::mouseClick(w.Showgrid1->Command2, Qt::LeftButton);
            });
            if (k.chosenRow >= 0) {
                // The action itself must have closed the window; otherwise the cancel click would
                // have done so.
                EXPECT_FALSE(stillOpen);
                EXPECT_EQ(a.value.toString(), kKeys[k.chosenRow].leftJustified(keyWidth(p)));
            } else {
                EXPECT_EQ(a.value.toString(), notChosen);   // cancel: exactly "NOSHOW", never the value
            }
        }
    }
}

// After Esc the window must still be visible, and its own cancel button is what ends it and gives
// NOSHOW.
TEST_F(PickWindowsTest, EscDoesNotCloseAPickWindow)
{
    const PickAnswer a = pickFrom<PickWindow>(caller, QStringLiteral("seekcompany"), QString(), [](PickWindow& w) {
        QTest::keyClick(w.Showgrid1->Grid1, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        QTest::mouseClick(w.Showgrid1->Command2, Qt::LeftButton);
    });
    EXPECT_EQ(a.value.toString(), QStringLiteral("NOSHOW"));
}

// Each table gets K1 with a code that has a name and K2 with the code X9, which neither company
// nor sup holds. The list must show the name for K1 and a blank for K2, and K2 must still be
// choosable.
TEST_F(PickWindowsTest, NamesAreLookedUpInTheCallersTablesAndBlankWhenMissing)
{
    exec(QStringLiteral("INSERT INTO company (titleno, titlename) VALUES ('T1', '甲公司')"));
    exec(QStringLiteral("INSERT INTO sup (supno, supname) VALUES ('P1', '乙廠商')"));
    // codeField is the column of the picker's table that holds the code, known a code with a name;
    // nameColumn counts from 0, so 3 is the fourth column.
    struct Case {
        const char* picker;
        const char* table;
        const char* key;
        const char* codeField;
        const char* known;
        int nameColumn;
        const char* name;
    } cases[] = {
        {"seekelsrecp", "elsrecp", "billno", "titleno", "T1", 3, "甲公司"},
        {"seekbusi", "business", "appno", "titleno", "T1", 3, "甲公司"},
        {"seekbusi1", "busi401", "appno", "titleno", "T1", 3, "甲公司"},
        {"seekrecpseq", "recpseq", "tradeno", "titleno", "T1", 3, "甲公司"},
        {"seekipbrecp", "ipbrecp", "billno", "supno", "P1", 3, "乙廠商"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.picker);
        const QString t = QString::fromLatin1(k.table), key = QString::fromLatin1(k.key), code = QString::fromLatin1(k.codeField);
        exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES ('K1', ?), ('K2', 'X9')").arg(t, key, code), {QString::fromLatin1(k.known)});
        // The prefix matches both seekbusi and seekbusi1, whose tables each have a titlename of
        // their own. Setting it to another text shows that the list takes the name from company.
        if (QByteArray(k.picker).startsWith("seekbusi"))   // the return's own stored name is not the one shown
            exec(QStringLiteral("UPDATE %1 SET titlename = '舊名稱' WHERE appno = 'K1'").arg(t));
        const PickAnswer a = pickFrom<PickWindow>(caller, QString::fromLatin1(k.picker), QStringLiteral("K"), [&](PickWindow& w) {
            // Starting from K, the new rows come first and the shared keys from S'Q on follow, so
            // only the first two rows are compared.
            EXPECT_EQ(columnTexts(w.Showgrid1, 0).mid(0, 2), (QStringList{"K1", "K2"}));
            EXPECT_EQ(columnTexts(w.Showgrid1, k.nameColumn).mid(0, 2), (QStringList{QString::fromUtf8(k.name), QString()}));
            doubleClickCell(w.Showgrid1->Grid1, 1, 0);   // a row without a name can still be chosen
        });
        EXPECT_EQ(a.value.toString(), QStringLiteral("K2        "));
    }
}

// Sets an amount and a mask before each opening and reads the amount column as text. The text
// fills the mask's width: 9999999999.99 has 13 positions, so 1234.50 comes with six blanks in
// front. Without decimals in the mask, -12.4 shows as -12.
TEST_F(PickWindowsTest, AmountsShowInTheAmountMask)
{
    struct Picker2 {
        const char* picker;
        const char* table;
        const char* key;
        int column;
    } pickers[] = {{"seekoutrecp", "outrecp", "recpno", 4}, {"seekinprecp", "inprecp", "recpno", 4},
                   {"seekobrecp", "obrecp", "billno", 4}, {"seekipbrecp", "ipbrecp", "billno", 4}};
    struct Case {
        QString camopic;
        double amount;
        QString shown;
    } cases[] = {
        {QString(), 1234.5, QStringLiteral("          1235")},   // no window set the mask: whole units
        {QStringLiteral("9999999999.99"), 1234.5, QStringLiteral("      1234.50")},
        {QStringLiteral("9999999999999"), -12.4, QStringLiteral("          -12")},
    };
    for (const Picker2& p : pickers) {
        // Inserted once per table; the cases then only update the amount, so the key M1 is not
        // stored twice.
        exec(QStringLiteral("INSERT INTO %1 (%2, tamount) VALUES ('M1', 0)").arg(QString::fromLatin1(p.table), QString::fromLatin1(p.key)));
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(p.picker) + " " + k.camopic.toStdString());
            exec(QStringLiteral("UPDATE %1 SET tamount = ? WHERE %2 = 'M1'").arg(QString::fromLatin1(p.table), QString::fromLatin1(p.key)),
                 {k.amount});
            core::globals().setText(QStringLiteral("camopic"), k.camopic);
            // M1 sorts after A01 and before S'Q, so starting from it puts the row at 0. The lambda
            // leaves the window open and pickFrom() releases it; the answer is not looked at.
            pickFrom<PickWindow>(caller, QString::fromLatin1(p.picker), QStringLiteral("M1"), [&](PickWindow& w) {
                EXPECT_EQ(w.Showgrid1->model()->headerData(p.column, Qt::Horizontal).toString(), QStringLiteral("發票金額"));
                EXPECT_EQ(w.Showgrid1->model()->text(0, p.column), k.shown);
            });
        }
    }
    // Empties the mask again, so the last case's mask is not left behind in the globals.
    core::globals().setText(QStringLiteral("camopic"), QString());
}

TEST_F(PickWindowsTest, EveryPickerIsRegisteredAndCaptioned)
{
    const QStringList names = lookup::windows::pickWindowNames();
    // A fixed count: a window added to or taken from pickWindowNames() has to change it here too.
    EXPECT_EQ(names.size(), 17);
    for (const QString& n : names) {
        SCOPED_TRACE(n.toStdString());
        EXPECT_TRUE(core::windowRegistry().has(n));
        EXPECT_FALSE(lookup::windows::pickDeclaration(n).caption.isEmpty());
    }
    // seekbusi and seekbusi1 are told apart by the caption of their first column, blanks inside it
    // included.
    EXPECT_EQ(lookup::windows::pickDeclaration(QStringLiteral("seekbusi1")).columns.front().caption, QStringLiteral("序     別"));
    EXPECT_EQ(lookup::windows::pickDeclaration(QStringLiteral("seekbusi")).columns.front().caption, QStringLiteral("序     號"));
}

}  // namespace
