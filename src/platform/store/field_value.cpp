/*
 * Carries a field's value between its three forms: as given by a caller, as kept in a row, and as
 * stored in SQL. normaliseValue() makes the kept form, with isKept() as its shortcut for values
 * that need no conversion; boundValue() and fetchedValue() lead from there to SQL and back. Each
 * works from the FieldDef alone and shares no state, so the functions must agree among themselves
 * on widths, rounding and what counts as null.
 */
#include "platform/store/field_value.h"
#include "platform/text/trim.h"

#include "platform/store/round.h"
#include "platform/text/big5.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tav::store {

namespace {

QString cutText(const FieldDef& f, const QString& s)
{
    QString t = text::rightTrimmed(s);
    // A character takes at most two positions, so a text of up to half the width in characters
    // skips the Big5 measuring. The cut can leave blanks at the new end, hence the second trim.
    if (f.type == FieldType::Char && f.width > 0 && t.size() * 2 > f.width && text::big5Width(t) > f.width)
        t = text::rightTrimmed(text::big5Left(t, f.width));
    return t;
}

// Whether `v` (already rounded) fits N(w,d): its figures, sign and point in w positions.
bool fitsWidth(const FieldDef& f, double v)
{
    if (f.width <= 0)
        return true;
    // In N(6,2) the point and decimals take three of the six positions and leave three: 999.99
    // fits, 1000 does not. A minus sign takes one more, so -99.99 fits and -100 does not.
    const int intPositions = f.width - (f.decimals > 0 ? f.decimals + 1 : 0) - (v < 0 ? 1 : 0);
    if (intPositions < 0)
        return false;
    static constexpr double kLimits[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10,
                                         1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20};
    const double limit = intPositions <= 20 ? kLimits[intPositions] : std::pow(10.0, intPositions);
    return std::fabs(v) < limit;
}

bool isAscii(const QString& s)
{
    const QChar* p = s.constData();
    for (qsizetype i = 0, n = s.size(); i < n; ++i)
        if (p[i].unicode() >= 0x80)
            return false;
    return true;
}

// An empty text is a valid empty date: the result is a null QDate with `ok` true. Only a text that
// neither format reads sets `ok` to false.
QDate toDate(const QVariant& in, bool* ok)
{
    *ok = true;
    if (in.metaType().id() == QMetaType::QDate)
        return in.toDate();
    if (in.metaType().id() == QMetaType::QDateTime)
        return in.toDateTime().date();
    const QString s = in.toString().trimmed();
    if (s.isEmpty())
        return {};
    QDate d = QDate::fromString(s, Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("yyyyMMdd"));
    *ok = d.isValid();
    return d;
}

}  // namespace

QVariant blankValue(const FieldDef& f)
{
    if (f.nullable)
        return {};
    switch (f.type) {
    case FieldType::Char:
    case FieldType::Memo: return QString();
    case FieldType::Numeric: return 0.0;
    case FieldType::Date: return QDate();
    case FieldType::Integer: return 0;
    case FieldType::Logical: return false;
    }
    return {};
}

bool isKept(const FieldDef& f, const QVariant& v)
{
    switch (f.type) {
    case FieldType::Char: {
        if (!holds<QString>(v))
            return false;
        // Most texts end in no blank and fit their width (surely when each character could take
        // two positions, else when they are ASCII, one position each).
        const QString& s = *static_cast<const QString*>(v.constData());
        // False is no verdict on the text: one with Chinese in it may still fit, and
        // normaliseValue() then measures it and keeps it unchanged.
        return (s.isEmpty() || s.back() != QLatin1Char(' ')) &&
               (f.width <= 0 || s.size() * 2 <= f.width || (s.size() <= f.width && isAscii(s)));
    }
    case FieldType::Memo: return holds<QString>(v);
    case FieldType::Numeric: {
        if (!holds<double>(v))
            return false;
        const double d = *static_cast<const double*>(v.constData());
        const double r = round(d, f.decimals);
        // The bytes are compared because == takes -0.0 and 0.0 for equal, and the kept form has
        // only one zero.
        return std::isfinite(r) && fitsWidth(f, r) && std::memcmp(&r, &d, sizeof d) == 0;   // -0.0 rounds to 0.0
    }
    case FieldType::Date: return holds<QDate>(v);
    case FieldType::Integer: return holds<int>(v);
    case FieldType::Logical: return holds<bool>(v);
    }
    return false;
}

