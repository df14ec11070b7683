// The customer browse `lookctmbrs` over the caller's copy of the customer table: every sort
// order with its marked column, the quick search landing on the first key not below the
// text in that order (Big5 order for Chinese), the choices, cancel and the terms column.

#include "core/globals.h"
#include "core/tempfile.h"
#include "framework/controls/getkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/patterns/browse_window.h"
#include "lookup_site.h"
#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/schema_def.h"

#include <QLineEdit>

using namespace tav;
using namespace tav::framework;

namespace {

const QString kBlanks(10, QLatin1Char(' '));

class LookctmbrsTest : public test::LookupSite {
protected:
    void SetUp() override
    {
        LookupSite::SetUp();
        exec(QStringLiteral(
            "INSERT INTO ctm (ctmno, ctmname, tel1, fax1, idno, addressc, paytype, payday, debtday) VALUES "
            "('C000123', '林公司', '02-555', '03-9', '22222222', '臺中市', 1, 30, 25), "
            "('C0002', '王商行', '01-777', '05-1', '11111111', '高雄市', 2, 0, 5), "
            "('A01', '陳記', '09-1', '01-2', '33333333', '臺北市', 1, 15, 0), "
            "('O''B', '甲乙', '05-3', '02-2', '00000000', '新竹市', 2, 60, 10), "
            "('b01', '乙方', '''quote', '09-9', '44444444', '嘉義市', 0, 7, 1)"));
        // The caller's steps: ten blanks in cCtmno, every field of every customer in a cursor
        // of a new name, selected at its first row.
        core::globals().setText(QStringLiteral("cCtmno"), kBlanks);
        const store::TableDef* ctm = store::findTable(QStringLiteral("ctm"));
        ASSERT_TRUE(ctm);
        QStringList names;
        for (const store::FieldDef& f : ctm->fields)
            names << f.name;
        alias = core::tempfile(QStringLiteral("C"));
        store::Cursor* c = caller.session().query(QStringLiteral("SELECT %1 FROM ctm").arg(names.join(QLatin1String(", "))), {}, alias,
                                                  ctm->fields);
        ASSERT_TRUE(c);
        caller.session().select(alias);
        c->goTop();
    }
    void browse(const std::function<void(BrowseWindow&)>& drive)
    {
        pickFrom<BrowseWindow>(caller, QStringLiteral("lookctmbrs"), QVariant(), drive);
    }
    static void sortBy(BrowseWindow& w, const QString& text) { w.Combo1->setEditText(text); }
    static void search(BrowseWindow& w, const QString& text)
    {
        w.GETKEY1->Text1->setFocus();
        w.GETKEY1->Text1->setText(text);
        QTest::keyClick(w.GETKEY1->Text1, Qt::Key_Tab);   // the search runs as the focus leaves the box
    }
    static QString currentKey(BrowseWindow& w)
    {
        const store::Cursor* c = w.Showgrid1->model()->cursor();
        return c->eof() || c->bof() ? QString() : c->value(QStringLiteral("ctmno")).toString();
    }
    framework::stdforms caller{QStringLiteral("ctm")};
    QString alias;
};

TEST_F(LookctmbrsTest, ItOpensSortedByCodeWithTheCodeMarkedAndTheFirstCustomerCurrent)
{
    browse([&](BrowseWindow& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("客戶基本資料瀏覽"));
        EXPECT_EQ(w.pfuture1.toString().compare(alias, Qt::CaseInsensitive), 0);
        EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("客戶代號"));
        EXPECT_EQ(w.markedColumn(), 0);
        EXPECT_EQ(w.Showgrid1->model()->columnCount(), 15);
        EXPECT_EQ(columnTexts(w.Showgrid1, 0), (QStringList{"A01", "C000123", "C0002", "O'B", "b01"}));
        EXPECT_EQ(currentKey(w), QStringLiteral("A01"));
        EXPECT_EQ(w.Showgrid1->Grid1->currentIndex().column(), 0);
    });
}

