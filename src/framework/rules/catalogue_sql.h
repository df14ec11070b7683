#pragma once
// Names for the statements the window patterns build from their declarations: tables and
// fields are taken from the catalogue only, never from what a user typed.

#include "platform/store/schema_def.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tav::framework {

// The table as a statement names it: the main database's tables bare, the attached ones
// with their database ("st.goods").
QString sqlTableName(const store::TableDef& table);

// The catalogue's fields of `table` named in `names`, in that order; false when one of
// them is not a field of the table.
bool catalogueFields(const store::TableDef& table, const QStringList& names, std::vector<store::FieldDef>* out);

// A typed pattern as a case-sensitive GLOB: "%" any run of characters, "_" any one
// character, everything else itself.
QString globPattern(const QString& typed);

}  // namespace tav::framework
