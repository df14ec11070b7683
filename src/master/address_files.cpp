#include "master/address_files.h"

#include "platform/dbf/table_file.h"
#include "platform/text/big5.h"
#include "schema/install_districts.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <map>

namespace tav::master {

namespace {

const QString kNotFound = QStringLiteral("W找不到檔案");
const QString kBadFormat = QStringLiteral("W所選擇的匯入檔格式不正確，請確認");

bool fail(QString& error, const QString& why)
{
    error = why;
    return false;
}

// Reads `path` and finds the character fields `names` in it (their column numbers).
bool readWithFields(const QString& path, const QStringList& names, dbf::TableData& data, std::vector<int>& columns,
                    QString& error)
{
    if (!QFileInfo(path).isFile())
        return fail(error, kNotFound);
    QString why;
    if (!dbf::readTable(path, data, &why))
        return fail(error, kBadFormat + QStringLiteral("(") + why + QStringLiteral(")"));
    columns.clear();
    for (const QString& name : names) {
        const auto it = std::find_if(data.fields.begin(), data.fields.end(), [&](const dbf::Field& f) {
            return f.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it == data.fields.end() || it->type != 'C')
            return fail(error, kBadFormat);
        columns.push_back(int(it - data.fields.begin()));
    }
    return true;
}

QString cell(const dbf::Record& r, int column) { return r.values.value(column).toString().trimmed(); }

bool takeSerial(int block, int n, QString& serial, QString& error)
{
    if (block + n > blockEnd(block))
        return fail(error, QStringLiteral("W地址序號已用完(%1-%2),無法轉檔").arg(block + 1).arg(blockEnd(block)));
    serial = QString::number(block + n);
    return true;
}

// A district by its name and its county's serial, in the machine order of the name.
using DistrictKey = std::pair<QString, QString>;
struct ByNameThenCounty {
    bool operator()(const DistrictKey& a, const DistrictKey& b) const
    {
        const int byName = text::big5Compare(a.first, b.first);
        return byName != 0 ? byName < 0 : a.second < b.second;
    }
};

}  // namespace

bool readAddressFile(const QString& path, std::vector<AddrRow>& rows, QString& error)
{
    rows.clear();
    dbf::TableData data;
    std::vector<int> c;
    if (!readWithFields(path, {"serno", "fatherno", "name", "areano", "type", "scoop"}, data, c, error))
        return false;
    for (const dbf::Record& r : data.records)
        if (!r.deleted)
            rows.push_back(fitted({cell(r, c[0]), cell(r, c[1]), cell(r, c[2]), cell(r, c[3]), cell(r, c[4]), cell(r, c[5])}));
    return true;
}

bool importAddressFile(const QString& path, QString& error)
{
    std::vector<AddrRow> rows;
    return readAddressFile(path, rows, error) && replaceTree(rows, error);
}

bool convertStreetRows(const QString& streetFile, std::vector<AddrRow>& rows, QString& error)
{
    rows.clear();
    dbf::TableData data;
    std::vector<int> c;
    if (!readWithFields(streetFile, {"city", "area", "road", "zipcode", "zip3a", "scoop"}, data, c, error))
        return false;
    enum { City, Area, Road, Zipcode, Zip3a, Scoop };
    std::vector<const dbf::Record*> source;
    for (const dbf::Record& r : data.records)
        if (!r.deleted)
            source.push_back(&r);
    auto cutName = [](const QString& v) { return fitted({{}, {}, v, {}, {}, {}}).name; };

    // Counties: the first row of each city, ordered by its postal code (stable among equals).
    std::vector<const dbf::Record*> firstOfCity;
    QHash<QString, bool> seenCity;
    for (const dbf::Record* r : source) {
        const QString city = cutName(cell(*r, c[City]));
        if (!seenCity.contains(city)) {
            seenCity.insert(city, true);
            firstOfCity.push_back(r);
        }
    }
    std::stable_sort(firstOfCity.begin(), firstOfCity.end(), [&](const dbf::Record* a, const dbf::Record* b) {
        return cell(*a, c[Zipcode]) < cell(*b, c[Zipcode]);
    });
    QHash<QString, QString> countyOf;
    std::vector<AddrRow> counties;
    for (const dbf::Record* r : firstOfCity) {
        AddrRow row{{}, {}, cutName(cell(*r, c[City])), cell(*r, c[Zip3a]), QStringLiteral("0"), {}};
        if (!takeSerial(schema::kCountyBlock, int(counties.size()) + 1, row.serno, error))
            return false;
        countyOf.insert(row.name, row.serno);
        counties.push_back(fitted(row));
    }

    // Districts: keyed by their county and name, since a district name repeats across counties.
    std::map<DistrictKey, const dbf::Record*, ByNameThenCounty> firstOfDistrict;
    for (const dbf::Record* r : source)
        firstOfDistrict.emplace(DistrictKey{cutName(cell(*r, c[Area])), countyOf.value(cutName(cell(*r, c[City])))}, r);
    std::map<DistrictKey, QString, ByNameThenCounty> districtOf;
    std::vector<AddrRow> districts;
    for (const auto& [key, r] : firstOfDistrict) {
        AddrRow row{{}, key.second, key.first, cell(*r, c[Zip3a]), QStringLiteral("0"), {}};
        if (!takeSerial(schema::kDistrictBlock, int(districts.size()) + 1, row.serno, error))
            return false;
        districtOf.emplace(key, row.serno);
        districts.push_back(fitted(row));
    }

    // Roads: every row, under the district of its own county and name.
    std::vector<AddrRow> roads;
    for (const dbf::Record* r : source) {
        const DistrictKey key{cutName(cell(*r, c[Area])), countyOf.value(cutName(cell(*r, c[City])))};
        AddrRow row{{}, districtOf.at(key), cell(*r, c[Road]), cell(*r, c[Zipcode]), QStringLiteral("1"),
                    cell(*r, c[Scoop])};
        if (!takeSerial(schema::kRoadBlock, int(roads.size()) + 1, row.serno, error))
            return false;
        roads.push_back(fitted(row));
    }

    rows = std::move(counties);
    rows.insert(rows.end(), districts.begin(), districts.end());
    rows.insert(rows.end(), roads.begin(), roads.end());
    return true;
}

bool convertStreetFile(const QString& streetFile, const QString& target, QString& error)
{
    std::vector<AddrRow> rows;
    if (!convertStreetRows(streetFile, rows, error))
        return false;
    dbf::TableData out;
    for (const auto& [name, width] : std::initializer_list<std::pair<const char*, int>>{
             {"serno", 6}, {"fatherno", 6}, {"name", 16}, {"areano", 5}, {"type", 4}, {"scoop", 100}})
        out.fields.push_back({QString::fromLatin1(name), 'C', width, 0});
    for (const AddrRow& r : rows)
        out.records.push_back({{r.serno, r.fatherno, r.name, r.areano, r.type, r.scoop}, false});
    QString why;
    if (!dbf::writeTable(target, out, &why))
        return fail(error, QStringLiteral("W") + why);
    return true;
}

}  // namespace tav::master
