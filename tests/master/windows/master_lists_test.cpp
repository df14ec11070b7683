// The master lists printed to PDF through the report runner and read back with pdftotext:
// the rows of each range and filter with their Chinese text; the goods and help-text lists'
// "W無此資料"; one help report run per entry, entries that share a number together; a print
// window as large and where it was after its preview; the output file dialogs in the site
// folder, then in the last folder used.

#include "core/printer_choice.h"
#include "core/report_site.h"
#include "framework/bars/prtseter.h"
#include "framework/base/report_handoff.h"
#include "framework/controls/bgetkey.h"
#include "framework/panels/pchoice_w.h"
#include "master/windows/master_lists.h"
#include "records_site.h"
#include "reporting/windows/frmoptions.h"
#include "reporting/windows/kvpreview.h"
#include "platform/store/cursor.h"
#include "support/boxes.h"
#include "support/while_modal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace tav;
using namespace tav::master::windows;

namespace {

class MasterListsTest : public test::RecordsSite {
protected:
    void SetUp() override
    {
        RecordsSite::SetUp();
        exec(QStringLiteral(
            "INSERT INTO st.ctm (ctmno, ctmname, tel1, idno, addressc, addresss, addresss3) VALUES "
            "('C02', '大安電子', '02-2700', '12345670', '台北市大安區', '', ''), "
            "('C01', '信義精密', '02-2720', '22345670', '台北市信義區', '', ''), "
            "('C03', '竹北機械', '03-5550', '', '新竹縣竹北市', '', '桃園市龜山區'), "
            "('C09', '高雄鋼鐵', '07-1000', '', '高雄市前鎮區', '', '桃園市龜山區')"));
        exec(QStringLiteral("INSERT INTO st.sup (supno, supname, tel1, addressc) VALUES "
                            "('V2', '大同五金', '02-1111', '台北市中山區'), ('V1', '大華五金', '03-2222', '新竹市北區')"));
        exec(QStringLiteral("INSERT INTO st.kind (line_no, kindno) VALUES ('1', '五金'), ('2', '電子')"));
        exec(QStringLiteral("INSERT INTO st.goods (goodno, goodname, spec, kindno, unit) VALUES "
                            "('G2', '螺絲', 'M3x10', '五金', '支'), ('G1', '螺帽', 'M3', '五金', '個'), "
                            "('G3', '電阻', '1K', '電子', '個')"));
        exec(QStringLiteral("INSERT INTO helpkv (helpno, topic, details) VALUES ('H02', '發票列印', '列印步驟說明'), "
                            "('H01', '發票作廢', '作廢步驟說明'), ('H03', '客戶資料', '客戶建檔說明'), ('H02', '列印補充', '補充說明')"));
    }
    QString pdf(const char* name)
    {
        const QString path = site.path(QString::fromLatin1(name));
        QFile::remove(path);
        core::programPrinter().setOutputFormat(QPrinter::PdfFormat);
        core::programPrinter().setOutputFileName(path);
        return path;
    }
    static void setRange(MasterList& w, const char* from, const char* to)
    {
        w.range()->xbeginno->setText(QString::fromUtf8(from));
        w.range()->xendno->setText(QString::fromUtf8(to));
    }
    static QString text(const QString& path) { return test::pdfText(path).normalized(QString::NormalizationForm_KC); }
};

TEST_F(MasterListsTest, TheCustomerListByRangeAndAddressInBothStyles)
{
    Pctm w;
    w.open();
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("客戶基本資料列印"));
    EXPECT_EQ(w.range()->xbeginno->text(), QStringLiteral("C01"));   // the range starts at the lowest and highest code
    EXPECT_EQ(w.range()->xendno->text(), QStringLiteral("C09"));
    QString out = pdf("ctm.pdf");
    w.printBar()->prtbtn->click();
    QString t = text(out);
    EXPECT_TRUE(t.contains(QStringLiteral("客戶基本資料表")));
    EXPECT_LT(t.indexOf(QStringLiteral("信義精密")), t.indexOf(QStringLiteral("大安電子")));   // by code
    EXPECT_TRUE(t.contains(QStringLiteral("高雄鋼鐵")));
    EXPECT_TRUE(t.contains(QStringLiteral("12345670")));

