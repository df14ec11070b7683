#pragma once
// Values of the field types C, N, D, I, L, M: the blank value of a new row, the checked form
// a value takes before it is kept or written (C cut to its Big5 width without trailing
// blanks, N rounded to its decimals, overflow of N's width an error), the form bound to SQL,
// and the form a fetched value takes by the field's declared type.

#include "platform/store/schema_def.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace tav::store {

// Whether `v` holds a T, by the record of its type compared (no call into Qt): the type test
// of every value of every row kept and written.
template <typename T>
inline bool holds(const QVariant& v)
{
    return v.data_ptr().typeInterface() == QMetaType::fromType<T>().iface();
}

// Whether a kept value goes to SQL as NULL: only a nullable field's, when it holds nothing (a
// null value or a null text, as a query hands back NULL; a date when it holds no value at all).
inline bool boundNull(const FieldDef& f, const QVariant& v)
{
    if (!f.nullable)
        return false;
    if (f.type == FieldType::Date)
        return !v.isValid();
    return v.isNull() || (holds<QString>(v) && static_cast<const QString*>(v.constData())->isNull());
}

// Blank, zero, the empty date or false; null for a nullable field.
QVariant blankValue(const FieldDef& f);

// `in` in the field's form. Fails (with a message) on a number wider than N(w,d) holds, an
// integer outside 32 bits or a text that is no date; `out` is left untouched then.
bool normaliseValue(const FieldDef& f, const QVariant& in, QVariant& out, QString* error = nullptr);

// Whether `v` is in the field's form already (as normaliseValue() would keep it): the common
// case of a value of the field's own type, tested without converting it.
bool isKept(const FieldDef& f, const QVariant& v);

// A kept value as bound to SQL: dates as "YYYY-MM-DD" or "", logicals 0/1, no value where
// boundNull().
QVariant boundValue(const FieldDef& f, const QVariant& v);
// A date's stored text "YYYY-MM-DD" in `text`; false for a date stored as "" (the empty date,
// or a year outside 1 to 9999).
bool storedDate(const QDate& d, char (&text)[10]);

// A fetched SQL value in the field's form (NUMERIC affinity gives 12.0 back as 12; a text
// longer than a view's declared width is cut to it).
QVariant fetchedValue(const FieldDef& f, const QVariant& v);

// The declared SQL type: CHAR(w), NUMERIC(w,d), DATE, INTEGER, BOOLEAN, TEXT.
QString sqlType(const FieldDef& f);

// Whether two kept values of the field are the same value.
bool sameValue(const FieldDef& f, const QVariant& a, const QVariant& b);

// Whether a value is a number of any of the numeric types (not text that looks like one):
// the one number test of the system.
bool isNumberValue(const QVariant& v);

}  // namespace tav::store
