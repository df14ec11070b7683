// One two-month filing period from the bought range to the declaration media files, on a new
// site with the parameters a filing office sets: ten sales invoices (one void, one zero-rate)
// issued through the invoice save on numbers taken from the range, a sales return, five
// purchase invoices and a purchase return recorded through their windows; both registers
// brought in and saved; the 401 loaded and saved; the invoice-use list of the range; the
// invoice media file and the return media file written through their windows and compared
// byte for byte with the files kept beside this test.
#include "../../core/set_mark.h"
#include "app/window_libraries.h"
#include "core/init.h"
#include "core/report_site.h"
#include "core/window_registry.h"
#include "filing/return_load.h"
#include "filing/return_save.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/prtseter.h"
#include "framework/controls/simple_controls.h"
#include "framework/framework_site.h"
#include "framework/patterns/criteria_window.h"
#include "invoices/line_rules.h"
#include "invoices/print_mark.h"
#include "invoices/sales_invoice.h"
#include "invoices/windows/inprecp.h"
#include "invoices/windows/return_document_window.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/ui/msgbox.h"
#include "registers/bring_in.h"
#include "registers/invoice_use.h"
#include "registers/windows/invoice_period_list.h"
#include "support/boxes.h"
#include "support/printed_list.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

using namespace tav;

