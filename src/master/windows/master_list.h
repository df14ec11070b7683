#pragma once
// The print windows of the master lists: a code range (the range pair `pchoice_w`, its
// boxes starting at the lowest and the highest key of the table) above the window's own
// criteria and the print frame. The range ends are fixed-width texts of the key's width,
// both inclusive.

#include "framework/patterns/print_window.h"

namespace tav::framework {
class pchoice_w;
}

namespace tav::master::windows {

struct MasterListDecl {
    framework::PrintDeclaration print;
    QString rangeLabel;   // "客戶代號 從"
    QString table;        // the master table
    QString key;          // its key
    QString order;        // the picker's tag ("" none)
    QString picker;       // the picker of both boxes
    int keyWidth = 10;
};

class MasterList : public framework::PrintWindow {
    Q_OBJECT
public:
    explicit MasterList(MasterListDecl declaration);

    framework::pchoice_w* range() const { return m_range; }

protected:
    // The rows of the master table (every field) whose key lies in the range and that meet
    // `where` (bound `params`), in `orderBy` ("" the stored order), as the cursor `alias`
    // of the run; nullptr after the message.
    store::Cursor* selectRows(framework::PrintRun& run, const QString& alias, const QString& where,
                              const QVariantList& params, const QString& orderBy);

private:
    QString rangeEnd(bool last) const;
    MasterListDecl m_decl;
    framework::pchoice_w* m_range;
};

}  // namespace tav::master::windows
