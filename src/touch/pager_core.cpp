/*
 * Shows a counted list page by page on a row of buttons, keeping one place back for the pager.
 * showFirstPage() has to run before turnPage(), which relies on the total and current page it
 * leaves in the Paging.
 */
#include "touch/pager_core.h"

namespace tav::touch {

int pageCount(int rows, int places)
{
    const int perPage = places - 1;
    // Also keeps a row of one place from dividing by zero.
    if (rows <= 0 || perPage <= 0)
        return 0;
    // Rounds up in whole numbers: 11 rows on 6 places give (11 + 4) / 5 = 3 pages.
    return (rows + perPage - 1) / perPage;
}

int turnedPage(int current, int total, bool next)
{
    if (next)
        return current < total ? current + 1 : current;
    return current > 1 ? current - 1 : current;
}

void clearRow(ButtonRow& row, const ListDef& list, bool next)
{
    row.pagerVisible = false;
    for (TouchButton& b : row.buttons) {
        b.visible = false;
        b.caption.clear();
        list.clear(b, next);
    }
}

namespace {

// Page `page` of the list: rows (B-1)(page-1)+1 .. (B-1)page; places filled from 1.
bool fillPage(ButtonRow& row, OrderingSource& source, const ListDef& list, int page, bool pagerWithRows,
              Row* firstRow)
{
    const int perPage = row.places() - 1;
    if (perPage <= 0 || page < 1)
        return true;
    Query q = list.list;
    q.limit = perPage;
    // Offsets count from 0, so with 5 rows a page, page 3 starts at offset 10.
    q.offset = perPage * (page - 1);
    const auto rows = source.rows(q);
    if (!rows)
        return channelFailed();
    if (firstRow && !rows->empty())
        *firstRow = rows->front();
    for (size_t i = 0; i < rows->size(); ++i) {
        TouchButton& b = row.buttons[i];
        // The total may be out of date by now, so a turn shows the pager only once a row has
        // really arrived.
        if (pagerWithRows)
            row.pagerVisible = true;
        b.visible = true;
        if (!list.fill(b, (*rows)[i]))
            return channelFailed();
    }
    return true;
}

}  // namespace

bool showFirstPage(ButtonRow& row, Paging& paging, OrderingSource& source, const ListDef& list, Row* firstRow)
{
    // Passing true resets the look of the places as a forward turn does.
    clearRow(row, list, true);
    const auto n = source.count(list.list);
    if (!n)
        return channelFailed();
    paging.total = pageCount(*n, row.places());
    paging.current = 1;
    row.pagerVisible = paging.total > 1;
    return fillPage(row, source, list, 1, false, firstRow);
}

bool turnPage(ButtonRow& row, Paging& paging, OrderingSource& source, const ListDef& list, bool next)
{
    clearRow(row, list, next);
    paging.current = turnedPage(paging.current, paging.total, next);
    return fillPage(row, source, list, paging.current, true, nullptr);
}

}  // namespace tav::touch
