// Charts of a table's rows drawn as PNG pictures into the memo field `olegraph`, one row per
// chart kind, and printed by a report layout as pictures.

#include "core/gengraph.h"

#include "core/report_rows.h"
#include "core/work_table.h"
#include "platform/report/layout.h"
#include "platform/report/paginator.h"
#include "platform/store/database.h"
#include "support/boxes.h"
#include "support/temp_site.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tav;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Gives each test a temporary site with an open connection and a work table `_gdata` of four
// areas. The sales add up to 1000 and the cost to 300, the figures the chart areas are measured
// against, and one area has a cost of zero.
class GengraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store::ConnectOptions o;
        o.dataDir = site.path(S("data"));
        QDir().mkpath(o.dataDir);
        ASSERT_TRUE(store::connection().open(o));
        ASSERT_TRUE(core::createdbf(session, S("_gdata"), {S("area C(10)"), S("sales N(10,0)"), S("cost N(10,0)")}))
            << core::lastWorkTableError().toStdString();
        store::Cursor* c = session.cursor(S("_gdata"));
        for (const auto& [area, sales, cost] : {std::tuple{"北區", 100, 50}, {"中區", 300, 100}, {"南區", 200, 150}, {"東區", 400, 0}})
            ASSERT_TRUE(c->appendRow({S(area), sales, cost})) << c->lastError().toStdString();
        // Leaves a known selection behind, so that a test can see whether Gengraph puts it back.
        session.select(S("_gdata"));
    }
    void TearDown() override
    {
        // The session is a member and outlives this method, so its cursors are closed by hand
        // before the connection they read from.
        session.closeAll();
        store::connection().close();
    }

    // Pixels of exactly `colour`.
    static int pixels(const QImage& image, const QColor& colour)
    {
        // Only an exact match counts; a pixel blended with a neighbouring colour is left out,
        // which is one reason the area checks below allow a tolerance.
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == colour;
        return n;
    }

    // Turns the field's data URI back into an image by decoding what follows the first comma. A
    // bad prefix or bad picture data is recorded as a failure, but the test goes on with whatever
    // image resulted.
    static QImage pictureOf(const QString& uri)
    {
        EXPECT_TRUE(uri.startsWith(S("data:image/png;base64,")));
        QImage image;
        EXPECT_TRUE(image.loadFromData(QByteArray::fromBase64(uri.mid(uri.indexOf(',') + 1).toLatin1()), "PNG"));
        return image;
    }

    // Declared before the session so that it is destroyed after it.
    test::TempSite site;
    store::DataSession session;
};

}  // namespace

TEST_F(GengraphTest, OneChartPerKindWithAreasByTheValues)
{
    test::Boxes boxes;
    // Chart kind 0 asks for all three kinds, one row each. The blank after the comma in the series
    // list must not become part of the field name, and the result is opened under the second of
    // the two output names.
    ASSERT_TRUE(core::Gengraph(session, S("_gdata"), 2, S("各區銷售"), S("area"), S("sales, cost"), S("_gout"), S("graphs"), 0));
    EXPECT_EQ(boxes.shown(), QStringList({S("C圖表整理中,請稍後"), S("C圖表整理完成")}));
    EXPECT_EQ(session.selectedAlias(), S("_gdata"));   // the caller's selection kept
    store::Cursor* out = session.cursor(S("graphs"));
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->rowCount(), 3);
    QList<QImage> charts;
    for (out->goTop(); !out->eof(); out->skip()) {
        // The chart number equals the record number here, so charts 0, 1 and 2 of the list below
        // are columns, lines and pie.
        EXPECT_EQ(out->value(S("graphno")).toInt(), out->recno());
        charts << pictureOf(out->value(S("olegraph")).toString());
        EXPECT_EQ(charts.last().size(), QSize(1200, 800));
    }
    // Columns: each series' colour covers an area in proportion to its sum (1000 to 300),
    // beside its legend square.
    const double legend = pixels(core::drawChart(core::ChartKind::Columns, {S("x"), {}, {S("a"), S("b")}, {{}, {}}}),
                                 core::chartColour(0));
    // The chart measured for `legend` has two series but no categories or values, so the first
    // colour appears there just as its legend square. Taking that count off leaves the columns
    // alone; the same count serves for the other colours.
    const double salesArea = pixels(charts.at(0), core::chartColour(0)) - legend;
    const double costArea = pixels(charts.at(0), core::chartColour(1)) - legend;
    EXPECT_NEAR(salesArea / costArea, 1000.0 / 300.0, 0.1);
    // Lines: both series drawn.
    EXPECT_GT(pixels(charts.at(1), core::chartColour(0)), 1000);
    EXPECT_GT(pixels(charts.at(1), core::chartColour(1)), 1000);
    // Pie: the first series' slices in proportion 100 : 300 : 200 : 400.
    const double north = pixels(charts.at(2), core::chartColour(0)) - legend;
    // Sales of 100, 300, 200 and 400 divided by the first area's 100. In the pie the colours go by
    // category, not by series, and the loop starts at 1 because the first slice is the divisor.
    const double shares[] = {1, 3, 2, 4};
    for (int c = 1; c < 4; ++c)
        EXPECT_NEAR((pixels(charts.at(2), core::chartColour(c)) - legend) / north, shares[c], 0.1) << c;
}

