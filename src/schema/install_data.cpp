/*
 * Turns an installation CSV file into typed rows for one table. The text is split into records
 * first; the header record then becomes a map from file column to table field, and each later
 * record starts as a row of blank values that the converted cells overwrite. The first error ends
 * the reading with a message. Rows are gathered aside and handed over at the end, so the caller
 * gets all of them or none.
 */
#include "schema/install_data.h"

#include "core/site.h"
#include "platform/text/big5.h"
#include "schema/csv_reader.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace tav::schema {

namespace {

// The value of one cell for `f`, or an invalid QVariant with `why` set.
QVariant convert(const store::FieldDef& f, const QString& cell, QString& why)
{
    // The caller takes an invalid QVariant as failure, so an empty cell must still give a typed
    // value. Text is measured and returned untrimmed; the other types ignore outer spaces.
    switch (f.type) {
    case store::FieldType::Char:
        if (text::big5Width(cell) > f.width) {
            why = QStringLiteral("超過欄寬 %1").arg(f.width);
            return {};
        }
        return cell;
    case store::FieldType::Memo:
        return cell;
    case store::FieldType::Numeric: {
        if (cell.trimmed().isEmpty())
            return 0.0;
        // Takes an optional minus, digits, and an optional point with decimals; a plus sign, an
        // exponent, a thousands comma or a bare .5 does not match.
        static const QRegularExpression number(QStringLiteral(R"(^\s*(-?)(\d+)(?:\.(\d*))?\s*$)"));
        const auto m = number.match(cell);
        if (!m.hasMatch()) {
            why = QStringLiteral("不是數字");
            return {};
        }
        if (m.captured(3).size() > f.decimals) {
            why = QStringLiteral("小數超過 %1 位").arg(f.decimals);
            return {};
        }
        const double v = QLocale::c().toDouble(cell.trimmed());
        // The width counts the sign, the point and the padded decimals: at width 5 with 2
        // decimals, 123.4 becomes 123.40, six characters, and is refused.
        if (QString::number(v, 'f', f.decimals).size() > f.width) {
            why = QStringLiteral("超過欄寬 %1").arg(f.width);
            return {};
        }
        return v;
    }
    case store::FieldType::Date: {
        // A null QDate still makes a valid QVariant, so a blank date passes the caller's isValid()
        // test.
        if (cell.trimmed().isEmpty())
            return QDate();
        const QDate d = QDate::fromString(cell.trimmed(), Qt::ISODate);
        if (!d.isValid()) {
            why = QStringLiteral("不是日期 YYYY-MM-DD");
            return {};
        }
        return d;
    }
    case store::FieldType::Integer: {
        if (cell.trimmed().isEmpty())
            return 0;
        bool ok = false;
        // toInt also fails on a number outside the range of int, which then gets the same message
        // as text that is no number.
        const int v = cell.trimmed().toInt(&ok);
        if (!ok) {
            why = QStringLiteral("不是整數");
            return {};
        }
        return v;
    }
    case store::FieldType::Logical: {
        const QString t = cell.trimmed().toUpper();
        if (t.isEmpty() || t == QLatin1String("F"))
            return false;
        if (t == QLatin1String("T"))
            return true;
        why = QStringLiteral("不是邏輯值 T 或 F");
        return {};
    }
    }
    return {};
}

// The blank value of a field: what a new row holds.
QVariant blank(const store::FieldDef& f)
{
    switch (f.type) {
    case store::FieldType::Numeric: return 0.0;
    case store::FieldType::Date: return QDate();
    case store::FieldType::Integer: return 0;
    case store::FieldType::Logical: return false;
    default: return QString();
    }
}

}  // namespace

QString installDataDir() { return core::resourcesDir() + QStringLiteral("/install"); }

QString installFile(const store::TableDef& table)
{
    return installDataDir() + QLatin1Char('/') + table.database + QLatin1Char('/') + table.name +
           QStringLiteral(".csv");
}

bool readInstallCsv(const QString& file, std::vector<CsvRecord>& records, QString& error)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("無法讀取安裝資料 %1").arg(file);
        return false;
    }
    QString text = QString::fromUtf8(f.readAll());
    // A byte-order mark left in place would become part of the first column's name, and no field
    // would match it.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    int badLine = 0;
    if (!parseCsv(text, records, badLine)) {
        error = QStringLiteral("安裝資料 %1 第 %2 行:引號未結束").arg(file).arg(badLine);
        return false;
    }
    return true;
}

bool readInstallRows(const store::TableDef& table, const QString& file, std::vector<QVariantList>& rows,
                     QString& error)
{
    rows.clear();
    std::vector<CsvRecord> records;
    if (!readInstallCsv(file, records, error))
        return false;
    if (records.empty()) {
        error = QStringLiteral("安裝資料 %1 沒有欄位名稱列").arg(file);
        return false;
    }

    // Column of the file -> field of the table.
    std::vector<int> fieldOf;
    // For table fields A, B, C and a header "C,A" the map becomes {2, 0}, and B keeps its blank
    // value in every row. A repeated name is refused because two columns would write the same
    // field.
    for (const QString& name : records.front().fields) {
        const auto it = std::find_if(table.fields.begin(), table.fields.end(), [&](const store::FieldDef& fd) {
            return fd.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
        });
        if (it == table.fields.end()) {
            error = QStringLiteral("安裝資料 %1:資料表 %2 沒有欄位 %3").arg(file, table.name, name.trimmed());
            return false;
        }
        const int index = int(it - table.fields.begin());
        if (std::find(fieldOf.begin(), fieldOf.end(), index) != fieldOf.end()) {
            error = QStringLiteral("安裝資料 %1:欄位 %2 重複").arg(file, name.trimmed());
            return false;
        }
        fieldOf.push_back(index);
    }

    std::vector<QVariantList> out;
    for (size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& rec = records[r];
        // Must come before the cells are converted: the loop below indexes the record by the
        // header's columns.
        if (rec.fields.size() != int(fieldOf.size())) {
            error = QStringLiteral("安裝資料 %1 第 %2 行:應有 %3 欄,實有 %4 欄")
                        .arg(file)
                        .arg(rec.line)
                        .arg(fieldOf.size())
                        .arg(rec.fields.size());
            return false;
        }
        QVariantList row;
        // Filling every field first gives the row its full length in table order, so cells can be
        // stored by field index whatever the column order.
        for (const store::FieldDef& fd : table.fields)
            row << blank(fd);
        for (size_t c = 0; c < fieldOf.size(); ++c) {
            const store::FieldDef& fd = table.fields[fieldOf[c]];
            QString why;
            const QVariant v = convert(fd, rec.fields[int(c)], why);
            if (!v.isValid()) {
                error = QStringLiteral("安裝資料 %1 第 %2 行,欄位 %3:%4").arg(file).arg(rec.line).arg(fd.name, why);
                return false;
            }
            row[fieldOf[c]] = v;
        }
        out.push_back(std::move(row));
    }
    rows = std::move(out);
    return true;
}

}  // namespace tav::schema
