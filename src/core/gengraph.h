#pragma once
// `Gengraph`, which no window calls: charts of a table's rows, one row of the output table
// per chart kind of the template `graphxy`. Each chart is drawn with QPainter and kept as a
// PNG picture in the memo field `olegraph`, as a data URI ("data:image/png;base64,..."):
// the store holds no binary type, and a report layout prints the field as a picture (a
// picture element whose expression is `olegraph`).

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace tav::store {
class DataSession;
}

namespace tav::core {

// The chart kinds of the template `graphxy`, in its row order: the record number of a row
// is its chart kind.
enum class ChartKind { Columns = 1, Lines = 2, Pie = 3 };
struct ChartTemplate {
    ChartKind kind;
    const char* name;
};
QList<ChartTemplate> graphxy();

// What a chart shows: the caption, the categories along one axis and, for each series
// (named by its field), one value per category.
struct ChartData {
    QString caption;
    QStringList categories;
    QStringList seriesNames;
    QList<QList<double>> series;
};

// The colour of series `n` (of category `n` in a pie).
QColor chartColour(int n);

// The chart drawn on white; a pie shows the first series.
QImage drawChart(ChartKind kind, const ChartData& data, const QSize& size = QSize(1200, 800));

// Reads the rows of `dataAlias` from its first (the category field's text and the
// `seriesCount` fields named in the comma-separated `seriesFields`), makes the work table
// `outputTable` (fields `graphno`, `graphname`, `olegraph`) open as `outputAlias` with one
// row per chart kind, only the row of `chartKind` when that is not 0, and draws each row's
// chart into `olegraph`. False, with a message shown, when the data or a field is missing.
bool Gengraph(store::DataSession& session, const QString& dataAlias, int seriesCount, const QString& categoryCaption,
              const QString& categoryField, const QString& seriesFields, const QString& outputTable,
              const QString& outputAlias, int chartKind);

}  // namespace tav::core
