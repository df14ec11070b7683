// The input register window: the raised serial shown at New and taken at save, with the
// totals the save sets; the closing lock of the input side's own closing date.

#include "registers/windows/elsrecp.h"

#include "../../core/set_mark.h"
#include "core/init.h"
#include "framework/cmdmenu.h"
#include "framework/fgetkey.h"
#include "framework/stdforms.h"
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
