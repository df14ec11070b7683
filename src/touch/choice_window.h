#pragma once
// The two choice windows that a goods touch opens: sizes and seasonings, or the groups and
// items of a set meal. Group buttons show a group's items, pagers turn the group and item
// rows, and choice buttons tick sizes and items into the touch's selection strings.

#include "touch/button_row.h"
#include "touch/ordering_source.h"
#include "touch/selection.h"
#include "touch/touch_settings.h"

#include <functional>
#include <optional>

namespace tav::touch {

struct ChoiceWindow {
    bool setMeal = false;        // the set-meal window; else sizes and seasonings
    ButtonRow sizes;             // menuctn.gbtns<n>
    ButtonRow groups;            // menuctno.GBTNO<n> or menuctnp.GBTNP<n>
    ButtonRow items;             // menuctnoi.gbtnoi<n> or menuctnpi.gbtnpi<n>
    QString ptsmenuno;
    int ptskno = 0;
    int ptsgno = 0;
    QString podatatype = QStringLiteral("0");   // "0": seasoning groups of the goods entry; else of its kind
    QString ptsgsno;
    int ptsgxno = 0;
    Paging groupPages, itemPages;
    QString stextbox1, stextbox2, stextbox3, stextbox4;   // the summary boxes
    ChoiceWindow(bool setMealWindow, int sizePlaces, int groupPlaces, int itemPlaces);
};

// The window's own first fillings: the size buttons of the goods entry (all on one row), and
// the first page of its groups.
bool showSizes(ChoiceWindow& w, OrderingSource& source, const TouchSettings& s, const Selection& sel);
bool showGroups(ChoiceWindow& w, OrderingSource& source, const TouchSettings& s);

// The touch of group button `place`: the first page of its items, ticked from the selection.
bool touchGroup(ChoiceWindow& w, OrderingSource& source, const TouchSettings& s, const Selection& sel, int place);
// A turn of a pager: mode 2 the group row, 3 the item row; other modes change nothing.
bool turnChoicePage(ChoiceWindow& w, OrderingSource& source, const TouchSettings& s, const Selection& sel, int mode,
                    bool next);

// The quantity window: receives the current quantity, answers the chosen one, or nothing
// when it is cancelled.
using QuantityAsk = std::function<std::optional<double>(double current)>;

// The touch of a choice button: `sizeRow` for a size button, else an item button; `place`
// 1-based. False when a limit refuses it (after its box) or a read fails. A set-meal item
// that asks for its quantity is ticked with the answer; a cancelled ask changes nothing.
bool touchChoice(ChoiceWindow& w, OrderingSource& source, Selection& sel, bool sizeRow, int place, const QuantityAsk& askQuantity = {});

// The price text of a choice button ("NT$" for a size, "+" for an item) and its quantity note.
QString choicePriceText(const TouchButton& b, int cpridec);
QString choiceNoteText(const TouchButton& b, int cqtydec);

}  // namespace tav::touch