namespace {

QByteArray kept(const char* name)
{
    QFile f(QStringLiteral(QT_TESTCASE_SOURCEDIR "/filing/windows/filing/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

class FilingPeriodTest : public test::FrameworkSite {
protected:
    void SetUp() override
    {
        FrameworkSite::SetUp();
        core::windowRegistry() = core::WindowRegistry();
        app::registerEveryWindow(core::windowRegistry());
        test::setMark(31, QStringLiteral("0"));
        test::setMark(306, QStringLiteral("0"));
        test::setMark(307, QStringLiteral("T"));
        test::setMark(308, QStringLiteral("0"));
        test::setMark(309, QStringLiteral("P"));
        test::setMark(302, QStringLiteral("0"));   // both returns numbered by prefixed serial
        test::setMark(303, QStringLiteral("B"));
        test::setMark(304, QStringLiteral("0"));
        test::setMark(305, QStringLiteral("Q"));
        test::setMark(186, QStringLiteral("1"), QStringLiteral("_xsysmark2"));   // void lines pass the save
        test::setMark(187, QStringLiteral("1"), QStringLiteral("_xsysmark2"));   // zero-rate sales through customs
        core::Init(2);
    }
    void TearDown() override
    {
        m_sales.closeAll();
        core::windowRegistry().closeAll();
        core::windowRegistry() = core::WindowRegistry();
        FrameworkSite::TearDown();
    }

    static QString stored(const char* sql) { return scalar(QString::fromUtf8(sql)).toString(); }

    // Issues a sales invoice as the invoice window saves it: the number New previews, one
    // printed line, the figures of the tax rule; the save takes the number from the range.
    // The invoice is printed; a void one is then voided by an edit. Answers the number.
    QString issueSale(const QDate& date, int taxmark, bool voided, const QString& idno, double amount)
    {
        store::Cursor* h = m_sales.openView(QStringLiteral("outrecp_v"));
        store::Cursor* printed = m_sales.openView(QStringLiteral("outritem2_v"));
        EXPECT_TRUE(h && printed && m_sales.openView(QStringLiteral("outritem_v")));
        if (!h || !printed || !h->append())
            return QString();
        const invoices::HeaderFigures f = invoices::figuresOf(amount, invoices::ThreeCopy, taxmark);
        const QVariantList values{invoices::previewInvoiceNumber(invoices::invoiceTrack(QStringLiteral("R1"), 1)),
                                  date, QStringLiteral("A01"), QStringLiteral("R1"), 1, taxmark, idno, QStringLiteral("K1"),
                                  f.amount, f.tax, f.tamount};
        const char* fields[] = {"recpno", "recpdate", "titleno", "tradeno", "recptype", "taxmark", "idno", "ctmno",
                                "amount", "tax", "tamount"};
        for (int i = 0; i < values.size(); ++i)
            h->replace(QLatin1String(fields[i]), values.at(i));
        m_sales.requery(QStringLiteral("outritem_v"));
        m_sales.requery(QStringLiteral("outritem2_v"));
        printed->appendRow({});
        printed->replace(QStringLiteral("line_no"), 1);
        printed->replace(QStringLiteral("goodname"), QStringLiteral("螺絲"));
        invoices::SaveOutcome o = invoices::saveSalesInvoice(m_sales, true, m_salesSave);
        EXPECT_EQ(o.end, invoices::SaveEnd::Saved) << o.message.toStdString();
        EXPECT_TRUE(invoices::markPrinted(m_sales, o.number));
        if (voided) {
            h->replace(QStringLiteral("pmark"), 1);
            h->replace(QStringLiteral("outmark"), 1);
            const invoices::SaveOutcome v = invoices::saveSalesInvoice(m_sales, false, m_salesSave);
            EXPECT_EQ(v.end, invoices::SaveEnd::Saved) << v.message.toStdString();
        }
        return o.number;
    }

    // Records a return of `amount` (5% tax) on `invoice` through the return window of the
    // side: New, the header, one line, Save. Answers the number the save took.
    static QString recordReturn(const invoices::windows::ReturnSideDecl& side, const QDate& date, const char* partyField,
                                const char* party, const char* idno, const char* invoice, const QDate& invoiceDate,
                                double amount)
    {
        invoices::windows::ReturnDocumentWindow w(side);
        w.toolbar()->click(framework::cmdmenu::New);
        store::Cursor* h = w.header();
        h->replace(QStringLiteral("datadate"), date);
        h->replace(QStringLiteral("titleno"), QStringLiteral("A01"));
        h->replace(QLatin1String(partyField), QLatin1String(party));
        h->replace(QStringLiteral("idno"), QLatin1String(idno));
        h->replace(QStringLiteral("recptype"), 1);
        store::Cursor* l = w.session().cursor(w.side().document.lines.front().view);
        EXPECT_TRUE(l && l->append());
        l->replace(QStringLiteral("line_no"), 1);
        l->replace(QStringLiteral("recpno"), QLatin1String(invoice));
        l->replace(QStringLiteral("recpdate"), invoiceDate);
        l->replace(QStringLiteral("amount"), amount);
        l->replace(QStringLiteral("tax"), invoices::fivePercentTax(amount));
        l->replace(QStringLiteral("taxmark"), 1);
        w.refreshForm();
        test::Boxes boxes;
        boxes.expect(QStringLiteral("存檔完成,是否繼續"), ui::IDNO);
        w.toolbar()->click(framework::cmdmenu::Save);
        EXPECT_EQ(w.pcondflag, framework::COND_IDLE);
        return h->value(QStringLiteral("billno")).toString();
    }

    // Records a purchase invoice of one line of `amount` through the purchase invoice window.
    static void recordPurchase(const char* number, const QDate& date, const char* supno, const char* idno, double amount)
    {
        invoices::windows::Inprecp w;
        w.toolbar()->click(framework::cmdmenu::New);
        store::Cursor* h = w.header();
        const QVariantList values{QLatin1String(number), date, QStringLiteral("A01"), QLatin1String(supno), QLatin1String(idno),
                                  QStringLiteral("11501"), QStringLiteral("11502"), 1, 1};
        const char* fields[] = {"recpno", "recpdate", "titleno", "supno", "idno", "brecpmoth", "erecpmoth", "recptype", "taxmark"};
        for (int i = 0; i < values.size(); ++i)
            h->replace(QLatin1String(fields[i]), values.at(i));
        store::Cursor* l = w.session().cursor(QStringLiteral("inpritem_v"));
        EXPECT_TRUE(l && l->append());
        l->replace(QStringLiteral("line_no"), 1);
        l->replace(QStringLiteral("amount"), amount);
        w.refreshForm();
        test::Boxes boxes;
        boxes.expect(QStringLiteral("存檔完成,是否繼續"), ui::IDNO);
        w.toolbar()->click(framework::cmdmenu::Save);
        EXPECT_EQ(w.pcondflag, framework::COND_IDLE) << number;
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

    store::DataSession m_sales;
    invoices::DocumentSave m_salesSave{invoices::salesInvoiceDocument()};
};

TEST_F(FilingPeriodTest, ABoughtRangeToBothMediaFiles)
{
    // The company and its bought range of January and February of ROC 115.
    exec(QStringLiteral("INSERT INTO ga.company (titleno, titlename, idno, taxno, areano, busitypeno, tpayno, ap401no, recpform) "
                        "VALUES ('A01', '甲商行', '12345675', '351234567', 'A1', '1', '0', '98765432', 1)"));
    exec(QStringLiteral("INSERT INTO rphitem (monthno, taxtype, recphead) VALUES ('11502', '3', 'AB'), ('11502', '3', 'CD'), "
                        "('11502', '3', 'EF')"));
    exec(QStringLiteral("INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rfixmark, rphead3, init3, final3) "
                        "VALUES ('R1', 'A01', '11501', '11502', 1, 'AB', '00000100', '00000149')"));
    // Ten sales invoices issued through the invoice save, each number taken from the range;
    // every one printed, the third voided afterwards: date, tax type (1 taxable, 2 zero
    // rate), void, buyer, amount.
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
    test::Boxes quiet;   // the documents are saved without a message
    for (const Sale& s : sales)
        numbers << issueSale(QDate::fromString(QLatin1String(s.date), Qt::ISODate), s.taxmark, s.outmark == 1,
                             QLatin1String(s.idno), s.amount);
    EXPECT_EQ(numbers.first(), QStringLiteral("AB00000100"));
    EXPECT_EQ(numbers.last(), QStringLiteral("AB00000109"));
    EXPECT_EQ(stored("SELECT nowcount3 FROM recpseq"), QStringLiteral("00000109"));
    EXPECT_EQ(stored("SELECT group_concat(recpno || ':' || amount || '/' || tax || '/' || tamount || ':' || outmark || pmark) "
                     "FROM (SELECT * FROM outrecp WHERE recpno IN ('AB00000102', 'AB00000103', 'AB00000109') ORDER BY recpno)"),
              QStringLiteral("AB00000102:500/25/525:11,AB00000103:8000/0/8000:01,AB00000109:220/11/231:01"));
    // A sales return of part of the second invoice, through its window.
    const QString salesReturn = recordReturn(invoices::windows::salesReturnDecl(), QDate(2026, 2, 12), "ctmno", "K1", "24536806",
                                             "AB00000101", QDate(2026, 1, 9), 200);
    // Five purchase invoices and a purchase return, through their windows.
    recordPurchase("CD10000001", QDate(2026, 1, 6), "P1", "22099131", 500);
    recordPurchase("CD10000002", QDate(2026, 1, 16), "P1", "22099131", 700);
    recordPurchase("EF20000001", QDate(2026, 1, 22), "P2", "86517413", 1200);
    recordPurchase("EF20000002", QDate(2026, 2, 5), "P2", "86517413", 300);
    recordPurchase("CD10000003", QDate(2026, 2, 18), "P1", "22099131", 900);
    EXPECT_EQ(stored("SELECT group_concat(amount || '/' || tax || '/' || tamount) FROM (SELECT * FROM inprecp ORDER BY recpdate)"),
              QStringLiteral("500/25/525,700/35/735,1200/60/1260,300/15/315,900/45/945"));
    const QString purchaseReturn = recordReturn(invoices::windows::purchaseReturnDecl(), QDate(2026, 2, 20), "supno", "P1",
                                                "22099131", "CD10000002", QDate(2026, 1, 16), 100);
    EXPECT_EQ(stored("SELECT group_concat(billno || ':' || amount || '/' || tax) FROM obrecp"), salesReturn + QStringLiteral(":200/10"));
    EXPECT_EQ(stored("SELECT group_concat(billno || ':' || amount || '/' || tax) FROM ipbrecp"), purchaseReturn + QStringLiteral(":100/5"));

    {
        // The void line (the fourth, after the return of the second invoice) passes as it is;
        // the export has no buyer.
        test::Boxes boxes;
        boxes.expect(QStringLiteral("項次 [          5 ] 此項沒有統一編號嗎?"), 6);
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
        filing::ReturnBoxes boxes;
        test::Boxes shown;
        ASSERT_EQ(filing::loadReturn(filing::ReturnForm::f401, {"A01", "115", "02", "", ""}, boxes),
                  filing::LoadOutcome::Loaded);
        ASSERT_TRUE(boxes.writeTo(*row));
        ASSERT_EQ(filing::saveReturn(filing::ReturnForm::f401, *row), filing::SaveOutcome::Saved);
    }

    // The invoice-use list of the period, by name as the menu opens it: the range's fifty
    // numbers in their states, counted and printed.
    {
        auto* use = qobject_cast<registers::windows::InvoicePeriodList*>(core::windowRegistry().open("precpno").window);
        ASSERT_TRUE(use);
        use->criteria()->setValue(QStringLiteral("titleno"), QStringLiteral("A01"));
        use->criteria()->setValue(QStringLiteral("kind"), 1);
        use->criteria()->setValue(QStringLiteral("monthno"), QStringLiteral("11502"));
        ASSERT_TRUE(use->monthLeft());
        EXPECT_EQ(use->firstMonth().trimmed(), QStringLiteral("11501"));
        EXPECT_EQ(use->lastMonth().trimmed(), QStringLiteral("11502"));
        const registers::InvoiceUseList list =
            registers::invoiceUseList({1, use->titleno(), use->monthno(), use->firstMonth(), use->lastMonth()});
        ASSERT_EQ(list.status, registers::InvoiceUseStatus::Listed) << list.error.toStdString();
        QString states;
        for (const registers::InvoiceUseRow& r : list.rows)
            states += QString::number(r.state());
        EXPECT_EQ(states, QStringLiteral("1142111111") + QString(40, QLatin1Char('5')));
        EXPECT_EQ(list.totals.tax31, 426);   // the taxable invoices' tax, the void one's left out
        const QString pdf = test::printToPdfFile(site.path(QStringLiteral("use.pdf")));
        test::Boxes printing;
        use->printBar()->prtbtn->click();
        const QString text = test::pdfText(pdf).normalized(QString::NormalizationForm_KC);
        EXPECT_TRUE(text.contains(QStringLiteral("應稅張數:8 零稅率張數:1 免稅張數:0 作廢張數:1 空白未使用張數:40")))
            << text.toStdString();
        const test::PrintedList printedList(pdf, QStringLiteral("發票號碼"));
        EXPECT_EQ(printedList.rowWith(QStringLiteral("發票號碼"), QStringLiteral("AB00000102")).value(QStringLiteral("狀態")), QStringLiteral("4"));
        EXPECT_EQ(printedList.rowWith(QStringLiteral("發票號碼"), QStringLiteral("AB00000103")).value(QStringLiteral("狀態")), QStringLiteral("2"));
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
