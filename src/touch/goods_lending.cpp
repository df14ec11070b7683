/*
 * Gathers the lending of a goods by single-key look-ups, following the customer number in the
 * lending row to the customer's name.
 */
#include "touch/goods_lending.h"

namespace tav::touch {

Lending lendingOf(OrderingSource& source, const QString& goodno)
{
    // A failed read becomes an empty row, just like a key that is not found.
    const auto rowOf = [&source](const char* table, const char* keyField, const QString& key) {
        return source.first({QLatin1String(table), {{QLatin1String(keyField), key}}}).value_or(Row{});
    };
    const Row goods = rowOf("goods", "goodno", goodno);
    const Row lent = rowOf("posgoods", "goodno", goodno);
    Lending l;
    l.goodname = text(goods, "goodname");
    l.ctmno = text(lent, "ctmno");
    l.btradeno = text(lent, "btradeno");
    l.bedate = lent.value(QStringLiteral("bedate")).toDate();
    // Without a customer number the look-up is skipped and ctmname stays empty.
    if (!l.ctmno.trimmed().isEmpty())
        l.ctmname = text(rowOf("ctm", "ctmno", l.ctmno), "ctmname");
    return l;
}

}  // namespace tav::touch