    // An address found only in the fourth address field; a customer outside the range never.
    setRange(w, "C01", "C03");
    w.criteria()->setValue(QStringLiteral("address"), QStringLiteral(" 龜山 "));
    w.criteria()->setValue(QStringLiteral("style"), 2);
    out = pdf("ctm1.pdf");
    w.printBar()->prtbtn->click();
    t = text(out);
    EXPECT_TRUE(t.contains(QStringLiteral("客戶地址表")));
    EXPECT_TRUE(t.contains(QStringLiteral("竹北機械")));
    EXPECT_FALSE(t.contains(QStringLiteral("高雄鋼鐵")));
    EXPECT_FALSE(t.contains(QStringLiteral("信義精密")));
}

// The preview shown and closed: the window and every button of its print frame are as large
// and where they were (the frame's running picture, shown while the run lasts, is gone).
TEST_F(MasterListsTest, AfterItsPreviewAPrintWindowKeepsItsSizeAndPlace)
{
    Pctm w;
    w.open();
    w.show();
    QCoreApplication::processEvents();
    auto buttons = [&w] {
        std::vector<QRect> out;
        for (const QPushButton* b : w.printBar()->findChildren<QPushButton*>())
            out.push_back(QRect(b->mapTo(&w, QPoint(0, 0)), b->size()));
        return out;
    };
    const QRect placed = w.geometry();
    const std::vector<QRect> before = buttons();
    bool previewed = false;
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("預覽列印"), ui::Answerer::showIt(), [&] {
            QTimer::singleShot(0, [&] {
                auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(preview, nullptr);
                previewed = true;
                preview->reject();
            });
        });
        w.printBar()->prvbtn->click();
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(previewed);
    EXPECT_EQ(w.geometry(), placed);
    EXPECT_EQ(buttons(), before);
}

// The output file dialogs of the customer list: the export's folder box opens in the site
// folder the first time; a PDF exported elsewhere makes that folder the next export's and the
// printer set-up's PDF file box's.
TEST_F(MasterListsTest, OutputFileDialogsOpenInTheSiteFolderThenInTheLastFolderUsed)
{
    Pctm w;
    w.open();
    w.show();
    QTemporaryDir elsewhere;
    const QString chosen = QDir(elsewhere.path()).absolutePath();
    QStringList folders;   // the export folder box as each export opens
    auto exportPdf = [&](reporting::windows::kvpreview& preview, bool produce) {
        test::Boxes boxes;
        boxes.expect(QString(), ui::Answerer::showIt());   // the export options, shown for real
        if (produce)
            boxes.expect(QStringLiteral("轉檔完成"));
        const bool shown = test::whileModal<reporting::windows::frmoptions>(
            [&] { preview.findChild<QToolButton*>(QStringLiteral("Command3"))->click(); },
            [&](reporting::windows::frmoptions& options) {
                folders << options.Text3->text();
                options.Text3->setText(chosen);
                (produce ? options.Command1 : options.Command2)->click();
            });
        EXPECT_TRUE(shown);
    };
    const bool previewed = test::whileModal<reporting::windows::kvpreview>([&] { w.printBar()->trsbtn->click(); },
                                                                           [&](reporting::windows::kvpreview& preview) {
                                                                               exportPdf(preview, true);
                                                                               exportPdf(preview, false);
                                                                               preview.release();
                                                                           });
    ASSERT_TRUE(previewed);
    EXPECT_EQ(folders, (QStringList{QDir::toNativeSeparators(site.root()), QDir::toNativeSeparators(chosen)}));
    EXPECT_TRUE(QFile::exists(QDir(chosen).filePath(QStringLiteral("output.PDF"))));

    QString fileBox;
    core::programPrinter().setOutputFileName(QString());   // the printer names no file of its own yet
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("印表機設定"), ui::Answerer::showIt());
        test::whileModal<QPrintDialog>([&] { w.printBar()->prtsetbtn->click(); },
                                       [&](QPrintDialog& dialog) {
                                           if (auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
                                               fileBox = box->text();
                                           dialog.reject();
                                       });
    }
    // The platform's file name (none under the offscreen platform) in the folder used last.
    EXPECT_TRUE(fileBox == chosen || QFileInfo(fileBox).absolutePath() == chosen) << fileBox.toStdString();
}

