#pragma once
// The key of an index tag as the store uses it: the fields of its expression in order.
// "recpno + STR(pkno, 5, 0)" is the fields recpno and pkno; a STR() part is held as the
// number it is (the text form matters only where such a key is written out as text).

#include "platform/store/schema_def.h"

#include <QString>
#include <vector>

namespace tav::store {

struct KeyPart {
    QString field;         // lower case
    bool big5 = false;     // ordered by the BIG5 collation (text that holds Chinese)
    int strWidth = -1;     // STR(field, w, d): w, else -1
    int strDecimals = 0;
};

// The parts of a tag's expression over the table's fields; empty (with `error`) when a
// part names no field of the table.
std::vector<KeyPart> tagKey(const TableDef& table, const TagDef& tag, QString* error = nullptr);

// Key parts for ordering by plain field names (views' orders).
std::vector<KeyPart> fieldKey(const std::vector<FieldDef>& fields, const QStringList& names);

// The column term of a part in SQL: "name" or "name COLLATE BIG5".
QString keyTerm(const KeyPart& p, const QString& qualifier = QString());

}  // namespace tav::store
