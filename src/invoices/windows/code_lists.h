#pragma once
// The drop-down lists of the number stock's windows: a list of fixed values for a grid
// cell, lists of code-table rows shown in columns whose value is the first column, and the
// clerk key box of a grid cell.

#include "framework/grids/xbrowse.h"

#include <QList>
#include <QStringList>

class QComboBox;

namespace tav::invoices::windows {

// A grid cell control: a list of `rows` (no typing), its value the first column.
framework::xbrowse::EditorFactory cellList(const QList<QStringList>& rows);

// A grid cell control: the clerk key box, its picker `seekwaker` on F2 or a double click,
// a non-blank code that `waker` does not hold refused on leaving.
framework::xbrowse::EditorFactory clerkCell();

}  // namespace tav::invoices::windows
