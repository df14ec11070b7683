/*
 * Keeps the `recpno` of stock lines in step with the lines of a document being written. The lines
 * on file and the lines in the view are both read before any update. The stored ones then release
 * their stock lines, and after that the view's lines take theirs or, in release mode, are released
 * too. Linker does the single-row work and gathers the counts and the first error in one result. A
 * failure stops the run with earlier updates still made, so the surrounding transaction has to
 * undo them.
 */
#include "invoices/stock_link.h"

#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace tav::invoices {

namespace {

QString trimmed(const QVariant& v) { return v.toString().trimmed(); }

// The SQL name of a catalogued table ("st.opitem"), empty when it cannot stand in SQL.
QString sqlName(const QString& table)
{
    // Table names cannot be bound as parameters, so only a catalogued name that passes the name
    // test is put into the SQL text.
    const store::TableDef* def = store::findTable(table);
    if (!def || !store::isSqlName(def->name))
        return QString();
    return store::Connection::schemaOf(def->database) + QLatin1Char('.') + def->name;
}

// One line's address and the value it gives its stock line.
struct LineLink {
    // `tradeno` and `lineNo` address the stock line; `value` is what its `recpno` gets: the line's
    // own `recpno` when the declaration sets `lineValue`, else the document's number.
    QString tradeno;
    double lineNo = 0;
    QString value;
};

QString pairKey(const QString& tradeno, double lineNo) { return tradeno + QLatin1Char('\x1f') + QString::number(lineNo); }

class Linker {
public:
    Linker(const QString& stockTable, const DocumentDecl& doc) : m_table(stockTable), m_doc(doc) {}

    // The stock line of an address: its row id (0 when none) and what it holds.
    bool find(const LineLink& l, qint64& rid, QString& holder)
    {
        // Where an address occurs more than once, the row with the lowest `_rid` is used each
        // time, so release and link work on the same row.
        QSqlQuery& q = store::connection().prepared(
            QStringLiteral("SELECT _rid, recpno FROM %1 WHERE tradeno = ? AND line_no = ? ORDER BY _rid LIMIT 1").arg(m_table));
        q.addBindValue(l.tradeno);
        q.addBindValue(l.lineNo);
        rid = 0;
        const bool ran = q.exec();
        if (ran && q.next()) {
            rid = q.value(0).toLongLong();
            holder = trimmed(q.value(1));
        }
        // The error is read before finish(), which clears it on an active query.
        const QString error = q.lastError().text();
        q.finish();
        if (!ran)
            return fail(error);
        return true;
    }

    // Text fields are never null: a blank value is stored as the empty text.
    bool set(qint64 rid, const QString& value)
    {
        const QString stored = value.isNull() ? QStringLiteral("") : value;
        if (!store::connection().exec(QStringLiteral("UPDATE %1 SET recpno = ? WHERE _rid = ?").arg(m_table), {stored, rid}))
            return fail(store::connection().lastError());
        return true;
    }

    // Blanks the stock line when it still holds the line's value.
    bool release(const LineLink& l)
    {
        qint64 rid = 0;
        QString holder;
        if (!find(l, rid, holder))
            return false;
        // A stock line that has since passed to another document holds a different value and is
        // left alone, as is one already blank. None of these cases is an error.
        if (rid == 0 || holder.isEmpty() || holder != l.value)
            return true;
        if (!set(rid, QString()))
            return false;
        ++result.released;
        return true;
    }

    // A line without a value (a return line naming no invoice) leaves its stock line as it is.
    bool link(const LineLink& l, QSet<QString>& setHere)
    {
        if (l.value.isEmpty())
            return true;
        qint64 rid = 0;
        QString holder;
        if (!find(l, rid, holder))
            return false;
        if (rid == 0)
            return true;
        const QString key = pairKey(l.tradeno, l.lineNo);
        // A stock line set earlier in this run may be overwritten by a later line of the same
        // document. With values A then B for one address, the second line finds A, but the key is
        // in `setHere`, so B is written instead of the document refusing itself.
        if (m_doc.stock.refuseTaken && !holder.isEmpty() && holder != l.value && !setHere.contains(key)) {
            result.ok = false;
            result.refused = true;
            result.message = takenLineMessage(l.tradeno, l.lineNo, holder);
            return false;
        }
        setHere.insert(key);
        // The value is already there, so nothing is written and `linked` does not grow.
        if (holder == l.value)
            return true;
        if (!set(rid, l.value))
            return false;
        ++result.linked;
        return true;
    }

