#pragma once
// A data folder whose tax database holds the tables of the invoice number stock, opened as
// this process's connection; shared by the tests of number taking and of its children.

#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "schema/catalogue.h"

#include <QString>
#include <QStringList>

namespace tav::test {

inline void installInvoiceSchema()
{
    store::setCatalogue([](const QString& n) { return schema::findTable(n); },
                        [](const QString& n) { return schema::findView(n); });
}

// Opens the connection on `dir` (a folder made by buildRangeSite).
inline bool openRangeSite(const QString& dir)
{
    installInvoiceSchema();
    store::ConnectOptions o;
    o.dataDir = dir;
    return store::connection().open(o);
}

// Builds tax.db in `dir` with the track, range, clerk and serial counter tables, and opens it.
inline bool buildRangeSite(const QString& dir, QString* error)
{
    installInvoiceSchema();
    std::vector<const store::TableDef*> tables;
    for (const char* t : {"rphead", "rphitem", "recpseq", "recpitem", "seqno", "oseqno"})
        tables.push_back(schema::findTable(QLatin1String(t)));
    return store::buildDatabase(dir + QStringLiteral("/tax.db"), tables, {}, {}, error) && openRangeSite(dir);
}

// One bought range: serial, company, months, and its three-copy track, first, last and
// current numbers.
inline bool addRange(const QString& tradeno, const QString& track, const QString& first, const QString& last,
                     const QString& current, const QString& titleno = QStringLiteral("T1"),
                     const QString& bmonth = QStringLiteral("9601"), const QString& emonth = QStringLiteral("9602"))
{
    return store::connection().exec(
        QStringLiteral("INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3, nowcount3) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {tradeno, titleno, bmonth, emonth, track, first, last, current.isNull() ? QStringLiteral("") : current});
}

}  // namespace tav::test
