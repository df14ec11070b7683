#include "framework/base/tab_order.h"

#include "framework/base/focus_controller.h"
#include "framework/base/stdforms.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace tav::framework {

namespace {

// The widgets of a layout item in their order: a widget, or those of a nested layout.
void widgetsOf(QLayoutItem* item, std::vector<QWidget*>& out)
{
    if (QWidget* w = item->widget()) {
        out.push_back(w);
        return;
    }
    if (QLayout* nested = item->layout())
        for (int i = 0; i < nested->count(); ++i)
            widgetsOf(nested->itemAt(i), out);
}

void orderGrid(QGridLayout* grid)
{
    struct Cell {
        int row, column, index;
    };
    std::vector<Cell> cells;
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        cells.push_back({row, column, i});
    }
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
    std::vector<QWidget*> widgets;
    for (const Cell& c : cells)
        widgetsOf(grid->itemAt(c.index), widgets);
    // Each control by the widgets in it that Tab stops at, in their order (a labelled box: its
    // text box; an option group: its options; an item grid: its grid and line buttons).
    QWidget* previous = nullptr;
    for (QWidget* control : widgets) {
        std::vector<QWidget*> stops;
        if (control->focusPolicy() & Qt::TabFocus && !control->focusProxy())
            stops.push_back(control);
        // A popup a control holds (a menu, a completer's list) is a window of its own: no stop.
        for (QWidget* inner : control->findChildren<QWidget*>())
            if (inner->focusPolicy() & Qt::TabFocus && !inner->focusProxy() && inner->window() == control->window())
                stops.push_back(inner);
        for (QWidget* stop : stops) {
            if (previous)
                QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
}

bool inside(const QWidget* w, const QWidget* outer) { return outer && (w == outer || outer->isAncestorOf(w)); }

// The record toolbar, the code-table toolbar, the navigator and the help bar.
bool onBar(const QWidget* w, const stdforms* form)
{
    for (const QWidget* p = w; p && p != form; p = p->parentWidget())
        if (dynamic_cast<const PassedOverWhileEntering*>(p))
            return true;
    return false;
}

// An option of a group whose chosen option is another: the group is entered at that one.
bool otherThanChosen(const QWidget* w)
{
    const auto* option = qobject_cast<const QRadioButton*>(w);
    const QButtonGroup* group = option ? option->group() : nullptr;
    return group && group->exclusive() && group->checkedButton() && group->checkedButton() != option;
}

bool takesTab(const QWidget* w, const stdforms* form, const QWidget* passOver, bool passBars)
{
    return stdforms::of(w) == form && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
           && !w->focusProxy() && !inside(w, passOver) && !otherThanChosen(w) && !(passBars && onBar(w, form))
           && focusController().mayEnter(w);
}

}  // namespace

void tabInLayoutOrder(QWidget* window)
{
    for (QGridLayout* grid : window->findChildren<QGridLayout*>())
        orderGrid(grid);
}

QWidget* nextTabStop(QWidget* from, bool forward, const QWidget* passOver)
{
    const stdforms* form = from ? stdforms::of(from) : nullptr;
    if (!form)
        return nullptr;
    const bool entering = form->pcondflag == COND_NEW || form->pcondflag == COND_EDIT;
    for (const bool passBars : {entering, false}) {
        for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
             w = forward ? w->nextInFocusChain() : w->previousInFocusChain())
            if (takesTab(w, form, passOver, passBars))
                return w;
        if (!passBars)
            break;
    }
    return nullptr;
}

}  // namespace tav::framework
