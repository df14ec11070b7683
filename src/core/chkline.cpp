/*
 * Renumbers the rows of an open cursor by copying them all into memory, sorting the copy and
 * writing it back over the same row positions. The records themselves never move; only their
 * values do. The cursor's buffering decides whether a transaction surrounds the writes.
 */
#include "core/chkline.h"

#include "platform/store/catalogue.h"
#include "platform/store/data_session.h"
#include "platform/store/transaction.h"

#include <algorithm>
#include <optional>

namespace tav::core {

bool chkline(const QString& alias, const QString& lineField, store::DataSession& session)
{
    store::Cursor* c = session.cursor(alias);
    const store::FieldDef* line = c ? store::findField(c->fields(), lineField) : nullptr;
    if (!line)
        return false;
    const int lineIndex = c->fieldIndex(line->name);
    const int width = static_cast<int>(c->fields().size());

    // The full copy is needed because the write-back overwrites rows whose old values belong
    // further down.
    std::vector<std::vector<QVariant>> rows;
    for (bool more = c->goTop(); more && !c->eof(); more = c->skip(1)) {
        std::vector<QVariant> values;
        for (int i = 0; i < width; ++i)
            values.push_back(c->value(i));
        rows.push_back(std::move(values));
    }
    // Line numbers 3, 1, 1 come out as 1, 1, 3 and are then written as 1, 2, 3; a value that is
    // not a number sorts as 0.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        return a[lineIndex].toDouble() < b[lineIndex].toDouble();
    });

    const bool writesAtOnce = c->def().buffering == store::Buffering::None && !c->def().table.isEmpty();
    std::optional<store::Transaction> transaction;
    if (writesAtOnce) {
        transaction.emplace(QStringList{c->def().database});
        if (!transaction->ok())
            return false;
    }
    bool ok = true;
    size_t n = 0;
    for (bool more = c->goTop(); ok && more && !c->eof() && n < rows.size(); more = c->skip(1), ++n) {
        for (int i = 0; ok && i < width; ++i) {
            const QVariant v = i == lineIndex ? QVariant(static_cast<int>(n + 1)) : rows[n][static_cast<size_t>(i)];
            // Equal values are skipped, so a row already in its place gets no pending change.
            if (c->value(i) != v)
                ok = c->replace(i, v);
        }
        // Under row buffering the pending changes are sent before skip moves to the next row.
        if (ok && c->def().buffering == store::Buffering::Row && c->hasChanges())
            ok = c->update();
    }
    if (writesAtOnce)
        ok = ok && transaction->commit();
    if (!ok && writesAtOnce)
        c->requery();   // the table as the rolled-back transaction left it
    c->goTop();
    return ok;
}

}  // namespace tav::core