TEST_F(LookctmbrsTest, EverySortOrdersTheListAndMarksItsColumn)
{
    struct Case {
        const char* sort;
        int column;
        QStringList keys;
    } cases[] = {
        {"客戶名稱", 1, {"b01", "C0002", "O'B", "C000123", "A01"}},   // Big5: 乙 王 甲 林 陳
        {"統一編號", 4, {"O'B", "C0002", "C000123", "A01", "b01"}},
        {"電話", 2, {"b01", "C0002", "C000123", "O'B", "A01"}},
        {"傳真", 3, {"A01", "O'B", "C000123", "C0002", "b01"}},
        {"公司地址", 5, {"C0002", "O'B", "b01", "C000123", "A01"}},   // Big5: 高 新 嘉 臺中 臺北
        {"客戶代號", 0, {"A01", "C000123", "C0002", "O'B", "b01"}},
    };
    browse([&](BrowseWindow& w) {
        for (const Case& k : cases) {
            SCOPED_TRACE(k.sort);
            sortBy(w, QString::fromUtf8(k.sort));
            EXPECT_EQ(columnTexts(w.Showgrid1, 0), k.keys);
            EXPECT_EQ(w.markedColumn(), k.column);
            EXPECT_EQ(currentKey(w), k.keys.first());
            EXPECT_EQ(w.Showgrid1->Grid1->currentIndex().column(), k.column);
        }
        // A text that names no sort field keeps the order and marks nothing.
        sortBy(w, QStringLiteral("客戶名稱"));
        sortBy(w, QStringLiteral("名稱"));
        EXPECT_EQ(w.markedColumn(), -1);
        EXPECT_TRUE(w.sortChanged());
        EXPECT_EQ(columnTexts(w.Showgrid1, 0), (QStringList{"b01", "C0002", "O'B", "C000123", "A01"}));
        EXPECT_EQ(currentKey(w), QStringLiteral("b01"));
    });
}

TEST_F(LookctmbrsTest, TheQuickSearchLandsOnTheFirstKeyNotBelowTheText)
{
    struct Case {
        const char* sort;
        const char* text;
        QString key;   // empty: past the last row
        int focus;
    } cases[] = {
        {"客戶代號", "C0001", QStringLiteral("C000123"), 0},
        {"客戶代號", "  C0002  ", QStringLiteral("C0002"), 0},   // without its blanks
        {"客戶代號", "O'", QStringLiteral("O'B"), 0},             // a quote finds what it says
        {"客戶代號", "a", QStringLiteral("b01"), 0},              // capitals before small letters
        {"客戶代號", "c", QString(), 0},                          // above every key
        {"客戶名稱", "甲", QStringLiteral("O'B"), 1},
        {"客戶名稱", "丙", QStringLiteral("O'B"), 1},             // no name begins so: the next one
        {"客戶名稱", "龍", QString(), 1},
        {"電話", "'q", QStringLiteral("b01"), 2},
        {"公司地址", "臺", QStringLiteral("C000123"), 5},
        {"統一編號", "3", QStringLiteral("A01"), 4},
        {"客戶名稱", "", QStringLiteral("b01"), 7},               // empty: only to the first row, the column kept
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.sort) + " '" + k.text + "'");
        browse([&](BrowseWindow& w) {
            sortBy(w, QString::fromUtf8(k.sort));
            w.Showgrid1->Grid1->setCurrentIndex(w.Showgrid1->model()->index(2, 7));   // somewhere else first
            search(w, QString::fromUtf8(k.text));
            EXPECT_EQ(currentKey(w), k.key);
            if (!k.key.isEmpty())
                EXPECT_EQ(w.Showgrid1->Grid1->currentIndex().column(), k.focus);
            QTest::mouseClick(w.Showgrid1->Command1, Qt::LeftButton);
        });
        // OK hands back the current code at its width, ten blanks past the last row.
        EXPECT_EQ(core::globals().text(QStringLiteral("cCtmno")), k.key.leftJustified(10));
    }
}

