/*
 * Turns the rows of an open cursor into chart pictures and stores them as data URIs in a work
 * table. Gengraph checks the request, collects categories and series into one ChartData, creates
 * the table and appends a row for each wanted chart kind. drawChart paints one picture: caption,
 * then legend, then the axes chart or pie in the width the legend leaves. Fonts and gaps are
 * multiples of one unit derived from the picture height, so the layout scales with it. Legend and
 * shapes take their colours by the same index, which is what ties a name to its bar, line or
 * slice.
 */
#include "core/gengraph.h"

#include "core/report_rows.h"
#include "core/work_table.h"
#include "platform/report/page_model.h"
#include "platform/store/data_session.h"
#include "platform/ui/msgbox.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tav::core {

namespace {

const QColor palette[] = {QColor(0x1f, 0x5f, 0xa8), QColor(0xd9, 0x5f, 0x0e), QColor(0x2c, 0x8c, 0x3c),
                          QColor(0xb8, 0x2e, 0x2e), QColor(0x6a, 0x4c, 0x9c), QColor(0x8c, 0x6d, 0x1f),
                          QColor(0x1c, 0x9a, 0x9a), QColor(0x8a, 0x8a, 0x8a)};
constexpr int paletteSize = int(std::size(palette));

// Sized in pixels, so text keeps its proportion to the picture whatever the resolution. Qt needs a
// pixel size above zero, hence the lower bound.
QFont chartFont(double pixels, bool bold = false)
{
    QFont f(report::defaultFontFamily());
    f.setPixelSize(std::max(1, int(pixels)));
    f.setBold(bold);
    return f;
}

// A step of 1, 2 or 5 times a power of ten that parts `span` into about five.
double niceStep(double span)
{
    // The logarithm below needs a positive span.
    if (span <= 0)
        return 1;
    const double raw = span / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // A span of 12 gives raw 2.4 and power 1, so the step is 5. A span of 37 gives raw 7.4, which
    // is above 5, so the step becomes 10.
    for (const double m : {1.0, 2.0, 5.0})
        if (raw <= m * power)
            return m * power;
    return 10 * power;
}

QString axisNumber(double v) { return QString::number(v, 'g', 12); }

// The legend down the right-hand side; returns its left edge.
double drawLegend(QPainter& p, const QStringList& names, const QRectF& area, double unit)
{
    p.setFont(chartFont(unit * 1.6));
    const QFontMetricsF fm(p.font());
    double width = 0;
    for (const QString& n : names)
        width = std::max(width, fm.horizontalAdvance(n));
    // The three units hold the colour square and the gap before the text, which starts 2.2 units
    // in.
    const double left = area.right() - width - unit * 3;
    for (int i = 0; i < names.size(); ++i) {
        const double y = area.top() + unit * 2 + i * fm.height() * 1.4;
        p.fillRect(QRectF(left, y, unit * 1.6, unit * 1.6), chartColour(i));
        p.setPen(Qt::black);
        // The point given is the text's baseline, so it lies near the lower edge of the square.
        p.drawText(QPointF(left + unit * 2.2, y + unit * 1.4), names.at(i));
    }
    return left - unit * 2;
}

void drawAxesChart(QPainter& p, ChartKind kind, const ChartData& d, const QRectF& area, double unit)
{
    // Starting both at zero keeps zero within the range, where bars begin and the horizontal axis
    // is drawn.
    double low = 0, high = 0;
    for (const QList<double>& s : d.series)
        for (double v : s) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    // Happens when there are no values or all are zero; yOf would otherwise divide by zero.
    if (high == low)
        high = low + 1;
    const double step = niceStep(high - low);
    // Widens the range to whole steps: -3 to 37 has step 10 and becomes -10 to 40.
    low = std::floor(low / step) * step;
    high = std::ceil(high / step) * step;

    p.setFont(chartFont(unit * 1.5));
    const QFontMetricsF fm(p.font());
    double labelWidth = 0;
    // The half step of tolerance keeps the top label when the sum of steps lands slightly above
    // "high". The grid loop below must use the same bound.
    for (double v = low; v <= high + step / 2; v += step)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(axisNumber(v)));
    // The left edge depends on the widest label, so the labels are measured before the plot area
    // is set.
    const QRectF plot(area.left() + labelWidth + unit, area.top() + unit, area.width() - labelWidth - unit * 2,
                      area.height() - fm.height() * 2 - unit);
    // Painter coordinates grow downwards, so "low" maps to the bottom edge and "high" to the top.
    const auto yOf = [&](double v) { return plot.bottom() - (v - low) / (high - low) * plot.height(); };

