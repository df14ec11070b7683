/*
 * Converts QVariants to script values and back, recursing through lists and maps on the way in.
 * QDate values and script Dates both pass through dateText(), so an invalid date becomes empty
 * text and a script's Date loses its time of day.
 */
#include "platform/script/script_values.h"

#include <QDate>
#include <QDateTime>
#include <QJSEngine>

namespace tav::script {

QString dateText(const QDate& date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QJSValue toScript(QJSEngine& engine, const QVariant& value)
{
    switch (value.typeId()) {
    // An invalid QVariant survives the round trip: fromScript() turns null back into one.
    case QMetaType::UnknownType:
        return QJSValue(QJSValue::NullValue);
    case QMetaType::QDate:
        return QJSValue(dateText(value.toDate()));
    case QMetaType::QDateTime:
        return QJSValue(value.toDateTime().toString(Qt::ISODate));
    case QMetaType::Bool:
        return QJSValue(value.toBool());
    case QMetaType::Int:
        return QJSValue(value.toInt());
    // Script numbers are doubles, so integers beyond 2^53 in magnitude may be rounded.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return QJSValue(value.toDouble());
    case QMetaType::QString:
        return QJSValue(value.toString());
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        QJSValue array = engine.newArray(uint(list.size()));
        for (int i = 0; i < list.size(); ++i)
            array.setProperty(quint32(i), toScript(engine, list.at(i)));
        return array;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QJSValue object = engine.newObject();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.setProperty(it.key(), toScript(engine, it.value()));
        return object;
    }
    default:
        return engine.toScriptValue(value);
    }
}

QVariant fromScript(const QJSValue& value)
{
    if (value.isUndefined() || value.isNull())
        return {};
    // Tested before the toVariant() fallback, which would give a QDateTime instead of text.
    if (value.isDate())
        return dateText(value.toDateTime().date());
    if (value.isBool())
        return value.toBool();
    // An int 7 sent by toScript() returns as the double 7.0, so a round trip changes the type.
    if (value.isNumber())
        return value.toNumber();
    if (value.isString())
        return value.toString();
    return value.toVariant();
}

}  // namespace tav::script
