#pragma once
// Where the store finds the declarations of tables and views by name. The schema library
// installs its catalogue at start-up; tests install their own small one.

#include "platform/store/schema_def.h"

#include <QString>
#include <functional>

namespace tav::store {

using TableLookup = std::function<const TableDef*(const QString& name)>;
using ViewLookup = std::function<const ViewDef*(const QString& name)>;

void setCatalogue(TableLookup tables, ViewLookup views);

// Look-ups without regard to case; a name may carry its database ("tax!outrecp").
// nullptr when the catalogue has no such name.
const TableDef* findTable(const QString& name);
const ViewDef* findView(const QString& name);

// The field of that name (without regard to case), nullptr when there is none.
const FieldDef* findField(const std::vector<FieldDef>& fields, const QString& name);
int fieldIndex(const std::vector<FieldDef>& fields, const QString& name);

// Whether `name` may stand in SQL as a table, field or index name: letters, digits and "_",
// not starting with a digit. Names are spliced into statements only after this check.
bool isSqlName(const QString& name);

// A table's tag of that name, nullptr when there is none.
const TagDef* findTag(const TableDef& table, const QString& name);

}  // namespace tav::store