bool normaliseValue(const FieldDef& f, const QVariant& in, QVariant& out, QString* error)
{
    // Handles the common case first; what passes here is already rounded, trimmed and within its
    // width.
    if (isKept(f, in)) {
        out = in;
        return true;
    }
    if (in.isNull() && in.metaType().id() != QMetaType::QDate) {
        out = blankValue(f);
        return true;
    }
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    switch (f.type) {
    case FieldType::Char: out = cutText(f, in.toString()); return true;
    case FieldType::Memo: out = in.toString(); return true;
    case FieldType::Numeric: {
        bool ok = in.typeId() == QMetaType::Double;
        const double d = ok ? *static_cast<const double*>(in.constData())
                         : in.metaType().id() == QMetaType::QString ? in.toString().trimmed().toDouble(&ok)
                                                                    : in.toDouble(&ok);
        // A text of blanks only is no error for a numeric field: it falls through with `ok` false
        // and becomes 0.0.
        if (!ok && !(in.metaType().id() == QMetaType::QString && in.toString().trimmed().isEmpty()))
            return fail(QStringLiteral("欄位 %1 的數值不正確").arg(f.name));
        const double r = ok ? round(d, f.decimals) : 0.0;
        // The width is tested after rounding, since rounding can add a figure: 99.96 in N(4,1)
        // becomes 100.0, which needs five positions, and is refused.
        if (!std::isfinite(r) || !fitsWidth(f, r))
            return fail(QStringLiteral("欄位 %1 的數值超出寬度 N(%2,%3)").arg(f.name).arg(f.width).arg(f.decimals));
        out = r;
        return true;
    }
    case FieldType::Date: {
        bool ok = true;
        const QDate d = toDate(in, &ok);
        if (!ok)
            return fail(QStringLiteral("欄位 %1 的日期不正確").arg(f.name));
        out = d;
        return true;
    }
    case FieldType::Integer: {
        bool ok = false;
        const double d = in.toDouble(&ok);
        // Both limits are themselves accepted. Fractions are refused, not cut (1.5 fails), and so
        // is NaN, which is unequal to itself. The range must be tested before the cast, whose
        // result is undefined outside int.
        if (!ok || d != std::trunc(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return fail(QStringLiteral("欄位 %1 的整數超出範圍").arg(f.name));
        out = static_cast<int>(d);
        return true;
    }
    case FieldType::Logical: out = in.toBool(); return true;
    }
    return fail(QStringLiteral("欄位 %1 的型態不明").arg(f.name));
}

bool storedDate(const QDate& d, char (&text)[10])
{
    // YYYY-MM-DD from the day number, worked out by hand: this runs for every date of every
    // row written. Days are counted from 0000-03-01 so that a leap day ends its year.
    constexpr qint64 kFirstDay = 1721426;   // 0001-01-01
    constexpr qint64 kLastDay = 5373484;    // 9999-12-31
    const qint64 jd = d.toJulianDay();
    if (!d.isValid() || jd < kFirstDay || jd > kLastDay)
        return false;
    // 1721120 is the day number of 0000-03-01, 306 days before kFirstDay. So z is never negative
    // and the divisions below round down as the method needs.
    const qint64 z = jd - 1721120;
    // An era is 400 Gregorian years, which are 146097 days. For 2024-02-29, z is 739250, era 5 and
    // dayOfEra 8765.
    const qint64 era = z / 146097;
    const qint64 dayOfEra = z - era * 146097;
    // Takes out the leap days passed so far so that dividing by 365 gives whole years: (8765 - 6)
    // / 365 is 23 in the example, and dayOfYear becomes 365, the leap day at the year's end.
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // The five months from March to July have 153 days, a pattern that repeats from August. Day
    // 365 gives month 11 counted from March, then day 29 and m 2.
    const qint64 shifted = (5 * dayOfYear + 2) / 153;   // the month, March first
    const int day = int(dayOfYear - (153 * shifted + 2) / 5 + 1);
    const int m = int(shifted < 10 ? shifted + 3 : shifted - 9);
    // January and February belong to the counted year that began the March before, so they get one
    // year more: 23 + 2000 + 1 is 2024.
    const int y = int(yearOfEra + era * 400 + (m <= 2 ? 1 : 0));
    // The ten characters have no closing zero, so a caller must pass the length along.
    const char out[10] = {char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10), '-',
                          char('0' + m / 10), char('0' + m % 10), '-', char('0' + day / 10), char('0' + day % 10)};
    std::copy(out, out + 10, text);
    return true;
}

QVariant boundValue(const FieldDef& f, const QVariant& v)
{
    if (boundNull(f, v))
        return {};
    switch (f.type) {
    case FieldType::Date: {
        char text[10];
        // Even in a nullable field an empty QDate is stored as ""; only a variant with no value at
        // all became NULL above.
        if (!storedDate(v.toDate(), text))
            return QString(QLatin1String(""));
        return QString::fromLatin1(text, 10);
    }
    case FieldType::Logical: return v.toBool() ? 1 : 0;
    case FieldType::Integer: return v.toInt();
    case FieldType::Numeric: return v.toDouble();
    case FieldType::Char:
    case FieldType::Memo: {
        const QString s = v.toString();
        // Nulls of a nullable field have left above. A null text here belongs to a field that
        // takes no NULL, so it is bound as an empty text that is not null.
        return s.isNull() ? QString(QLatin1String("")) : s;
    }
    }
    return v;
}

QVariant fetchedValue(const FieldDef& f, const QVariant& v)
{
    if (v.isNull() && f.nullable)
        return {};
    switch (f.type) {
    case FieldType::Char: return cutText(f, v.toString());
    case FieldType::Memo: return v.isNull() ? QString() : v.toString();
    case FieldType::Numeric: return v.toDouble();
    case FieldType::Date: {
        const QString s = v.toString();
        // The counterpart of boundValue(): "" comes back as the empty date.
        return s.isEmpty() ? QDate() : QDate::fromString(s, Qt::ISODate);
    }
    case FieldType::Integer: return v.toInt();
    // Takes the number that boundValue() writes and also the word "true", which toInt() would read
    // as 0.
    case FieldType::Logical: return v.toInt() != 0 || v.toString() == QLatin1String("true");
    }
    return v;
}

QString sqlType(const FieldDef& f)
{
    switch (f.type) {
    case FieldType::Char: return QStringLiteral("CHAR(%1)").arg(f.width);
    case FieldType::Numeric: return QStringLiteral("NUMERIC(%1,%2)").arg(f.width).arg(f.decimals);
    case FieldType::Date: return QStringLiteral("DATE");
    case FieldType::Integer: return QStringLiteral("INTEGER");
    case FieldType::Logical: return QStringLiteral("BOOLEAN");
    case FieldType::Memo: return QStringLiteral("TEXT");
    }
    return QStringLiteral("TEXT");
}

bool sameValue(const FieldDef& f, const QVariant& a, const QVariant& b)
{
    // Must come first: the conversions below turn null into a blank, so NULL and "" of a nullable
    // field would compare as equal.
    if (boundNull(f, a) != boundNull(f, b))
        return false;
    switch (f.type) {
    case FieldType::Char:
    case FieldType::Memo: return a.toString() == b.toString();
    case FieldType::Numeric: return a.toDouble() == b.toDouble();
    case FieldType::Date: return a.toDate() == b.toDate();
    case FieldType::Integer: return a.toInt() == b.toInt();
    case FieldType::Logical: return a.toBool() == b.toBool();
    }
    return a == b;
}

bool isNumberValue(const QVariant& v)
{
    // A bool is not in the list and so is no number, though QVariant would convert it to one.
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

}  // namespace tav::store
