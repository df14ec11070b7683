#pragma once
// The code-table pattern: a short code table edited as a whole in the item grid `xbrowse1`
// over an updatable view of every row, with the code-table toolbar `cmdmenu1` (search and
// print hidden) and the help strip `Fhelp1`. Edit, then type, insert, copy and remove rows;
// Save drops the rows whose declared field is blank and writes the rest in one transaction;
// Undo reverts the whole view (framework/bars/cmdmenu2.h).

#include "framework/base/stdforms.h"
#include "framework/grids/grid_model.h"

#include <QSize>
#include <vector>

namespace tav::core {
struct WindowArgs;
}

namespace tav::framework {

class cmdmenu2;
class fhelp;
class xbrowse;

struct CodeTableDeclaration {
    QString name;                      // the window's name ("sales")
    QString caption;
    QString view;                      // the updatable view of every row ("sales_v")
    QString delkey;                    // the field whose blank marks a row to drop at save
    std::vector<GridColumn> columns;
    std::vector<int> widths;
    QString columnFlags = QStringLiteral("11");   // per column: 1 editable in the edit state
    bool sharedKeys = false;           // rows may share a code, each stored as its own row
    QSize size{460, 400};
};

class CodeTableWindow : public stdforms {
    Q_OBJECT
public:
    explicit CodeTableWindow(CodeTableDeclaration declaration, QWidget* parent = nullptr);

    // The registry's factory: opened from the menu with its rights cell.
    static std::function<QWidget*(const core::WindowArgs&)> factory(CodeTableDeclaration declaration);

    cmdmenu2* cmdmenu1;
    xbrowse* xbrowse1;
    fhelp* Fhelp1;

    const CodeTableDeclaration& declared() const { return m_decl; }

private:
    CodeTableDeclaration m_decl;
};

}  // namespace tav::framework
