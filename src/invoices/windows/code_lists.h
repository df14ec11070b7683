#pragma once
// The drop-down lists of the number stock's windows: a list of fixed values for a grid
// cell, and lists of code-table rows shown in columns whose value is the first column.

#include "framework/xbrowse.h"

#include <QList>
#include <QStringList>

class QComboBox;

namespace tav::invoices::windows {

// Fills `list` with `rows` shown as columns, the first column being the value; nothing is
// chosen at first.
void showRowsInList(QComboBox* list, const QList<QStringList>& rows);

// A grid cell control: a list of `rows` (no typing), its value the first column.
framework::xbrowse::EditorFactory cellList(const QList<QStringList>& rows);

}  // namespace tav::invoices::windows
