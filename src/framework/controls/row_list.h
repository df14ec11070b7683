#pragma once
// A drop-down list of rows shown in columns, its value the first column: a list of codes
// with their names (and whatever else helps the choice) beside them.

#include <QList>
#include <QStringList>

class QComboBox;

namespace tav::framework {

// Fills `list` with `rows` shown as columns, the first column being the value; nothing is
// chosen at first. More than one column drops down as a table without headers, each column
// `columnChars` characters wide where given (its count also the columns' least number), else
// as wide as its contents.
void showRowsInList(QComboBox* list, const QList<QStringList>& rows, const QList<int>& columnChars = {});

}  // namespace tav::framework
