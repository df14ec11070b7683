#pragma once
// The pick window pattern: a small modal list in the pick grid `showgrid` that a key box, a
// text box or another window opens with (value, row, column), placed at that row and column
// in character cells. Choosing a row hands back its first column at the key's full width;
// cancelling hands back the declared cancel value ("NOSHOW" unless said otherwise). The
// answer is the window's `pkeyvalue` as it closes (framework/base/pick_call.h).
//
// A window of this pattern is its declaration: caption, where the rows come from, columns.
// Its rows are read once, when it opens; its own cursor is closed with it.

#include "framework/base/stdforms.h"
#include "framework/grids/grid_model.h"

#include <QPointer>
#include <QSize>
#include <vector>

namespace tav::core {
struct WindowArgs;
}

namespace tav::framework {

class showgrid;

// Where a pick list's rows come from.
enum class PickRows {
    SearchView,       // a search view of the catalogue (`company_sv`): keys from the value on
    Table,            // every row of a table of the catalogue, in the declared order
    CallerSelected,   // the cursor selected in the calling window's session (a result set)
    CallerCursor,     // the calling window's cursor named `source`, opening on its current row
};

struct PickDeclaration {
    QString name = QStringLiteral("stdforms");   // the window name: the stem of its adjust program
    QString caption;
    PickRows rows = PickRows::SearchView;
    QString source;                 // the view or the table (not used with CallerSelected)
    QStringList order;              // Table: the fields of the order
    std::vector<GridColumn> columns;  // the first is the answer
    // A composed answer instead: the text made from the chosen row (from a row of no values
    // when there is none).
    std::function<QString(const GridRow&)> answer = {};
    std::vector<int> widths;        // column widths in pixels (default where missing)
    QVariant cancelValue = QStringLiteral("NOSHOW");
    // The caller's hand-back variable ("cTradeno"): a choice and a cancel are also written
    // there. Empty: the answer is the window's `pkeyvalue` alone.
    QString handBack;
    // OK closes without reading the current row: the hand-back keeps the key of the last
    // single click on a first-column cell (or the value it had when the list opened).
    bool okKeepsLastClick = false;
    // A single click on a first-column cell already writes that row into the hand-back
    // variables (the list stays open); implied by okKeepsLastClick.
    bool clickHandsBack = false;
    // Further hand-back variables and the field of the row each receives, written with the
    // main one (a number field as a number; from no row, the field's blank).
    std::vector<std::pair<QString, QString>> alsoHandBack;
    bool minMaxButtons = false;
    bool centred = false;   // centred in the main window rather than at the row and column
    QSize size{430, 320};
};

// A column of a name looked up row by row as the list is painted: the `name` field of the
// row of `table` whose `key` equals the listed row's `code` field; blank when there is none
// (the row can still be chosen). Table and fields are the catalogue's.
GridColumn lookedUpName(const QString& caption, const QString& code, const QString& table, const QString& key,
                        const QString& name);

class PickWindow : public stdforms {
    Q_OBJECT
public:
    // `extra` as the pick call passes it: value, row, column and the calling window.
    PickWindow(PickDeclaration declaration, const QVariantList& extra, QWidget* parent = nullptr);
    ~PickWindow() override;

    // The registry's factory of a declared pick window.
    static std::function<QWidget*(const core::WindowArgs&)> factory(PickDeclaration declaration);

    showgrid* Showgrid1;

    const PickDeclaration& declared() const { return m_decl; }
    // The calling window (nullptr when opened without one).
    stdforms* caller() const { return m_caller; }

protected:
    void initForm() override;

private:
    store::Cursor* readRows();
    QString composedAnswer() const;
    void handBack(const QVariant& value);
    // The further hand-back variables from model row `row` (-1: no row).
    void handBackFields(int row);
    PickDeclaration m_decl;
    QPointer<stdforms> m_caller;
    QString m_alias;   // the window's own cursor, closed with it
    int m_row = 0;
    int m_column = 0;
};

}  // namespace tav::framework
