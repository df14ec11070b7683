#pragma once
// Building a database from declarations: the database file, then every table with its
// index tags, then every view, each step reported on the status line. The new database is
// made complete beside the old file and only then put in its place; the old rows are gone.

#include "platform/store/schema_def.h"

#include <QString>
#include <functional>
#include <vector>

namespace tav::store {

using StatusLine = std::function<void(const QString& message)>;

// Builds `file` from `tables` and `views` (in their order of creation). The process's
// connection is closed first when it has that file open. Fails, with the old file intact,
// when a declaration cannot be created or the folder cannot be written.
bool buildDatabase(const QString& file, const std::vector<const TableDef*>& tables,
                   const std::vector<const ViewDef*>& views, const StatusLine& status, QString* error = nullptr);

// The statements that create one table with its tags, and one view. With `schema` ("main",
// "st", "ga", "temp") the names are qualified with it.
QStringList tableStatements(const TableDef& table, QString* error = nullptr, const QString& schema = QString());
QString viewStatement(const ViewDef& view, QString* error = nullptr);

// Creates one table with its tags on the process's connection, in the database the
// declaration names ("temp" for a temporary work table), inside one transaction.
bool createTable(const TableDef& table, QString* error = nullptr);

}  // namespace tav::store
