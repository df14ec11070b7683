// One two-month filing period from the bought range to the declaration media files, on a new
// site with the parameters a filing office sets: numbers taken from the range for ten sales
// invoices (one void, one zero-rate) written as the invoice save writes them, a sales return,
// five purchase invoices and a purchase return; both registers brought in and saved; the 401
// loaded and saved; the invoice media file and the return media file written through their
// windows and compared byte for byte with the files kept beside this test.
#include "../../core/set_mark.h"
#include "core/init.h"
#include "core/window_registry.h"
#include "framework/criteria_window.h"
#include "framework/framework_site.h"
#include "framework/simple_controls.h"
#include "invoices/number_taking.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "registers/bring_in.h"
#include "returns/return_load.h"
#include "returns/return_save.h"
#include "returns/windows/register_windows.h"
#include "support/boxes.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

using namespace tav;

namespace {

QByteArray kept(const char* name)
{
    QFile f(QStringLiteral(QT_TESTCASE_SOURCEDIR "/returns/windows/filing/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

class FilingPeriodTest : public test::FrameworkSite {
protected:
    void SetUp() override
    {
        FrameworkSite::SetUp();
        core::windowRegistry() = core::WindowRegistry();
        returns::windows::registerWindows(core::windowRegistry());
        test::setMark(31, QStringLiteral("0"));
        test::setMark(306, QStringLiteral("0"));
        test::setMark(307, QStringLiteral("T"));
        test::setMark(308, QStringLiteral("0"));
        test::setMark(309, QStringLiteral("P"));
        test::setMark(186, QStringLiteral("1"), QStringLiteral("_xsysmark2"));   // void lines pass the save
        test::setMark(187, QStringLiteral("1"), QStringLiteral("_xsysmark2"));   // zero-rate sales through customs
        core::Init(2);
    }
    void TearDown() override
    {
        core::windowRegistry().closeAll();
        core::windowRegistry() = core::WindowRegistry();
        FrameworkSite::TearDown();
    }

    // Brings the register of the side in for January and February and saves the entry.
    void bringInAndSave(registers::Register side)
    {
        const bool output = side == registers::Register::Output;
        const QString head = output ? QStringLiteral("trecp_v") : QStringLiteral("elsrecp_v");
        const QString items = output ? QStringLiteral("trecitem_v") : QStringLiteral("elsritem_v");
        store::DataSession session;
        store::Cursor* h = session.openView(head);
        ASSERT_TRUE(h && session.openView(items) && h->append());
        h->replace(QStringLiteral("titleno"), QStringLiteral("A01"));
        h->replace(QStringLiteral("monthno"), QStringLiteral("11502"));
        h->replace(QStringLiteral("datadate"), QDate(2026, 3, 5));
        session.requery(items);
        const registers::BringIn b = registers::bringIn(side, session, head, items,
                                                        {QStringLiteral("A01"), QDate(2026, 1, 1), QDate(2026, 2, 28)},
                                                        registers::msgboxPrompter());
        ASSERT_TRUE(b.changed);
        const registers::EntrySave s = registers::saveEntry(side, session, head, items, true, registers::msgboxPrompter());
        ASSERT_EQ(s.result, registers::SaveResult::Saved) << s.message.toStdString();
    }

    static void run(framework::CriteriaWindow* w, const QString& period, const QString& folder, const QString& written)
    {
        ASSERT_TRUE(w);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        for (const auto& [box, text] : {std::pair{"monthno", period}, std::pair{"path", folder},
                                        std::pair{"titleno", QStringLiteral("A01")}}) {
            auto* edit = qobject_cast<QLineEdit*>(w->controls()->entryWidget(QLatin1String(box)));
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        test::Boxes boxes;
        boxes.expect(QStringLiteral("進銷項媒體製作成功，路徑檔名[ ") + folder + QLatin1Char('/') + written + QStringLiteral(" ]"));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    }
};

TEST_F(FilingPeriodTest, ABoughtRangeToBothMediaFiles)
{
    // The company and its bought range of January and February of ROC 115.
    exec(QStringLiteral("INSERT INTO ga.company (titleno, titlename, idno, taxno, areano, busitypeno, tpayno, ap401no) "
                        "VALUES ('A01', '甲商行', '12345675', '351234567', 'A1', '1', '0', '98765432')"));
    exec(QStringLiteral("INSERT INTO rphitem (monthno, taxtype, recphead) VALUES ('11502', '3', 'AB'), ('11502', '3', 'CD'), "
                        "('11502', '3', 'EF')"));
    exec(QStringLiteral("INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3) "
                        "VALUES ('R1', 'A01', '11501', '11502', 'AB', '00000100', '00000149')"));
    // Ten sales invoices on the numbers taken, written as the invoice save writes them:
    // number, date, tax mark (1 taxable, 2 zero rate), void mark, buyer, amount, tax.
    struct Sale {
        const char* date;
        int taxmark;
        int outmark;
        const char* idno;
        int amount;
    } sales[] = {
        {"2026-01-05", 1, 0, "24536806", 1000}, {"2026-01-09", 1, 0, "24536806", 2000}, {"2026-01-15", 1, 1, "24536806", 500},
        {"2026-01-20", 2, 0, "", 8000},         {"2026-01-28", 1, 0, "53212539", 100}, {"2026-02-02", 1, 0, "24536806", 3000},
        {"2026-02-10", 1, 0, "53212539", 400},  {"2026-02-14", 1, 0, "53212539", 600},  {"2026-02-20", 1, 0, "24536806", 1200},
        {"2026-02-27", 1, 0, "53212539", 220},
    };
    QStringList numbers;
    for (const Sale& s : sales) {
        const QString no = invoices::getrecp("recpseq", "nowcount3", "rphead3", "1", "", 1, "R1");
        ASSERT_EQ(no.size(), 10) << no.toStdString();
        numbers << no;
        const int tax = s.taxmark == 1 ? s.amount / 20 : 0;
        exec(QStringLiteral("INSERT INTO outrecp (recpno, recpdate, recptype, taxmark, outmark, pmark, titleno, idno, ctmno, "
                            "amount, tax, tamount) VALUES (?, ?, 1, ?, ?, 1, 'A01', ?, 'K1', ?, ?, ?)"),
             {no, s.date, s.taxmark, s.outmark, s.idno, s.amount, tax, s.amount + tax});
    }
    EXPECT_EQ(numbers.first(), QStringLiteral("AB00000100"));
    EXPECT_EQ(numbers.last(), QStringLiteral("AB00000109"));
    // A sales return of part of the second invoice.
    exec(QStringLiteral("INSERT INTO obrecp (billno, datadate, titleno, recptype, idno, ctmno) "
                        "VALUES ('B1', '2026-02-12', 'A01', 1, '24536806', 'K1')"));
    exec(QStringLiteral("INSERT INTO obritem (billno, recpno, recpdate, amount, tax, taxmark) "
                        "VALUES ('B1', 'AB00000101', '2026-01-09', 200, 10, 1)"));
    // Five purchase invoices and a purchase return.
    exec(QStringLiteral(
        "INSERT INTO inprecp (recpno, recpdate, recptype, taxmark, titleno, idno, supno, amount, tax) VALUES "
        "('CD10000001', '2026-01-06', 1, 1, 'A01', '22099131', 'P1', 500, 25), "
        "('CD10000002', '2026-01-16', 1, 1, 'A01', '22099131', 'P1', 700, 35), "
        "('EF20000001', '2026-01-22', 1, 1, 'A01', '86517413', 'P2', 1200, 60), "
        "('EF20000002', '2026-02-05', 1, 1, 'A01', '86517413', 'P2', 300, 15), "
        "('CD10000003', '2026-02-18', 1, 1, 'A01', '22099131', 'P1', 900, 45)"));
    exec(QStringLiteral("INSERT INTO ipbrecp (billno, datadate, titleno, recptype, idno, supno) "
                        "VALUES ('Q1', '2026-02-20', 'A01', 1, '22099131', 'P1')"));
    exec(QStringLiteral("INSERT INTO ipbritem (billno, recpno, recpdate, amount, tax, taxmark) "
                        "VALUES ('Q1', 'CD10000002', '2026-01-16', 100, 5, 1)"));

    {
        // The void line (the fourth, after the return of the second invoice) is told and passes
    // by the pass mark; the export has no buyer.
        test::Boxes boxes;
        boxes.expect(QStringLiteral("項次 [          4 ] 此格式沒有此課稅別，請查證"))
            .expect(QStringLiteral("項次 [          5 ] 此項沒有統一編號嗎?"), 6);
        bringInAndSave(registers::Register::Output);
        bringInAndSave(registers::Register::Input);
    }
    // The clerk codes the purchases' deduction: purchases and expenses.
    exec(QStringLiteral("UPDATE elsritem SET datatype = '1'"));

    // The 401 of the period loaded from the registers and saved.
    {
        store::DataSession session;
        store::Cursor* row = session.openTable("busi401", "busi401", store::Buffering::Row);
        ASSERT_TRUE(row && row->append());
        row->replace("appno", "A0111502");
        row->replace("titleno", "A01");
        row->replace("titlename", "甲商行");
        row->replace("recpdatey", "115");
        row->replace("recpdatem", "02");
        row->replace("totuse", 10);
        returns::ReturnBoxes boxes;
        returns::CustomsPart customs;
        test::Boxes shown;
        ASSERT_EQ(returns::loadReturn(returns::ReturnForm::f401, {"A01", "115", "02", "", ""}, boxes, customs),
                  returns::LoadOutcome::Loaded);
        ASSERT_TRUE(boxes.writeTo(*row));
        ASSERT_EQ(returns::saveReturn(returns::ReturnForm::f401, *row), returns::SaveOutcome::Saved);
    }

    // Both media files through their windows.
    const QString folder = site.root() + QStringLiteral("/media");
    QDir().mkpath(folder);
    run(qobject_cast<framework::CriteriaWindow*>(core::windowRegistry().open("inioexp").window), "11502", folder,
        "12345675.txt");
    run(qobject_cast<framework::CriteriaWindow*>(core::windowRegistry().open("inbusi").window), "1150", folder,
        "12345675.TET");
    QFile txt(folder + "/12345675.txt"), tet(folder + "/12345675.TET");
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly) && tet.open(QIODevice::ReadOnly));
    const QByteArray invoicesFile = txt.readAll();
    const QByteArray returnFile = tet.readAll();
    if (qEnvironmentVariableIsSet("TAV_SHOW_MEDIA"))
        fprintf(stderr, "%s\n----\n%s\n", invoicesFile.constData(), returnFile.constData());
    EXPECT_EQ(invoicesFile.toStdString(), kept("12345675.txt").toStdString());
    EXPECT_EQ(returnFile.toStdString(), kept("12345675.TET").toStdString());
}

}  // namespace
