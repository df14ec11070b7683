#pragma once
// The lending of a goods as the goods-lending tile (`gobj`) shows it: who holds it, under
// which trade number and until when.

#include "touch/ordering_source.h"

#include <QDate>
#include <QString>

namespace tav::touch {

struct Lending {
    QString goodname;
    QString ctmno;
    QString ctmname;
    QString btradeno;
    QDate bedate;
};

// The goods' name from `goods`, its customer, trade number and last day from `posgoods`, and
// the customer's name from `ctm`. As with the one-field look-ups, a value that cannot be read
// is empty.
Lending lendingOf(OrderingSource& source, const QString& goodno);

}  // namespace tav::touch
