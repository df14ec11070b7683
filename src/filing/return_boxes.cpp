/*
 * Carries a return's numbers between a table row and a map of whole numbers keyed by field name.
 */
#include "filing/return_boxes.h"

#include "filing/return_form.h"
#include "platform/store/cursor.h"
#include "platform/store/round.h"

namespace tav::filing {

void ReturnBoxes::set(const QString& box, double value)
{
    m_values.insert(box, static_cast<qint64>(store::round(value, 0)));
}

ReturnBoxes ReturnBoxes::fromRow(const store::Cursor& row)
{
    ReturnBoxes boxes;
    for (const QString& f : returnNumberFields())
        boxes.setWhole(f, static_cast<qint64>(store::round(row.value(f).toDouble(), 0)));
    // A row without the private column leaves the part unset, which reads as 0.
    for (const QString& box : customsBoxes())
        if (const QString part = loadedPartOf(box); row.fieldIndex(part) >= 0)
            boxes.setWhole(part, static_cast<qint64>(store::round(row.value(part).toDouble(), 0)));
    return boxes;
}

bool ReturnBoxes::writeTo(store::Cursor& row) const
{
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        // Boxes the row has no column for are passed over, not treated as errors.
        if (row.fieldIndex(it.key()) < 0)
            continue;
        if (static_cast<qint64>(row.value(it.key()).toDouble()) == it.value())
            continue;
        // A refusal stops the loop at once; boxes replaced before it stay replaced, in the hash's
        // unspecified order.
        if (!row.replace(it.key(), QVariant::fromValue<qlonglong>(it.value())))
            return false;
    }
    return true;
}

}  // namespace tav::filing