    p.setPen(QPen(QColor(0xd0, 0xd0, 0xd0), 1));
    for (double v = low; v <= high + step / 2; v += step) {
        p.drawLine(QPointF(plot.left(), yOf(v)), QPointF(plot.right(), yOf(v)));
        // The label needs a black pen; restoring brings back the grey one for the next grid line.
        p.save();
        p.setPen(Qt::black);
        p.drawText(QRectF(area.left(), yOf(v) - fm.height() / 2, labelWidth, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   axisNumber(v));
        p.restore();
    }
    const int n = int(d.categories.size());
    // Each category gets an equal share of the width, which labels, bars and points all use.
    const double slot = n > 0 ? plot.width() / n : plot.width();
    p.setPen(Qt::black);
    for (int c = 0; c < n; ++c)
        p.drawText(QRectF(plot.left() + c * slot, plot.bottom() + unit * 0.5, slot, fm.height() * 1.5),
                   Qt::AlignHCenter | Qt::AlignTop, d.categories.at(c));

    const int seriesCount = int(d.series.size());
    if (kind == ChartKind::Columns) {
        // Bars fill the middle 80 % of a slot: with two series in a slot 100 wide, they are 40
        // wide and start at 10 and 50.
        const double barWidth = slot * 0.8 / std::max(1, seriesCount);
        for (int s = 0; s < seriesCount; ++s)
            for (int c = 0; c < n && c < d.series.at(s).size(); ++c) {
                const double x = plot.left() + c * slot + slot * 0.1 + s * barWidth;
                // Clamping against zero gives a positive bar its base on the zero line and lets a
                // negative one hang below it, with the height never negative.
                const double top = yOf(std::max(0.0, d.series.at(s).at(c)));
                const double bottom = yOf(std::min(0.0, d.series.at(s).at(c)));
                p.fillRect(QRectF(x, top, barWidth, bottom - top), chartColour(s));
            }
    } else {
        for (int s = 0; s < seriesCount; ++s) {
            QPainterPath path;
            for (int c = 0; c < n && c < d.series.at(s).size(); ++c) {
                // The middle of the slot, under which the category label is centred.
                const QPointF point(plot.left() + (c + 0.5) * slot, yOf(d.series.at(s).at(c)));
                if (c == 0)
                    path.moveTo(point);
                else
                    path.lineTo(point);
            }
            p.setPen(QPen(chartColour(s), unit * 0.5));
            // The brush still holds the previous series' dot colour, which would fill the area
            // enclosed by the path.
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
            p.setBrush(chartColour(s));
            for (int c = 0; c < n && c < d.series.at(s).size(); ++c)
                p.drawEllipse(QPointF(plot.left() + (c + 0.5) * slot, yOf(d.series.at(s).at(c))), unit * 0.8, unit * 0.8);
        }
    }
    // Drawn last so that the axes lie over the bars. With negative values the horizontal axis sits
    // at zero, above the bottom edge.
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    p.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
}

// The first series' share of each category; values below zero are left out.
void drawPie(QPainter& p, const ChartData& d, const QRectF& area, double unit)
{
    const QList<double> values = d.series.isEmpty() ? QList<double>() : d.series.first();
    double total = 0;
    for (double v : values)
        total += std::max(0.0, v);
    const double side = std::min(area.width(), area.height()) - unit * 4;
    const QRectF pie(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    // Without a positive value there are no shares, and the division below would fail.
    if (total <= 0)
        return;
    // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock; going
    // clockwise therefore needs negative spans.
    int start = 90 * 16;   // from twelve o'clock, clockwise
    double done = 0;
    p.setPen(Qt::NoPen);
    for (int c = 0; c < values.size(); ++c) {
        const double v = std::max(0.0, values.at(c));
        // Each end comes from the running total, so rounding errors do not add up and the circle
        // closes. Values 1 and 3 give ends 0 and -4320, that is spans of 90 and 270 degrees.
        const int end = 90 * 16 - int(std::lround((done + v) / total * 360 * 16));
        // Values left out still use up their index, so the colours stay in step with the category
        // legend.
        p.setBrush(chartColour(c));
        p.drawPie(pie, start, end - start);
        done += v;
        start = end;
    }
}

QString pictureUri(const QImage& image)
{
    // The PNG is written to memory, so no temporary file is needed.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// Numbers kept as text may carry padding, so it is trimmed first; text that is no number counts as
// 0.
double numberOf(const QVariant& v)
{
    return v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble() : v.toDouble();
}

}  // namespace

// Wraps round, so the ninth entry has the colour of the first. The index must not be negative.
QColor chartColour(int n) { return palette[n % paletteSize]; }

// This order is also the order of the rows in the output table.
QList<ChartTemplate> graphxy()
{
    return {{ChartKind::Columns, "直條圖"}, {ChartKind::Lines, "折線圖"}, {ChartKind::Pie, "圓餅圖"}};
}

QImage drawChart(ChartKind kind, const ChartData& data, const QSize& size)
{
    // A new QImage has undefined pixels, so it is filled before anything is drawn.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // Smoothing is left off for columns, whose straight edges would blur between pixels.
    p.setRenderHint(QPainter::Antialiasing, kind != ChartKind::Columns);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const double unit = size.height() / 80.0;
    p.setFont(chartFont(unit * 2.6, true));
    const QFontMetricsF fm(p.font());
    p.setPen(Qt::black);
    p.drawText(QRectF(0, unit, size.width(), fm.height()), Qt::AlignHCenter | Qt::AlignTop, data.caption);
    QRectF area(unit * 2, unit * 2 + fm.height(), size.width() - unit * 4, size.height() - fm.height() - unit * 4);
    // A pie's colours stand for categories; in the other kinds they stand for series.
    const QStringList legend = kind == ChartKind::Pie ? data.categories : data.seriesNames;
    // The legend comes first because its left edge limits the room for the chart.
    area.setRight(drawLegend(p, legend, area, unit));
    if (kind == ChartKind::Pie)
        drawPie(p, data, area, unit);
    else
        drawAxesChart(p, kind, data, area, unit);
    return image;
}

bool Gengraph(store::DataSession& session, const QString& dataAlias, int seriesCount, const QString& categoryCaption,
              const QString& categoryField, const QString& seriesFields, const QString& outputTable,
              const QString& outputAlias, int chartKind)
{
    const auto refuse = [](const QString& why) {
        ui::msgbox(QStringLiteral("W") + why);
        return false;
    };
    store::Cursor* data = session.cursor(dataAlias);
    if (!data)
        return refuse(QStringLiteral("圖表資料未開啟:") + dataAlias);
    QStringList names;
    for (const QString& n : seriesFields.split(QLatin1Char(','), Qt::SkipEmptyParts))
        names << n.trimmed();
    // Surplus field names are dropped, but too few are refused, as each series needs its own
    // field.
    if (seriesCount < 1 || names.size() < seriesCount)
        return refuse(QStringLiteral("圖表數列欄位不足:") + seriesFields);
    names = names.mid(0, seriesCount);

    const CursorRows rows(*data);
    if (!rows.error().isEmpty())
        return refuse(rows.error());
    const auto fieldOf = [&rows](const QString& name) {
        const QStringList fields = rows.fieldNames();
        for (int i = 0; i < fields.size(); ++i)
            if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    const int category = fieldOf(categoryField.trimmed());
    if (category < 0)
        return refuse(QStringLiteral("圖表欄位不存在:") + categoryField);
    // All fields are resolved before the table is created, so a wrong name leaves no output
    // behind.
    QList<int> seriesIndex;
    for (const QString& n : names) {
        seriesIndex << fieldOf(n);
        if (seriesIndex.last() < 0)
            return refuse(QStringLiteral("圖表欄位不存在:") + n);
    }
    ChartData chart;
    chart.caption = categoryCaption;
    chart.seriesNames = names;
    chart.series.resize(seriesCount);
    // Each row adds one category and one value to every series, which keeps the lists equally
    // long.
    for (int r = 0; r < rows.rowCount(); ++r) {
        chart.categories << rows.value(r, category).toString().trimmed();
        for (int s = 0; s < seriesCount; ++s)
            chart.series[s] << numberOf(rows.value(r, seriesIndex.at(s)));
    }

    if (!createdbf(session, outputTable, {QStringLiteral("graphno I"), QStringLiteral("graphname C(20)"),
                                          QStringLiteral("olegraph M")}))
        return refuse(lastWorkTableError());
    const QString bare = workTableName(outputTable);
    const QString alias = outputAlias.trimmed().isEmpty() ? bare : outputAlias.trimmed();
    store::Cursor* out = session.cursor(bare);
    // To serve another alias, the new table is closed under its bare name and opened again. The
    // previous selection is put back if it is still in use.
    if (alias.compare(bare, Qt::CaseInsensitive) != 0) {
        const QString selected = session.selectedAlias();
        session.close(bare);
        out = session.openTable(*workTable(outputTable), alias);
        if (!selected.isEmpty() && session.used(selected))
            session.select(selected);
    }
    if (!out)
        return refuse(session.lastError());

    ui::msgbox(QStringLiteral("C圖表整理中,請稍後"));
    for (const ChartTemplate& t : graphxy()) {
        // Kind 0 takes every template; another number takes only the template of that kind.
        if (chartKind != 0 && int(t.kind) != chartKind)
            continue;
        // If an append fails, the rows already added stay in the table.
        if (!out->appendRow({int(t.kind), QString::fromUtf8(t.name), pictureUri(drawChart(t.kind, chart))}))
            return refuse(out->lastError());
    }
    // Leaves the cursor on the first chart for whoever reads the table next.
    out->goTop();
    ui::msgbox(QStringLiteral("C圖表整理完成         "));
    return true;
}

}  // namespace tav::core
