#pragma once
// The one paging of every button row: a list of n rows on B places shows pages of B - 1
// rows, its pager standing in place B when there is more than one page. The first page of a
// list and the turns of its pager count and read the list through the same query, so the
// page count always agrees with the rows the pages show.

#include "touch/button_row.h"
#include "touch/ordering_source.h"

#include <functional>

namespace tav::touch {

// The smallest whole number not below rows / (places - 1); 0 for no rows.
int pageCount(int rows, int places);
// The page after a turn: one back or forward, never below 1 nor above the page count.
int turnedPage(int current, int total, bool next);

struct ListDef {
    Query list;   // table, conditions and order of the rows; limit and offset are the pager's
    // Writes a row into a place; false when a read it needs fails.
    std::function<bool(TouchButton&, const Row&)> fill;
    // Empties a place; `next` tells a forward turn (some rows reset their look only then).
    std::function<void(TouchButton&, bool next)> clear;
};

// Empties every place and hides the pager.
void clearRow(ButtonRow& row, const ListDef& list, bool next);

// Shows the list's first page: clears the row, counts the rows into paging.total, sets
// paging.current back to 1, fills places 1 .. B - 1 and shows the pager when there is more
// than one page. `firstRow` receives the first row read when there is one. False on a failed
// read (after its box).
bool showFirstPage(ButtonRow& row, Paging& paging, OrderingSource& source, const ListDef& list,
                   Row* firstRow = nullptr);

// A turn of the row's pager: clears the row, moves paging.current by one within its bounds and
// shows that page; the pager is shown again when the page has at least one row.
bool turnPage(ButtonRow& row, Paging& paging, OrderingSource& source, const ListDef& list, bool next);

}  // namespace tav::touch
