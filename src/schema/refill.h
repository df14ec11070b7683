#pragma once
// The refill of a rebuilt database: each table's rows appended from a source, the fields
// matched by name (a field new in the structure starts blank, a field the structure no
// longer has is dropped), every value put in its field's form.
//
// A source is a prefix joined with a name, as the maintenance box writes it ("bak/",
// "/home/office/old/"). For a table it is, in this order: this system's database file
// `<prefix><database>.db` holding the table; an older installation's table file
// `<prefix><table>.dbf` (code page 950, deleted records left out); a text file
// `<prefix><table>.csv` in the form of the installation rows. File names are matched
// without regard to case.

#include "platform/store/schema_def.h"

#include <QString>

namespace tav::schema {

class SqliteFile;

struct RefillSource {
    QString prefix;
    // The sample data: a table without a file of its own takes its installation rows.
    bool sample = false;
};

struct TableSource {
    enum Kind { None, Database, Dbf, Csv } kind = None;
    QString file;
};

TableSource findTableSource(const RefillSource& source, const store::TableDef& table);
// The source's database file of `database`; empty when it has none.
QString sourceDatabase(const RefillSource& source, const QString& database);

// Appends the rows of `table` from `from` to the same table of the database open as `main`
// in `target`, in their stored order (a database source keeps its record numbers). A
// database source is read from the schema `src` of `target`, where the caller has attached
// sourceDatabase() before its transaction. The count appended is checked against the
// source. Fails with the reason; the caller's transaction is then to be rolled back.
bool appendTable(SqliteFile& target, const store::TableDef& table, const TableSource& from, qint64* appended,
                 QString* error);

}  // namespace tav::schema
