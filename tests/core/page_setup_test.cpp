// Printer page set-up: the rows of settings, the layout's printer section written from the
// program's printer, and its reset.

#include "core/page_setup.h"

#include "core/printer_choice.h"
#include "set_mark.h"
#include "support/boxes.h"
#include "support/files.h"
#include "support/temp_site.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPageLayout>
#include <QPrinter>
#include <gtest/gtest.h>

using namespace tav;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// A row is identified by its source and name together. The fallback text makes a missing row fail
// the comparison with a readable value instead of an empty one.
QString valueOf(const std::vector<core::SetupRow>& rows, const char* src, const char* name)
{
    for (const core::SetupRow& r : rows)
        if (r.src == S(src) && r.name == S(name))
            return r.value;
    return S("(none)");
}

// Yields an empty object when the file has no printer section.
QJsonObject printerSection(const QString& file)
{
    return QJsonDocument::fromJson(test::readFile(file)).object().value(S("printer")).toObject();
}

// The section deliberately has no "copies" and carries a "tray" key, to tell apart values that are
// replaced, keys that are not added and keys that are kept.
const QByteArray kLayout = R"({"format": "tavonel-layout", "version": 1, "name": "rp",
  "printer": {"paper": "A4", "width": 210, "height": 297, "source": "auto", "printer": "office-laser", "tray": "x"},
  "bands": {}})";

// Changes the one printer shared by the whole program, which set92pzno reads. PDF output allows
// the page to be set without a real device. No unit is given, so Qt takes these margins as points.
void a5LandscapeWithTwoCopies()
{
    QPrinter& p = core::programPrinter();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 12, 10, 12)));
    p.setCopyCount(2);
}

}  // namespace

TEST(PageSetup, RowsOfAnA4Page)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 15, 10, 15),
                                      QPageLayout::Millimeter));
    const auto rows = core::setupRows(printer);
    ASSERT_EQ(rows.size(), 29u);
    // Paper sizes are in tenths of a millimetre but margins in hundredths: 210 mm gives 2100.00,
    // while the 15 mm top margin gives 1500.00.
    EXPECT_EQ(valueOf(rows, "PAGESETUPDLG", "紙張寬(Paper width)"), S("2100.00"));
    EXPECT_EQ(valueOf(rows, "PAGESETUPDLG", "紙張高(Paper height)"), S("2970.00"));
    EXPECT_EQ(valueOf(rows, "PAGESETUPDLG", "上編界(Margin top)"), S("1500.00"));
    EXPECT_EQ(valueOf(rows, "DEVMODE", "紙張長(Paper length)"), S("2970.00"));
    EXPECT_EQ(valueOf(rows, "DEVMODE", "頁號(Paper size)"), S("9.00"));   // the A4 code
    EXPECT_EQ(valueOf(rows, "DEVMODE", "方向性(Orientation)"), S("1.00"));
    EXPECT_EQ(valueOf(rows, "DEVMODE", "列印份數(Copies)"), S("1.00"));
}

TEST(PageSetup, SetprinterThroughThePromptLayer)
{
    test::TempSite site;
    {
        test::Boxes boxes;
        // A cancelled dialog gives an empty list; an accepted one gives the same 29 rows that
        // setupRows builds.
        boxes.expect(S("版面設定"), false);
        EXPECT_TRUE(core::setprinter().empty());
    }
    test::Boxes boxes;
    boxes.expect(S("版面設定"), true);
    EXPECT_EQ(core::setprinter().size(), 29u);
}

TEST(PageSetup, Set92pznoReplacesTheValuesTheSectionHolds)
{
    test::TempSite site;
    const QString file = site.path(S("rpt/rp.json"));
    test::writeFile(file, kLayout);
    a5LandscapeWithTwoCopies();

    // With parameter 92 at "0" the call succeeds without touching the file, so true does not mean
    // that something was written.
    test::setMark(92, S("0"));
    ASSERT_TRUE(core::set92pzno(file));
    EXPECT_EQ(test::readFile(file), kLayout);   // untouched

    test::setMark(92, S("1"));
    QString error;
    ASSERT_TRUE(core::set92pzno(file, &error)) << error.toStdString();
    const QJsonObject p = printerSection(file);
    EXPECT_EQ(p.value(S("paper")).toString(), S("A5"));
    // The size is that of the upright sheet, 148 by 210, even though the program's printer is set
    // to landscape.
    EXPECT_EQ(p.value(S("width")).toDouble(), 148);
    EXPECT_EQ(p.value(S("height")).toDouble(), 210);
    EXPECT_FALSE(p.contains(S("copies")));    // not held, not added
    EXPECT_FALSE(p.contains(S("printer")));   // the designer's printer dropped
    EXPECT_EQ(p.value(S("tray")).toString(), S("x"));
    // The whole file is written again, so keys outside the printer section have to survive as
    // well.
    EXPECT_EQ(QJsonDocument::fromJson(test::readFile(file)).object().value(S("name")).toString(), S("rp"));
}

TEST(PageSetup, BadLayoutFilesAreLeftAsTheyWere)
{
    test::TempSite site;
    test::setMark(92, S("1"));
    const QString file = site.path(S("rpt/broken.json"));
    test::writeFile(file, "{not json");
    QString error;
    EXPECT_FALSE(core::set92pzno(file, &error));
    // Unreadable content and a file that cannot be opened are told apart by the start of the
    // message. In the first case the file must keep its exact bytes.
    EXPECT_TRUE(error.startsWith(S("報表格式檔內容不正確:")));
    EXPECT_FALSE(core::resetLayoutPrinter(file));
    EXPECT_EQ(test::readFile(file), QByteArray("{not json"));
    EXPECT_FALSE(core::set92pzno(site.path(S("rpt/none.json")), &error));
    EXPECT_TRUE(error.startsWith(S("報表格式檔無法開啟:")));
}

TEST(PageSetup, ResetRemovesThePrinterSection)
{
    test::TempSite site;
    const QString file = site.path(S("rpt/rp.json"));
    test::writeFile(file, kLayout);
    // The section goes as a whole, including keys such as "tray" that set92pzno would have kept.
    ASSERT_TRUE(core::resetLayoutPrinter(file));
    const QJsonObject o = QJsonDocument::fromJson(test::readFile(file)).object();
    EXPECT_FALSE(o.contains(S("printer")));
    EXPECT_EQ(o.value(S("name")).toString(), S("rp"));
    // Already blank: not written again.
    const QByteArray once = test::readFile(file);
    // A layout without the section counts as success. The bytes are compared with those after the
    // first reset, because that one did change the file.
    ASSERT_TRUE(core::resetLayoutPrinter(file));
    EXPECT_EQ(test::readFile(file), once);
}