    LinkResult result;

private:
    bool fail(const QString& why)
    {
        // `refused` stays false here, which lets a caller tell a store error from a line taken by
        // another document. The first message is kept.
        result.ok = false;
        if (result.message.isEmpty())
            result.message = why;
        return false;
    }
    QString m_table;
    const DocumentDecl& m_doc;
};

// The lines stored under `number` in the stored line table, as they are on file now.
bool storedLines(const DocumentDecl& doc, const QString& number, std::vector<LineLink>& out, QString& error)
{
    const QString table = sqlName(doc.stock.storedLines);
    if (table.isEmpty() || !store::isSqlName(doc.numberField)) {
        error = QStringLiteral("W單據明細檔不存在: ") + doc.stock.storedLines;
        return false;
    }
    // Without `lineValue` a constant fills the third column, so the line table needs no `recpno`
    // field and the column positions stay the same.
    const QString value = doc.stock.lineValue ? QStringLiteral("recpno") : QStringLiteral("''");
    QSqlQuery& q = store::connection().prepared(
        QStringLiteral("SELECT tradeno, line2_no, %1 FROM %2 WHERE %3 = ? ORDER BY _rid").arg(value, table, doc.numberField));
    q.addBindValue(number.trimmed());
    const bool ran = q.exec();
    while (ran && q.next()) {
        LineLink l{trimmed(q.value(0)), q.value(1).toDouble(), doc.stock.lineValue ? trimmed(q.value(2)) : number.trimmed()};
        // A line without a `tradeno` was not pulled from a stock document and has nothing to
        // release.
        if (!l.tradeno.isEmpty())
            out.push_back(l);
    }
    error = q.lastError().text();
    q.finish();
    return ran;
}

// The lines of the line view as they are about to be written, in view order.
bool viewLines(store::DataSession& session, const DocumentDecl& doc, const QString& number, std::vector<LineLink>& out,
               QString& error)
{
    store::Cursor* c = session.cursor(doc.stock.lineView);
    if (!c) {
        error = session.lastError();
        return false;
    }
    // The walk moves the view's current row, so the position is put back afterwards for whoever
    // else uses the cursor.
    const store::Cursor::Bookmark mark = c->bookmark();
    if (c->goTop()) {
        while (!c->eof()) {
            LineLink l{trimmed(c->value(QStringLiteral("tradeno"))), c->value(QStringLiteral("line2_no")).toDouble(),
                       doc.stock.lineValue ? trimmed(c->value(QStringLiteral("recpno"))) : number.trimmed()};
            if (!l.tradeno.isEmpty())
                out.push_back(l);
            c->skip(1);
        }
    }
    c->goToBookmark(mark);
    return true;
}

}  // namespace

QString takenLineMessage(const QString& tradeno, double lineNo, const QString& holder)
{
    return QStringLiteral("W此單據[ ") + tradeno + QStringLiteral(" ]項次[ ") + QString::number(lineNo)
           + QStringLiteral(" ]已由[ ") + holder + QStringLiteral(" ]使用，請重新轉入");
}

LinkResult linkStockLines(store::DataSession& session, const DocumentDecl& doc, const QString& number, LinkMode mode)
{
    LinkResult none;
    // A document that declares no stock table has nothing to link: the result is ok with both
    // counts 0.
    if (doc.stock.table.trimmed().isEmpty())
        return none;
    const QString table = sqlName(doc.stock.table);
    if (table.isEmpty()) {
        none.ok = false;
        none.message = QStringLiteral("W庫存明細檔不存在: ") + doc.stock.table;
        return none;
    }
    Linker linker(table, doc);
    std::vector<LineLink> stored, current;
    QString error;
    if (!storedLines(doc, number, stored, error) || !viewLines(session, doc, number, current, error)) {
        linker.result.ok = false;
        linker.result.message = error;
        return linker.result;
    }
    // Releasing comes first so that a document is not blocked by its own old values. If a line's
    // value changes from A to B, the stock line is blanked of A here and link() then finds it
    // free; linking first would see A as another holder and could refuse.
    for (const LineLink& l : stored)
        if (!linker.release(l))
            return linker.result;
    if (mode == LinkMode::Release) {
        // The view's lines are released as well as the stored ones. A stock line blanked in the
        // loop above is found empty and is not counted twice.
        for (const LineLink& l : current)
            if (!linker.release(l))
                return linker.result;
        return linker.result;
    }
    QSet<QString> setHere;
    for (const LineLink& l : current)
        if (!linker.link(l, setHere))
            return linker.result;
    return linker.result;
}

}  // namespace tav::invoices
