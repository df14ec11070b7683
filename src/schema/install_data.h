#pragma once
// The installation rows of the code tables: one UTF-8 CSV file per table, shipped under
// resources/install/<database>/<table>.csv. The first line names the fields (any of the
// table's, in any order); a field the file does not name takes its blank value. Dates are
// written YYYY-MM-DD, logicals T or F, numbers with a point.

#include "platform/store/schema_def.h"
#include "schema/csv_reader.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace tav::schema {

// The folder of the installation files (under the shipped resources).
QString installDataDir();
// The installation file of a table; it may not exist (the table has no installation rows).
QString installFile(const store::TableDef& table);

// The rows of `file` for `table`, each with one value per field of the table in table
// order, typed by the field (QString, double, QDate, int, bool). A value that does not
// fit its field (too wide, not a number, not a date) fails with a message naming the file,
// line and field, and no row is returned.
// The records of an installation file in UTF-8 CSV (a byte-order mark allowed); false with a
// message naming the file when it cannot be read or a quote is left open.
bool readInstallCsv(const QString& file, std::vector<CsvRecord>& records, QString& error);

bool readInstallRows(const store::TableDef& table, const QString& file, std::vector<QVariantList>& rows,
                     QString& error);

}  // namespace tav::schema
