/*
 * Loads invoice tracks from a table file into memory, checks them, and swaps them in for the
 * stored tracks of whole years. loadTrackFile finds the file's columns, copies the records into
 * TrackRow values and hands them to checkTrackRows, so a loaded list has already passed the check.
 * trackYears and trackImportQuestion turn that list into the text of the confirmation.
 * importTracks checks the rows again, then deletes and inserts under the table lock. The year
 * taken from a period key must come out the same in yearOf and in the DELETE statement, because
 * the one is compared with the other.
 */
#include "invoices/track_import.h"

#include "core/counters.h"

#include "platform/dbf/table_file.h"
#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "platform/store/field_value.h"
#include "platform/ui/msgbox.h"

#include <QFileInfo>
#include <QHash>
#include <QMap>

namespace tav::invoices {

namespace {

const QString kWrongFile = QStringLiteral("W所選擇的匯入檔不對，請查明");

// The fields the file must hold, with their types.
const struct {
    const char* name;
    char type;
} kFields[] = {{"monthno", 'C'}, {"rpbdate", 'D'}, {"rpedate", 'D'}, {"line_no", 'N'},
               {"taxtype", 'C'}, {"recphead", 'C'}, {"rem", 'C'}};

// Expects a key that checkTrackRows accepts: "11502" gives "115" and "9506" gives "95". The year
// has no fixed width, so the month is cut from the right.
QString yearOf(const QString& monthno)
{
    const QString k = monthno.trimmed();
    return k.left(k.size() - 2);
}

// `value` in the form of `table`.`field` as bound to SQL (texts cut to their width).
bool bound(const char* table, const char* field, const QVariant& value, QVariant& out, QString& error)
{
    const store::TableDef* def = store::findTable(QLatin1String(table));
    const store::FieldDef* f = def ? store::findField(def->fields, QLatin1String(field)) : nullptr;
    QVariant kept;
    // Set ahead of the test, so that an unknown table or field, for which normaliseValue is not
    // reached, still leaves a text naming the column.
    error = QStringLiteral("%1.%2").arg(QLatin1String(table), QLatin1String(field));
    if (!f || !store::normaliseValue(*f, value, kept, &error))
        return false;
    out = store::boundValue(*f, kept);
    return true;
}

// The table and column names go into the SQL text itself, so they must stay literals of the code;
// the row's values travel only as parameters. A value that does not fit its field stops the row
// before any SQL runs, and its error is put on the connection so that it can be read there like
// that of a failed statement.
bool insertRow(const char* table, const QList<std::pair<const char*, QVariant>>& values)
{
    QStringList names, marks;
    QVariantList params;
    for (const auto& [name, value] : values) {
        QVariant b;
        QString error;
        if (!bound(table, name, value, b, error)) {
            store::connection().setError(error);
            return false;
        }
        names << QLatin1String(name);
        marks << QStringLiteral("?");
        params << b;
    }
    return store::connection().exec(QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                                        .arg(store::Connection::schemaOf(QStringLiteral("tax")), QLatin1String(table),
                                             names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                                    params);
}

}  // namespace

QString loadTrackFile(const QString& path, QList<TrackRow>& rows)
{
    rows.clear();
    if (path.trimmed().isEmpty())
        return QStringLiteral("W載入發票字軌檔路徑沒有輸入");
    if (!QFileInfo(path).isFile())
        return QStringLiteral("W找不到檔案");
    dbf::TableData table;
    if (!dbf::readTable(path, table))
        return kWrongFile;
    // at[i] is the position in the file of kFields[i], so the record loop below depends on the
    // order of kFields. Names match in any letter case, but a field of the right name and another
    // type does not count and leaves -1, which refuses the file.
    int at[7];
    for (int i = 0; i < 7; ++i) {
        at[i] = -1;
        for (int f = 0; f < table.fields.size(); ++f)
            if (table.fields[f].name.compare(QLatin1String(kFields[i].name), Qt::CaseInsensitive) == 0
                && table.fields[f].type == kFields[i].type)
                at[i] = f;
        if (at[i] < 0)
            return kWrongFile;
    }
    for (const dbf::Record& r : table.records) {
        if (r.deleted)
            continue;   // deleted rows are hidden
        // Only the period key, the tax type and the track letters are cut here; `rem` keeps its
        // full length until bound() fits it to its column.
        TrackRow t;
        t.monthno = r.values[at[0]].toString().left(10);
        t.rpbdate = r.values[at[1]].toDate();
        t.rpedate = r.values[at[2]].toDate();
        t.line_no = r.values[at[3]].toDouble();
        t.taxtype = r.values[at[4]].toString().left(1);
        t.recphead = r.values[at[5]].toString().left(2);
        t.rem = r.values[at[6]].toString();
        rows << t;
    }
    // Deleted records were skipped above, so a row number in the refusal counts the loaded rows,
    // not the file's records. A refusal empties the list, so no partly good file is left for a
    // later import.
    const QString refusal = checkTrackRows(rows);
    if (!refusal.isEmpty())
        rows.clear();
    return refusal;
}

QString checkTrackRows(const QList<TrackRow>& rows)
{
    // Without a catalogue entry for the column `line` stays null, and only the period keys are
    // checked.
    const store::TableDef* def = store::findTable(QStringLiteral("rphitem"));
    const store::FieldDef* line = def ? store::findField(def->fields, QStringLiteral("line_no")) : nullptr;
    for (int i = 0; i < rows.size(); ++i) {
        const QString key = rows[i].monthno.trimmed();
        // Starts as the length test and is then narrowed character by character. The explicit
        // range '0' to '9' also refuses full-width digits. "9506" passes with month 6; "11513" has
        // five digits but fails on month 13.
        bool digits = key.size() >= 4 && key.size() <= 5;
        for (const QChar c : key)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const int month = key.right(2).toInt();
        if (!digits || month < 1 || month > 12)
            return QStringLiteral("W第 %1 列的所屬年月[ %2 ]有錯，無法匯入；所屬年月應為民國年加兩位數月份(例: 11502)").arg(i + 1).arg(key);
        QVariant kept;
        if (line && !store::normaliseValue(*line, rows[i].line_no, kept)) {
            // The field's width counts the decimal point, so it is taken off when there are
            // decimals: width 6 with 2 decimals leaves 3 whole digits and shows 999.99, width 3
            // without decimals shows 999.
            const int whole = line->width - line->decimals - (line->decimals > 0 ? 1 : 0);
            const QString largest = QString(whole, QLatin1Char('9')) + (line->decimals > 0 ? QLatin1Char('.') + QString(line->decimals, QLatin1Char('9')) : QString());
            return QStringLiteral("W第 %1 列的項次[ %2 ]有錯，無法匯入；項次應為不超過 %3 的數字")                .arg(i + 1)
                .arg(QString::number(rows[i].line_no), largest);
        }
    }
    return QString();
}

// Years are compared as text, so "09506" and "9506" give two years, "095" and "95", and
// importTracks deletes for each of them separately.
QStringList trackYears(const QList<TrackRow>& rows)
{
    QStringList years;
    for (const TrackRow& r : rows)
        if (!years.contains(yearOf(r.monthno)))
            years << yearOf(r.monthno);
    return years;
}

QString trackImportQuestion(const QStringList& years)
{
    return QStringLiteral("Y會刪除原資料庫,所屬年度為[ ") + years.join(QLatin1Char(','))
        + QStringLiteral(" ] 年度的資料，確定執行嗎?");
}

bool importTracks(const QList<TrackRow>& rows)
{
    // One period per key, with the dates of the key's first row in key order (a stable sort).
    QMap<QString, const TrackRow*> periods;
    // The map points into `rows`, which must stay unchanged until the inserts are done. Inserting
    // only absent keys keeps the first row's dates, and QMap's ordering makes the periods go in by
    // key.
    for (const TrackRow& r : rows)
        if (!periods.contains(r.monthno.trimmed()))
            periods.insert(r.monthno.trimmed(), &r);
    if (const QString refusal = checkTrackRows(rows); !refusal.isEmpty()) {
        ui::msgbox(refusal);
        return false;
    }
    const QString tax = store::Connection::schemaOf(QStringLiteral("tax"));
    store::Connection& db = store::connection();
    return core::underTableLock(QStringLiteral("rphitem"), [&] {
        // The deletes come before the inserts, since a year's delete would also take its new rows.
        // A file with only 11501 and 11503 clears all of year 115, a stored 11505 included.
        for (const QString& year : trackYears(rows))
            for (const char* table : {"rphitem", "rphead"})
                if (!db.exec(QStringLiteral("DELETE FROM %1.%2 WHERE substr(trim(monthno), 1, length(trim(monthno)) - 2) = ?")
                                 .arg(tax, QLatin1String(table)),
                             {year}))
                    return false;
        for (const TrackRow& r : rows)
            if (!insertRow("rphitem", {{"monthno", r.monthno}, {"rpbdate", r.rpbdate}, {"rpedate", r.rpedate},
                                       {"line_no", r.line_no}, {"taxtype", r.taxtype}, {"recphead", r.recphead},
                                       {"rem", r.rem}}))
                return false;
        // Each track row was inserted above, repeated keys included; here a key gives one period,
        // written with the key text of its first row.
        for (const TrackRow* p : periods)
            if (!insertRow("rphead", {{"monthno", p->monthno}, {"rpbdate", p->rpbdate}, {"rpedate", p->rpedate}}))
                return false;
        return true;
    });
}

}  // namespace tav::invoices
