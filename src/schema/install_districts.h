#pragma once
// The shipped counties and districts of Taiwan (resources/tw-districts.csv, with its licence
// beside it) as the rows of the address tree `addr`: counties numbered from 100001, districts
// from 200001, in the file's postal order; roads come later from the address import.

#include "platform/store/schema_def.h"

#include <QString>
#include <QVariantList>
#include <vector>

namespace tav::schema {

// The first serial of each depth of the address tree: counties, districts, roads.
constexpr int kCountyBlock = 100000;
constexpr int kDistrictBlock = 200000;
constexpr int kRoadBlock = 300000;
constexpr int kBlockSize = 100000;

QString districtsFile();

// The tree rows of `file` for the table `addr`, one value per field in table order. A
// line without its three cells, or a name or code wider than its field, fails naming the
// line, and no row is returned.
bool readDistrictRows(const store::TableDef& addr, const QString& file, std::vector<QVariantList>& rows,
                      QString& error);

}  // namespace tav::schema
