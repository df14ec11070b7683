#pragma once
// The look-up of a key box: whether a value exists as a key in a table. The table is a
// cursor of the window's session by that alias (its source table, or its own rows when it
// is a local cursor) or else a table of the catalogue; the key field must be one of its
// fields. The value goes into the query as a bound parameter, never into its text.
// Comparisons are exact; trailing blanks do not count.

#include <QString>
#include <QVariant>

namespace tav::store {
class DataSession;
}

namespace tav::framework {

enum class LookupResult { Found, NotFound, Failed };

LookupResult lookUpKey(store::DataSession& session, const QString& select, const QString& key, const QString& value,
                       QString* error = nullptr);

// The smallest or largest value of `field` over every row of `select` (empty text when the
// table has no rows), by the same rules.
bool extremeValue(store::DataSession& session, const QString& select, const QString& field, bool largest,
                  QVariant* value, QString* error = nullptr);

}  // namespace tav::framework
