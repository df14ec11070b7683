#pragma once
// The incremental-search browse pattern: a modal, read-only list of the rows that the caller
// gathered into a cursor and selected (the browse cursor, in the caller's data session). The
// user picks the sort column in the sort box `Combo1`, jumps to the first row whose value in
// that column is not below the text typed in the quick-search box `GETKEY1` (as the focus
// leaves it), and hands the row's first column back in the caller's hand-back variable, or
// cancels and leaves it untouched. The window's own `pkeyvalue` is never set.
//
// The sorted column is marked: its cells RGB(128,255,128), its header RGB(236,236,255); the
// other sortable columns white cells and header RGB(236,233,216). The pick grid's own
// current-row colouring is off.

#include "framework/base/stdforms.h"
#include "framework/grids/grid_model.h"

#include <QSize>
#include <vector>

class QLabel;

namespace tav::core {
struct WindowArgs;
}

namespace tav::framework {

class combo;
class getkey;
class showgrid;
class slabel;

// A sort choice: its text in the sort box and the column (0-based) whose field it sorts on,
// marks and gives the quick search's focus.
struct BrowseSort {
    QString caption;
    int column = 0;
};

// The index of a text order that the quick search halves over: the sort field's text of
// every row held, in the order, kept together in one text (row i ends at ends[i]).
struct BrowseIndex {
    QString text;
    std::vector<int> ends;
    quint64 layout = 0;   // the cursor's layout it was built for
    QStringView key(int i) const
    {
        const int from = i > 0 ? ends[std::size_t(i - 1)] : 0;
        return QStringView(text).mid(from, ends[std::size_t(i)] - from);
    }
};

struct BrowseDeclaration {
    QString name = QStringLiteral("stdforms");   // the window name: the stem of its adjust program
    QString caption;
    QString searchLabel = QStringLiteral("速查");
    QString handBack;                 // the caller's hand-back variable ("cRecpno")
    std::vector<GridColumn> columns;  // the first is the key handed back
    std::vector<int> widths;
    std::vector<BrowseSort> sorts;    // the first sorts on the key
    QSize size{760, 460};
};

class BrowseWindow : public stdforms {
    Q_OBJECT
public:
    BrowseWindow(BrowseDeclaration declaration, const QVariantList& extra, QWidget* parent = nullptr);

    // The registry's factory of a declared browse window.
    static std::function<QWidget*(const core::WindowArgs&)> factory(BrowseDeclaration declaration);

    showgrid* Showgrid1;
    combo* Combo1;
    slabel* SLABEL1;
    getkey* GETKEY1;
    QLabel* Image2;

    const BrowseDeclaration& declared() const { return m_decl; }
    // The column marked as sorted, -1 when the sort box names no choice.
    int markedColumn() const { return m_marked; }
    // Whether a change of sort has run (the other sortable columns then show white).
    bool sortChanged() const { return m_sortChanged; }
    bool sortable(int column) const;

    // The change of sort (the sort box's text changed) and the quick search (the focus left
    // the search box).
    void changeSort();
    void quickSearch();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    const BrowseSort* choice() const;
    void focusColumn(int column);
    void showCurrent();
    store::Cursor* rows();
    void indexKeys(const store::Cursor& c, int field);
    BrowseDeclaration m_decl;
    BrowseIndex m_index;
    int m_marked = -1;
    int m_lastSorted = 0;   // the column of the order in force
    bool m_sortChanged = false;
    bool m_opening = true;
};

}  // namespace tav::framework
