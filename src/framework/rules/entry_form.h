#pragma once
// What a box or a grid cell bound to a date or a number takes, said in the clerk's words and
// held to as it is typed: a date box takes the digits and marks of a date and no more than its
// layout's length; a number box takes a sign, digits and one point within the field's (or the
// mask's) integer and decimal digits. A value that still does not fit when the box is left is
// told with the form expected ("發票日期須輸入日期,如 115.12.27").

#include "platform/store/schema_def.h"

#include <QString>

class QLineEdit;

namespace tav::framework {

// "日期,如 115.12.27" (today in the program's date layout), "數字,整數最多 4 位,小數 2 位",
// "整數", "文字,最多 10 個字(中文字算 2 個)".
QString whatItTakes(const store::FieldDef& field, const QString& mask);

// The message of a value that does not fit: the box's or column's `name` as the window shows
// it (blanks inside a label taken out) and what it takes; the "W" warning of the message box.
QString notFitting(const QString& name, const store::FieldDef& field, const QString& mask);

// Holds a box of a date or number field to what can still become such a value as it is
// typed. A box with a numeric mask keeps the mask's own validator; other fields: nothing.
void limitToField(QLineEdit* box, const store::FieldDef& field, const QString& mask);

// Whether the text of a box reads as a value of the field that the field can hold.
bool textFits(const store::FieldDef& field, const QString& mask, const QString& text);

}  // namespace tav::framework
