// The input register window: the raised serial shown at New and taken at save, with the
// totals the save sets; the closing lock of the input side's own closing date; a track refusal
// that says what was looked for and where tracks are set up.

#include "registers/windows/elsrecp.h"

#include "../../core/set_mark.h"
#include "core/init.h"
#include "framework/bars/cmdmenu.h"
#include "framework/base/stdforms.h"
#include "framework/controls/fgetkey.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "support/boxes.h"
#include "support/temp_site.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tav;
using framework::cmdmenu;
using registers::windows::Elsrecp;

namespace {

void exec(const QString& sql)
{
    ASSERT_TRUE(store::connection().exec(sql)) << store::connection().lastError().toStdString();
}

QString scalar(const char* sql) { return store::connection().scalar(QString::fromUtf8(sql)).toString(); }

class ElsrecpWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        test::setMark(31, QStringLiteral("0"));
        test::setMark(308, QStringLiteral("0"));
        test::setMark(309, QStringLiteral("A"));
        test::setMark(113, QStringLiteral("1"));
        core::Init(2);
        exec(QStringLiteral("INSERT INTO ga.company (titleno, clsdate, clsdate1) VALUES ('C1', '2026-03-31', '')"));
        exec(QStringLiteral("INSERT INTO rphitem (monthno, taxtype, recphead) VALUES ('11504', '3', 'AB')"));
        exec(QStringLiteral("INSERT INTO seqno (inpseqno) VALUES ('A00005')"));
        exec(QStringLiteral("INSERT INTO elsrecp (billno, titleno, monthno) VALUES ('A00009', 'C1', '11503')"));
    }
    test::TempSite site;
};

}  // namespace

TEST_F(ElsrecpWindow, NewShowsTheRaisedSerialAndSaveTakesItWithTheTotals)
{
    Elsrecp w;
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    EXPECT_EQ(w.header()->value(QStringLiteral("billno")).toString(), QStringLiteral("A00010"));
    EXPECT_EQ(scalar("SELECT inpseqno FROM seqno"), QStringLiteral("A00005"));
    w.header()->replace(QStringLiteral("titleno"), QStringLiteral("C1"));
    w.header()->replace(QStringLiteral("monthno"), QStringLiteral("11504"));
    w.refreshForm();
    store::Cursor* l = w.session().cursor(QStringLiteral("elsritem_v"));
    for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(l->append());
        l->replace(QStringLiteral("line_no"), i);
        l->replace(QStringLiteral("recpfmt"), QStringLiteral("21"));
        l->replace(QStringLiteral("recpdate"), QDate(2026, 4, 10));
        l->replace(QStringLiteral("recphead"), QStringLiteral("AB"));
        l->replace(QStringLiteral("recpno3"), QStringLiteral("1234567%1").arg(i));
        l->replace(QStringLiteral("taxno"), QStringLiteral("1"));
        l->replace(QStringLiteral("idno"), QStringLiteral("12345676"));
        l->replace(QStringLiteral("amount"), 1000 * i);
        l->replace(QStringLiteral("tax"), 50 * i);
    }
    w.toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(w.pcondflag, framework::COND_IDLE);
    EXPECT_EQ(scalar("SELECT inpseqno FROM seqno"), QStringLiteral("A00010"));
    EXPECT_EQ(scalar("SELECT inpamt || '/' || taxamt FROM elsrecp WHERE billno = 'A00010'"), QStringLiteral("3000/150"));
}

TEST_F(ElsrecpWindow, TheInputClosingDateLocksEditing)
{
    Elsrecp w;   // opens on A00009, period 11503: closed by clsdate, not by clsdate1
    test::Boxes boxes;
    boxes.expect(QStringLiteral("此公司的關帳日期為115.03.31，不可修改此資料"));
    w.toolbar()->click(cmdmenu::Edit);
    EXPECT_EQ(w.pcondflag, framework::COND_IDLE);
}

// A track kept under a period's odd first month (as a clerk who typed 11505 keeps it) and
// letters never set up: the save's refusal names the letters and the period looked in, and
// where tracks are set up; nothing is written and the entry stays open.
TEST_F(ElsrecpWindow, ATrackRefusalNamesTheLettersThePeriodAndWhereTracksAreSetUp)
{
    exec(QStringLiteral("INSERT INTO rphitem (monthno, taxtype, recphead) VALUES ('11505', '3', 'GH')"));
    const struct {
        const char* letters;
        const char* refusal;
    } cases[] = {
        {"GH", "W項次 [          1 ] 字軌輸入有錯：所屬年月 11506 查不到三聯字軌 GH，字軌請在發票字軌資料建立"},
        {"XY", "W項次 [          1 ] 字軌輸入有錯：所屬年月 11506 查不到三聯字軌 XY，字軌請在發票字軌資料建立"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letters);
        Elsrecp w;
        test::Boxes boxes;
        w.toolbar()->click(cmdmenu::New);
        w.header()->replace(QStringLiteral("titleno"), QStringLiteral("C1"));
        w.header()->replace(QStringLiteral("monthno"), QStringLiteral("11506"));
        w.refreshForm();
        store::Cursor* l = w.session().cursor(QStringLiteral("elsritem_v"));
        ASSERT_TRUE(l->append());
        l->replace(QStringLiteral("line_no"), 1);
        l->replace(QStringLiteral("recpfmt"), QStringLiteral("21"));
        l->replace(QStringLiteral("recpdate"), QDate(2026, 5, 10));
        l->replace(QStringLiteral("recphead"), QString::fromLatin1(c.letters));
        l->replace(QStringLiteral("recpno3"), QStringLiteral("12345671"));
        l->replace(QStringLiteral("taxno"), QStringLiteral("1"));
        l->replace(QStringLiteral("idno"), QStringLiteral("12345676"));
        l->replace(QStringLiteral("amount"), 1000);
        l->replace(QStringLiteral("tax"), 50);
        boxes.expect(QString::fromUtf8(c.refusal).mid(1));
        w.toolbar()->click(cmdmenu::Save);
        EXPECT_EQ(boxes.shown().value(0), QString::fromUtf8(c.refusal));
        EXPECT_EQ(w.pcondflag, framework::COND_NEW);
        EXPECT_EQ(scalar("SELECT count(*) FROM elsritem"), QStringLiteral("0"));
        w.toolbar()->click(cmdmenu::Abort);
    }
}
