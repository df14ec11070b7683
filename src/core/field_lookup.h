#pragma once
// Look-ups of a code in a table open in a data session: one field of the matching row.

#include "core/value.h"

#include <QString>
#include <QVariant>

namespace tav::store {
class DataSession;
}

namespace tav::core {

// The result field of the first row, in the cursor's current order, of the open alias
// whose key field equals the value (text compared without trailing blanks); when there is
// none, the field type's empty value (empty text, 0, the empty date, false). The cursor
// stays on the found row, or at its end. The session's selected alias is kept.
Value getfldname(const QVariant& value, const QString& alias, const QString& keyField, const QString& resultField,
                 store::DataSession& session);
Value get2fldname(const QVariant& value1, const QVariant& value2, const QString& alias, const QString& keyField1,
                  const QString& keyField2, const QString& resultField, store::DataSession& session);
Value get3fldname(const QVariant& value1, const QVariant& value2, const QVariant& value3, const QString& alias,
                  const QString& keyField1, const QString& keyField2, const QString& keyField3,
                  const QString& resultField, store::DataSession& session);

// The result fields ("a" or "a+b") of the rows of catalogue table `table` whose key field
// equals the key value, at most `rowLimit` rows, joined as text ("D": dates as the date
// layout shows them), each followed by a comma when the limit is above 1. Result type
// "N": the number of the last row read. A blank key value gives empty text.
Value getbfldname(const QVariant& keyValue, const QString& table, const QString& keyField, const QString& resultFields,
                  const QString& resultType, int rowLimit, store::DataSession& session);

// The name field of the row of the open alias whose key (in its current index order,
// else the key field) equals the code; empty text for a blank code; "1" after "S資料不在檔內"
// when no row has it.
QString getnotna(const QString& code, const QString& alias, const QString& keyField, const QString& nameField,
                 store::DataSession& session);

// The name field of the first row, in the current order, whose field equals the code;
// empty text when none. The cursor stays on the found row (or at its end).
QString getname(const QString& code, const QString& alias, const QString& field, const QString& nameField,
                store::DataSession& session);

}  // namespace tav::core