TEST_F(LookctmbrsTest, AfterTheRowsChangeTheSearchStillFindsTheFirstRowNotBelow)
{
    browse([&](BrowseWindow& w) {
        sortBy(w, QStringLiteral("客戶名稱"));
        // A row appended after the order was built, out of that order: the search passes
        // over the rows in their present order instead.
        store::Cursor* c = w.Showgrid1->model()->cursor();
        QVariantList row(qsizetype(c->fields().size()));
        row[c->fieldIndex(QStringLiteral("ctmno"))] = QStringLiteral("Z9");
        row[c->fieldIndex(QStringLiteral("ctmname"))] = QStringLiteral("丁");
        ASSERT_TRUE(c->appendRow(row));
        w.Showgrid1->model()->reload();
        search(w, QStringLiteral("林"));
        EXPECT_EQ(currentKey(w), QStringLiteral("C000123"));
        search(w, QStringLiteral("龍"));
        EXPECT_EQ(currentKey(w), QString());
    });
}

TEST_F(LookctmbrsTest, TheCodeAndTheNameChooseCancelLeavesTheCallersValue)
{
    struct Case {
        const char* what;
        std::function<void(BrowseWindow&)> act;
        QString handedBack;
    } cases[] = {
        {"double-click on a code", [](BrowseWindow& w) { doubleClickCell(w.Showgrid1->Grid1, 1, 0); }, QStringLiteral("C000123   ")},
        {"double-click on a name", [](BrowseWindow& w) { doubleClickCell(w.Showgrid1->Grid1, 2, 1); }, QStringLiteral("C0002     ")},
        {"Enter on a code", [](BrowseWindow& w) { enterOnCell(w.Showgrid1->Grid1, 3, 0); }, QStringLiteral("O'B       ")},
        {"double-click on a phone, then cancel", [](BrowseWindow& w) {
             doubleClickCell(w.Showgrid1->Grid1, 1, 2);
             EXPECT_TRUE(w.isVisible());
             QTest::mouseClick(w.Showgrid1->Command2, Qt::LeftButton);
         }, kBlanks},
        {"OK on the first", [](BrowseWindow& w) { QTest::mouseClick(w.Showgrid1->Command1, Qt::LeftButton); }, QStringLiteral("A01       ")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        core::globals().setText(QStringLiteral("cCtmno"), kBlanks);
        browse([&](BrowseWindow& w) {
            k.act(w);
            EXPECT_FALSE(w.isVisible());
        });
        EXPECT_EQ(core::globals().text(QStringLiteral("cCtmno")), k.handedBack);
        EXPECT_TRUE(caller.session().used(alias));   // the caller closes its cursor itself
    }
}

TEST_F(LookctmbrsTest, TheTermsOfPaymentRunTogether)
{
    browse([&](BrowseWindow& w) {
        EXPECT_EQ(w.Showgrid1->model()->headerData(12, Qt::Horizontal).toString(), QStringLiteral("付款方式"));
        EXPECT_EQ(columnTexts(w.Showgrid1, 12),
                  (QStringList{"貨到15期票", "貨到30期票", "月結0期票", "月結60期票", "月結7期票"}));
    });
}

TEST_F(LookctmbrsTest, AnEmptyCustomerTableHandsBackTenBlanks)
{
    caller.session().close(alias);
    const store::TableDef* ctm = store::findTable(QStringLiteral("ctm"));
    ASSERT_TRUE(caller.session().query(QStringLiteral("SELECT ctmno, ctmname FROM ctm WHERE 0"), {}, alias,
                                       {ctm->fields[0], ctm->fields[1]}));
    caller.session().select(alias);
    core::globals().setText(QStringLiteral("cCtmno"), QStringLiteral("X"));
    browse([&](BrowseWindow& w) {
        EXPECT_EQ(w.Showgrid1->model()->rowCount(), 0);
        search(w, QStringLiteral("A"));
        QTest::mouseClick(w.Showgrid1->Command1, Qt::LeftButton);
    });
    EXPECT_EQ(core::globals().text(QStringLiteral("cCtmno")), kBlanks);
}

}  // namespace
