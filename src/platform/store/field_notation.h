#pragma once
// A field written as text, as table definitions and work-table builders write it:
// "recpno C(10)", "amount N(14,3)", "line_no N(5)", "enddate D" or "enddate D(8)", "memo M".
// After the type, "zh" marks text that may hold Chinese and "null" a field that accepts null.

#include "platform/store/schema_def.h"

#include <QString>

namespace tav::store {

// Reads one field. False, with the reason, when the text is not a field: a bad name, an
// unknown type, C or N without a width, decimals on anything but N, or a width on D, L, I
// or M other than their own (8, 1, 4, 4).
bool parseFieldDef(const QString& text, FieldDef& out, QString* error = nullptr);

// Whether the text gave a width for a type that has a fixed one ("enddate D(8)").
bool hasFixedTypeWidth(const QString& text);

}  // namespace tav::store