TEST_F(MasterListsTest, TheSupplierListInStoredOrder)
{
    Psup w;
    w.open();
    w.show();
    const QString out = pdf("sup.pdf");
    w.printBar()->prtbtn->click();
    const QString t = text(out);
    EXPECT_TRUE(t.contains(QStringLiteral("廠商基本資料表")));
    ASSERT_TRUE(t.contains(QStringLiteral("大華五金")));
    EXPECT_LT(t.indexOf(QStringLiteral("大同五金")), t.indexOf(QStringLiteral("大華五金")));
}

TEST_F(MasterListsTest, TheGoodsListByKindAndNothingWhenNoneQualifies)
{
    Pgoods w;
    w.open();
    w.show();
    w.criteria()->setValue(QStringLiteral("kindno"), QStringLiteral("五金"));
    QString out = pdf("goods.pdf");
    w.printBar()->prtbtn->click();
    QString t = text(out);
    EXPECT_LT(t.indexOf(QStringLiteral("螺帽")), t.indexOf(QStringLiteral("螺絲")));
    EXPECT_GE(t.indexOf(QStringLiteral("螺帽")), 0);
    EXPECT_FALSE(t.contains(QStringLiteral("電阻")));

    setRange(w, "G1", "G2");
    w.criteria()->setValue(QStringLiteral("kindno"), QStringLiteral("電子"));
    out = pdf("none.pdf");
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("無此資料"));
        w.printBar()->prtbtn->click();
    }
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(MasterListsTest, TheHelpListRunsOncePerEntry)
{
    Phelpkv w;
    w.open();
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Korvane系統操作說明列印"));
    EXPECT_EQ(w.range()->xbeginno->text(), QStringLiteral("H01"));
    EXPECT_EQ(w.range()->xendno->text(), QStringLiteral("H03"));
    pdf("all.pdf");
    QList<QStringList> runs;
    {
        test::Boxes boxes;
        framework::HandoffObserver seam([&](const framework::ReportCall& call, const core::ReportCaller& caller) {
            EXPECT_EQ(call.report, QStringLiteral("rphelpkv"));
            QStringList topics;
            store::Cursor* c = caller.cursor();
            for (bool more = c && c->goTop(); more && !c->eof(); more = c->skip())
                topics << c->value(QStringLiteral("topic")).toString().trimmed();
            c->goTop();
            runs << topics;
        });
        w.printBar()->prtbtn->click();
    }
    // H02 is two entries: each prints both.
    EXPECT_EQ(runs, (QList<QStringList>{{"發票作廢"}, {"發票列印", "列印補充"}, {"發票列印", "列印補充"}, {"客戶資料"}}));

    setRange(w, "H03", "H03");
    const QString out = pdf("help.pdf");
    w.printBar()->prtbtn->click();
    const QString t = text(out);
    EXPECT_TRUE(t.contains(QStringLiteral("客戶資料")));
    EXPECT_TRUE(t.contains(QStringLiteral("客戶建檔說明")));
    EXPECT_TRUE(t.contains(QStringLiteral("第 1 頁,共 1 頁")));

    setRange(w, "H05", "H09");
    test::Boxes boxes;
    boxes.expect(QStringLiteral("無此資料"));
    w.printBar()->prtbtn->click();
}

}  // namespace
