/*
 * Turns the ten item slot settings into lists and re-queries the item cursors they name.
 */
#include "framework/rules/record_settings.h"

#include "platform/store/data_session.h"

namespace tav::framework {

QStringList RecordSettings::itemSlots() const
{
    // The order is part of the result code: writeRecord() reports the slot at index i in position
    // i + 1, so a slot moved here would change which view a failure names.
    return {pitemtable,  pitemtable2, pitemtable3, pitemtable4, pitemtable5,
            pitemtable6, pitemtable7, pitemtable8, pitemtable9, pitemtablea};
}

QStringList RecordSettings::itemViews() const
{
    QStringList out;
    for (const QString& s : itemSlots())
        if (!s.trimmed().isEmpty())
            out << s.trimmed();
    return out;
}

bool RecordSettings::requeryItems(store::DataSession& session, bool toFirstRow) const
{
    bool ok = true;
    for (const QString& view : itemViews()) {
        if (!session.requery(view)) {
            ok = false;
            continue;
        }
        if (toFirstRow)
            session.cursor(view)->goTop();
    }
    return ok;
}

}  // namespace tav::framework
