#include "master/address_tree.h"

#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/store/transaction.h"
#include "platform/text/big5.h"
#include "schema/install_districts.h"

#include <QSqlQuery>

namespace tav::master {

namespace {

const QString kDigits = QStringLiteral("[0-9][0-9][0-9][0-9][0-9][0-9]");

bool insertRow(store::Connection& c, const AddrRow& given)
{
    const AddrRow r = fitted(given);
    return c.exec(QStringLiteral("INSERT INTO addr (serno, fatherno, name, areano, type, scoop) VALUES (?, ?, ?, ?, ?, ?)"),
                  {r.serno, r.fatherno, r.name, r.areano, r.type, r.scoop});
}

bool fail(QString& error, const QString& why)
{
    error = why;
    return false;
}

}  // namespace

AddrRow fitted(const AddrRow& r)
{
    // Never a null text: that would be bound as NULL.
    auto cut = [](const QString& v, int w) { return QStringLiteral("") + text::big5Left(v.trimmed(), w); };
    return {cut(r.serno, 6), cut(r.fatherno, 6), cut(r.name, 16), cut(r.areano, 5), cut(r.type, 4), cut(r.scoop, 100)};
}

int childBlock(const QString& parent)
{
    const QString p = parent.trimmed();
    if (p.isEmpty())
        return schema::kCountyBlock;
    bool numeric = false;
    const int n = p.toInt(&numeric);
    if (numeric && n >= schema::kCountyBlock && n <= blockEnd(schema::kCountyBlock))
        return schema::kDistrictBlock;
    return schema::kRoadBlock;
}

int blockEnd(int block)
{
    // Roads run on until the serial would need a seventh digit.
    return block == schema::kRoadBlock ? 999999 : block + schema::kBlockSize - 1;
}

std::vector<AddrRow> levelRows(const QString& parent)
{
    std::vector<AddrRow> rows;
    QSqlQuery& q = store::connection().prepared(
        QStringLiteral("SELECT serno, fatherno, name, areano, type, scoop FROM addr WHERE rtrim(fatherno) = ? ORDER BY serno"));
    q.addBindValue(fitted({{}, parent}).fatherno);
    if (q.exec())
        while (q.next())
            rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                            q.value(4).toString(), q.value(5).toString()});
    q.finish();
    return rows;
}

store::Cursor* levelPickList(store::DataSession& session, const QString& father, const QString& alias)
{
    session.close(alias);
    store::Cursor* list = session.query(QStringLiteral("SELECT serno, fatherno, name, areano, type, scoop FROM addr "
                                                       "WHERE rtrim(fatherno) = ? ORDER BY serno"),
                                        {father}, alias);
    if (list)
        list->goBottom();
    return list;
}

bool nextSerial(int block, QString& serial, QString& error)
{
    const QVariant top = store::connection().scalar(
        QStringLiteral("SELECT MAX(CAST(serno AS INTEGER)) FROM addr WHERE serno GLOB ? "
                       "AND CAST(serno AS INTEGER) BETWEEN ? AND ?"),
        {kDigits, block, blockEnd(block)});
    const int next = top.isNull() ? block + 1 : top.toInt() + 1;
    if (next > blockEnd(block))
        return fail(error, QStringLiteral("W地址序號已用完(%1-%2),無法新增").arg(block + 1).arg(blockEnd(block)));
    serial = QString::number(next);
    return true;
}

bool saveLevel(const QString& parent, const std::vector<AddrRow>& ticked, QString& error)
{
    store::Connection& c = store::connection();
    store::Transaction tx({QStringLiteral("tax")});
    if (!tx.ok())
        return fail(error, tx.lastError());
    const std::vector<AddrRow> level = levelRows(parent);
    const QString levelType = level.empty() ? QString() : level.back().type;
    const int block = childBlock(parent);
    for (const AddrRow& r : ticked) {
        const QVariant rowid = c.scalar(QStringLiteral("SELECT rowid FROM addr WHERE serno = ? ORDER BY rowid LIMIT 1"),
                                        {r.serno.trimmed()});
        bool ok = false;
        if (!r.serno.trimmed().isEmpty() && rowid.isValid()) {
            const AddrRow f = fitted(r);
            ok = c.exec(QStringLiteral("UPDATE addr SET name = ?, areano = ?, scoop = ? WHERE rowid = ?"),
                        {f.name, f.areano, f.scoop, rowid});
        } else {
            AddrRow added = r;
            if (!nextSerial(block, added.serno, error))
                return false;
            added.fatherno = parent;
            added.type = levelType;
            ok = insertRow(c, added);
        }
        if (!ok)
            return fail(error, c.lastError());
    }
    if (!tx.commit())
        return fail(error, tx.lastError());
    return true;
}

bool replaceTree(const std::vector<AddrRow>& rows, QString& error)
{
    store::Connection& c = store::connection();
    store::Transaction tx({QStringLiteral("tax")});
    if (!tx.ok())
        return fail(error, tx.lastError());
    if (!c.exec(QStringLiteral("DELETE FROM addr")))
        return fail(error, c.lastError());
    for (const AddrRow& r : rows)
        if (!insertRow(c, r))
            return fail(error, c.lastError());
    if (!tx.commit())
        return fail(error, tx.lastError());
    return true;
}

}  // namespace tav::master
