/*
 * Builds the two upper levels of the address tree from a CSV file with one district per line. Each
 * line is checked, its county is given a row the first time the name appears, and the district's
 * row points to that county's serial. Counties and districts are collected apart, because each has
 * its own number block, and joined at the end.
 */
#include "schema/install_districts.h"

#include "core/site.h"
#include "platform/text/big5.h"
#include "schema/csv_reader.h"
#include "schema/install_data.h"

#include <QFile>
#include <QHash>

namespace tav::schema {

namespace {

QString serial(int block, int n) { return QString::number(block + n); }

}  // namespace

QString districtsFile() { return core::resourcesDir() + QStringLiteral("/tw-districts.csv"); }

bool readDistrictRows(const store::TableDef& addr, const QString& file, std::vector<QVariantList>& rows,
                      QString& error)
{
    rows.clear();
    std::vector<CsvRecord> records;
    if (!readInstallCsv(file, records, error))
        return false;

    auto fieldIndex = [&](const char* name) {
        for (size_t i = 0; i < addr.fields.size(); ++i)
            if (addr.fields[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    };
    // `addr` must have all five fields, as these positions index every row built below.
    const int iSerno = fieldIndex("serno"), iFather = fieldIndex("fatherno"), iName = fieldIndex("name"),
              iArea = fieldIndex("areano"), iType = fieldIndex("type");
    auto fits = [&](int field, const QString& v) { return text::big5Width(v) <= addr.fields[size_t(field)].width; };
    auto makeRow = [&](const QString& serno, const QString& father, const QString& name, const QString& area) {
        // Fields not set here hold empty strings; a county is a row whose father is empty.
        QVariantList row(int(addr.fields.size()), QString());
        row[iSerno] = serno;
        row[iFather] = father;
        row[iName] = name;
        row[iArea] = area;
        row[iType] = QStringLiteral("0");
        return row;
    };

    std::vector<QVariantList> counties, districts;
    QHash<QString, QString> countySerial;
    // An empty file or a header alone succeeds with no rows.
    for (size_t i = 1; i < records.size(); ++i) {   // the first line names the columns
        const CsvRecord& r = records[i];
        // value() gives an empty string for a missing cell, so a line short of its county or
        // district is refused below.
        const QString county = r.fields.value(0).trimmed(), district = r.fields.value(1).trimmed(),
                      zip = r.fields.value(2).trimmed();
        if (county.isEmpty() || district.isEmpty() || !fits(iName, county) || !fits(iName, district)
            || !fits(iArea, zip)) {
            error = QStringLiteral("安裝資料 %1 第 %2 行:縣市、鄉鎮市區或區號不正確").arg(file).arg(r.line);
            rows.clear();
            return false;
        }
        if (!countySerial.contains(county)) {
            // Numbered before the row is added: the first county gets 100000 + 0 + 1 = 100001. The
            // county's row takes the area code of the line that introduced it.
            countySerial.insert(county, serial(kCountyBlock, int(counties.size()) + 1));
            counties.push_back(makeRow(countySerial.value(county), QString(), county, zip));
        }
        districts.push_back(
            makeRow(serial(kDistrictBlock, int(districts.size()) + 1), countySerial.value(county), district, zip));
    }
    // Counties go first, so each father row stands before its districts.
    rows = std::move(counties);
    rows.insert(rows.end(), districts.begin(), districts.end());
    return true;
}

}  // namespace tav::schema
