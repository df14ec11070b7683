/*
 * Rebuilds lines of text from freely placed items: sorted by vertical middle, they are split into
 * rows in one pass, then each row is sorted by left edge. The rows point into the page's items, so
 * the page must outlive them.
 */
#include "platform/report/text_rows.h"

#include <algorithm>

namespace tav::report {

QList<TextRow> textRows(const Page& page)
{
    QList<const Item*> items;
    for (const Item& item : page.items)
        if (item.kind == Item::Kind::Text && !item.text.trimmed().isEmpty())
            items.append(&item);
    // With the middles in order, an item need be compared with the last row alone.
    std::stable_sort(items.begin(), items.end(), [](const Item* a, const Item* b) {
        return a->rect.center().y() < b->rect.center().y();
    });
    QList<TextRow> rows;
    for (const Item* item : items) {
        const double middle = item->rect.center().y();
        // The first item fixes the row's extent: after one from 10 to 15 mm, a middle at 15 joins
        // and 15.5 starts a new row.
        if (rows.isEmpty() || middle > rows.last().bottomMm) {
            TextRow row;
            row.topMm = item->rect.top();
            row.bottomMm = std::max(item->rect.bottom(), item->rect.top() + 1.0);
            rows.append(row);
        }
        rows.last().cells.append(item);
    }
    for (TextRow& row : rows)
        std::stable_sort(row.cells.begin(), row.cells.end(),
                         [](const Item* a, const Item* b) { return a->rect.left() < b->rect.left(); });
    return rows;
}

int displayWidth(const QString& text)
{
    int width = 0;
    // Counts code points, so a surrogate pair is measured once.
    for (const uint c : text.toUcs4()) {
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
                          || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
                          || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
        width += wide ? 2 : 1;
    }
    return width;
}

}  // namespace tav::report
