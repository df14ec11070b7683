#pragma once
// Values between C++ and scripts. Dates cross as text "YYYY-MM-DD" (the empty date as
// empty text), so that scripts compare and store them like the system's own date texts.

#include <QJSValue>
#include <QVariant>

class QJSEngine;

namespace tav::script {

QString dateText(const QDate& date);

QJSValue toScript(QJSEngine& engine, const QVariant& value);
QVariant fromScript(const QJSValue& value);

}  // namespace tav::script
