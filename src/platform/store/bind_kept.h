#pragma once
// A kept value of a field (see normaliseValue()) bound to a statement's place as boundValue()
// gives it, without the copies of that form on the common types: texts, numbers and dates
// straight from the value. The one binding of the rows the store writes.

#include "platform/store/schema_def.h"

#include <QVariant>

namespace tav::store {

class Statement;

void bindKept(Statement& q, int place, const FieldDef& f, const QVariant& v);

}  // namespace tav::store
