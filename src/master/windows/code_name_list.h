#pragma once
// A drop-down over a code table: its list shows each code with its name in code order, and
// the control's value stays the code. A code no longer in its table still shows as stored
// (with an empty name) and is kept by the next save unless another code is chosen.

#include <QString>

class QComboBox;

namespace tav::master::windows {

struct CodeTable {
    QString table;
    QString code;   // its code field
    QString name;   // its name field
};

// Fills `list` (a drop-down made by the control table) with the rows of `t`.
void fillCodeNameList(QComboBox* list, const CodeTable& t);

// The name of `code` in `t`; the empty text when no row has that code.
QString codeName(const CodeTable& t, const QString& code);

}  // namespace tav::master::windows
