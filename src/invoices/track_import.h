#pragma once
// The track import: the tracks of whole years read from a table file (.dbf) and put in
// place of those years' periods (`rphead`) and tracks (`rphitem`).

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tav::invoices {

// One row of the file: one track of a period.
struct TrackRow {
    QString monthno;
    QDate rpbdate;
    QDate rpedate;
    double line_no = 0;
    QString taxtype;
    QString recphead;
    QString rem;
};

// Reads the file at `path` into `rows` (cut to the tables' widths, in the file's order).
// Empty text when it loaded; otherwise the stop message: "W載入發票字軌檔路徑沒有輸入",
// "W找不到檔案" or, for a file without the seven fields of their types (or one that does not
// read), "W所選擇的匯入檔不對，請查明"; rows that cannot be imported are refused as
// checkTrackRows says.
QString loadTrackFile(const QString& path, QList<TrackRow>& rows);

// The years the rows hold, each once, in the order they first appear: a period key
// trimmed, without its last two characters.
QStringList trackYears(const QList<TrackRow>& rows);

// "Y會刪除原資料庫,所屬年度為[ 95,96 ] 年度的資料，確定執行嗎?" naming every year.
QString trackImportQuestion(const QStringList& years);

// The first row that cannot be imported, as the refusal naming its row (from 1, as the grid
// shows it) and column: a period key that is not a year and a two-digit month, a line number
// the track table cannot hold. Empty when every row can stand.
QString checkTrackRows(const QList<TrackRow>& rows);

// In one transaction, under the track table's file lock: deletes the periods and tracks of
// every year the rows hold and appends the rows, with one period per key (the dates of its
// first row in key order). Rows refused by checkTrackRows are said first and change nothing.
// False, after a message, when it fails; nothing has changed then.
bool importTracks(const QList<TrackRow>& rows);

}  // namespace tav::invoices