TEST_F(GengraphTest, OneKindAndTheReportPrintsThePicture)
{
    test::Boxes boxes;
    // A single kind gives a single row that keeps the number of its kind: record 1 holds graphno
    // 3. The two output names may be the same.
    ASSERT_TRUE(core::Gengraph(session, S("_gdata"), 1, S("各區銷售"), S("area"), S("sales"), S("_gpie"), S("_gpie"), 3));
    store::Cursor* out = session.cursor(S("_gpie"));
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->rowCount(), 1);
    EXPECT_EQ(out->value(S("graphno")).toInt(), 3);
    EXPECT_EQ(out->value(S("graphname")).toString(), S("圓餅圖"));
    const QImage chart = pictureOf(out->value(S("olegraph")).toString());

    // A picture element whose expression is the field, as a layout file declares it.
    report::Layout l;
    QString error;
    ASSERT_TRUE(report::layoutFromJson(R"({"format": "tavonel-layout", "version": 1, "name": "rgraph",
        "bands": {"detail": {"height": 100, "elements": [
            {"type": "picture", "x": 0, "y": 0, "w": 150, "h": 100, "expr": "olegraph"}]}}})", l, &error))
        << error.toStdString();
    const core::CursorRows rows(*out);
    report::Document doc;
    ASSERT_TRUE(report::paginate(l, rows, {}, doc, &error)) << error.toStdString();
    // One record in the detail band makes one page with one item. Both counts are asserted because
    // the lines after them take the first element.
    ASSERT_EQ(doc.pageCount(), 1);
    ASSERT_EQ(doc.pages.first().items.size(), 1);
    // This refers into `doc`, which is handed to paginate again further down, so it is read before
    // that call.
    const report::Item& item = doc.pages.first().items.first();
    EXPECT_EQ(item.kind, report::Item::Kind::Picture);
    // The expected image was decoded by the test itself from the same field, so the layout engine
    // has to arrive at identical pixels.
    EXPECT_EQ(item.picture, chart);

    // A damaged picture in the field is refused by the engine with its reason.
    report::TableRows damaged({"olegraph"});
    // The prefix is right and only the data behind it is bad, so the refusal has to come from
    // reading the picture.
    damaged.append({S("data:image/png;base64,not-a-picture")});
    EXPECT_FALSE(report::paginate(l, damaged, {}, doc, &error));
    EXPECT_TRUE(error.contains(S("圖片資料毀損"))) << error.toStdString();
}

TEST_F(GengraphTest, MissingDataOrFieldsAreRefusedByName)
{
    struct Case {
        const char* alias;
        int count;
        const char* category;
        const char* series;
        const char* message;
    };
    // One case for each check: a table that is not open, two series wanted but one field given, an
    // unknown category, and an unknown second series. The last one names two fields so that the
    // count is satisfied and the field check is reached. Each message ends with the text at fault.
    const Case cases[] = {
        {"nosuch", 1, "area", "sales", "圖表資料未開啟:nosuch"},
        {"_gdata", 2, "area", "sales", "圖表數列欄位不足:sales"},
        {"_gdata", 1, "region", "sales", "圖表欄位不存在:region"},
        {"_gdata", 2, "area", "sales,profit", "圖表欄位不存在:profit"},
    };
    for (const Case& c : cases) {
        test::Boxes boxes;
        boxes.expect(S(c.message));
        EXPECT_FALSE(core::Gengraph(session, S(c.alias), c.count, S("x"), S(c.category), S(c.series), S("_gbad"), S("_gbad"), 0));
        // A refused call must not leave an output table open.
        EXPECT_FALSE(session.used(S("_gbad")));
    }
}
