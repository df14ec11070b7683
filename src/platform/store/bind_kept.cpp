#include "platform/store/bind_kept.h"

#include "platform/store/field_value.h"
#include "platform/store/statement.h"

#include <QDate>

namespace tav::store {

void bindKept(Statement& q, int place, const FieldDef& f, const QVariant& v)
{
    if (f.nullable && f.type != FieldType::Date && v.isNull()) {
        q.bindNull(place);
        return;
    }
    switch (f.type) {
    case FieldType::Char:
    case FieldType::Memo:
        if (v.typeId() == QMetaType::QString) {
            q.bindText(place, *static_cast<const QString*>(v.constData()));
            return;
        }
        break;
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
    }
    q.bindValue(place, boundValue(f, v));
}

}  // namespace tav::store
