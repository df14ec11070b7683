#include "platform/store/bind_kept.h"

#include "platform/store/field_value.h"
#include "platform/store/statement.h"

#include <QDate>

namespace tav::store {

void bindKept(Statement& q, int place, const FieldDef& f, const QVariant& v)
{
    // A value of the field's own type straight from where it is held (never null then).
    switch (f.type) {
    case FieldType::Char:
    case FieldType::Memo:
        if (holds<QString>(v)) {
            q.bindText(place, *static_cast<const QString*>(v.constData()));
            return;
        }
        break;
    case FieldType::Numeric:
        if (holds<double>(v)) {
            q.bindDouble(place, *static_cast<const double*>(v.constData()));
            return;
        }
        break;
    case FieldType::Integer:
        if (holds<int>(v)) {
            q.bindInt(place, *static_cast<const int*>(v.constData()));
            return;
        }
        break;
    case FieldType::Logical:
        if (holds<bool>(v)) {
            q.bindInt(place, *static_cast<const bool*>(v.constData()) ? 1 : 0);
            return;
        }
        break;
    case FieldType::Date:
        if (holds<QDate>(v)) {
            char text[10];
            q.bindAscii(place, text, storedDate(*static_cast<const QDate*>(v.constData()), text) ? 10 : 0);
            return;
        }
        break;
    }
    if (f.nullable && f.type != FieldType::Date && v.isNull()) {
        q.bindNull(place);
        return;
    }
    switch (f.type) {
    case FieldType::Numeric: q.bindDouble(place, v.toDouble()); return;
    case FieldType::Integer: q.bindInt(place, v.toInt()); return;
    case FieldType::Logical: q.bindInt(place, v.toBool() ? 1 : 0); return;
    case FieldType::Date: {
        if (f.nullable && !v.isValid())
            break;
        char text[10];
        q.bindAscii(place, text, storedDate(v.toDate(), text) ? 10 : 0);
        return;
    }
    default: break;
    }
    q.bindValue(place, boundValue(f, v));
}

}  // namespace tav::store
