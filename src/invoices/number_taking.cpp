/*
 * Peeks at or takes the next invoice number of a range row. Each call first passes through
 * resolve, which checks the caller's table and field names against the catalogue and leaves them
 * in a RangeFields, from which the readers build their SQL. A peek reads and answers at once. A
 * take reads, tests and writes inside core::underTableLock, so no other holder of that lock can
 * read the same current number in between. Failures come back as an empty text or false, with the
 * reason kept in one shared text.
 */
#include "invoices/number_taking.h"

#include "core/counters.h"

#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace tav::invoices {

namespace {

// Shared by getrecp and getrecno; each clears it on entry, so it is empty after a call that
// succeeded.
QString& lastError()
{
    static QString e;
    return e;
}

// The empty result lets getrecp return this call directly, while the bool routines ignore it. Code
// running under the table lock sets the connection's error instead of calling this.
QString fail(const QString& message)
{
    lastError() = message;
    ui::msgbox(message);
    return QString();
}

// The leading digits of a stored number text, as a number ("00000123" 123, blank 0).
qint64 numericValue(const QString& text)
{
    const QString t = text.trimmed();
    int digits = 0;
    while (digits < t.size() && t.at(digits).isDigit())
        ++digits;
    // Text after the digits is dropped ("123A" gives 123); with no leading digit the empty text
    // converts to 0.
    return t.left(digits).toLongLong();
}

QString withoutTrailingBlanks(QString s)
{
    while (!s.isEmpty() && s.back() == QLatin1Char(' '))
        s.chop(1);
    return s;
}

// The range table and the fields of one call, checked against the catalogue.
struct RangeFields {
    QString table;
    // The name with its schema, for the SQL text; `table` alone names the lock.
    QString sqlTable;
    QString current;
    QString track;
    QString final;
    QString first;
    int width = 8;
};

// Table and field names cannot be bound as SQL parameters and are spliced into the statements, so
// only names found in the catalogue and passed by isSqlName get through. `out` is filled only on
// success; on failure the message has already been shown.
bool resolve(const QString& table, const QString& current, const QString& track, int lntmark, RangeFields& out)
{
    const store::TableDef* def = store::findTable(table);
    const QString which = lntmark == 1 ? QStringLiteral("3") : QStringLiteral("2");
    // The order matters: found[0] to found[3] are copied by position below. `tradeno` is only
    // checked to exist, as readCandidate names it in its WHERE.
    const QString names[] = {current, track, QStringLiteral("final") + which, QStringLiteral("init") + which,
                             QStringLiteral("tradeno")};
    const store::FieldDef* found[5] = {};
    for (int i = 0; def && i < 5; ++i) {
        found[i] = store::findField(def->fields, names[i]);
        if (!found[i] || !store::isSqlName(found[i]->name))
            found[i] = nullptr;
    }
    // An unknown table skips the loop and leaves `found` all null, so the first test must come
    // before def->name is used.
    if (!def || !store::isSqlName(def->name) || std::find(std::begin(found), std::end(found), nullptr) != std::end(found)
        || (lntmark != 1 && lntmark != 2)) {
        fail(QStringLiteral("W發票設定檔案或欄位不存在: ") + table + QLatin1Char('.') + current);
        return false;
    }
    if (!store::connection().isOpen()) {
        fail(QStringLiteral("W資料庫未開啟"));
        return false;
    }
    out.table = def->name;
    out.sqlTable = store::Connection::schemaOf(def->database) + QLatin1Char('.') + def->name;
    out.current = found[0]->name;
    out.track = found[1]->name;
    out.final = found[2]->name;
    out.first = found[3]->name;
    out.width = found[0]->width;
    return true;
}

// The range row of the serial as read now: its next number, whether it is used up.
struct Candidate {
    qint64 rid = 0;   // 0: no range has the serial
    QString number;   // track and next current number
    QString digits;   // the next current number alone
    bool usedUp = true;
};

// False, with the connection's lastError(), when the row cannot be read.
bool readCandidate(const RangeFields& f, const QString& serial, Candidate& out)
{
    store::Connection& db = store::connection();
    QSqlQuery& q = db.prepared(QStringLiteral("SELECT _rid, %1, %2, %3, %4 FROM %5 WHERE tradeno = ? ORDER BY _rid LIMIT 1")
                                   .arg(f.track, f.current, f.final, f.first, f.sqlTable));
    q.addBindValue(withoutTrailingBlanks(serial));
    QString track;
    qint64 current = 0;
    qint64 end = 0;
    const bool ran = q.exec();
    if (ran && q.next()) {
        out.rid = q.value(0).toLongLong();
        track = q.value(1).toString();
        const QString stored = q.value(2).toString();
        // The code below adds one to `current`, so a blank one starts one short of the first
        // number: first 12345600 gives 12345599, and 12345600 is handed out first. A blank first
        // number stays at 0 instead of going to -1.
        current = stored.trimmed().isEmpty() ? std::max<qint64>(numericValue(q.value(4).toString()) - 1, 0)
                                             : numericValue(stored);
        end = numericValue(q.value(3).toString());
    }
    // Copied before finish(), which can clear the query's error.
    const QString error = q.lastError().text();
    q.finish();
    if (!ran) {
        db.setError(error);
        return false;
    }
    // Zero-padded to the field's width: 123 in a field of 8 becomes 00000124. The track is filled
    // to two characters, so the digits start at the third.
    out.digits = QStringLiteral("%1").arg(current + 1, f.width, 10, QLatin1Char('0'));
    out.number = track.leftJustified(2, QLatin1Char(' ')) + out.digits;
    // With final 12345650, a stored 12345649 still yields 12345650; once that is stored, the range
    // is used up. A serial without a row counts as used up too.
    out.usedUp = out.rid == 0 || current >= end;
    return true;
}

// The first range of a company and period as getrecno reads it: its row, track and current
// number, a current number of 0 read as the first number.
bool readPeriodRange(const RangeFields& f, const QString& titleno, const QString& bmonth, const QString& emonth,
                     qint64& rid, QString& digits)
{
    store::Connection& db = store::connection();
    QSqlQuery& q = db.prepared(QStringLiteral("SELECT _rid, %1, %2 FROM %3 WHERE rtrim(titleno) = ? AND rtrim(brecpmoth) = ? "
                                              "AND rtrim(erecpmoth) = ? ORDER BY _rid LIMIT 1")
                                   .arg(f.current, f.first, f.sqlTable));
    q.addBindValue(titleno.trimmed());
    q.addBindValue(bmonth.trimmed());
    q.addBindValue(emonth.trimmed());
    const bool ran = q.exec();
    rid = 0;
    if (ran && q.next()) {
        rid = q.value(0).toLongLong();
        // A blank current number also gives 0. The first number is taken as it stands, without the
        // less-one of readCandidate, because nothing is added afterwards.
        qint64 current = numericValue(q.value(1).toString());
        if (current == 0)
            current = numericValue(q.value(2).toString());
        digits = QStringLiteral("%1").arg(current, f.width, 10, QLatin1Char('0'));
    }
    const QString error = q.lastError().text();
    q.finish();
    if (!ran)
        db.setError(error);
    return ran;
}

}  // namespace

QString numberTakingLastError() { return lastError(); }

QString getrecp(const QString& lctablename, const QString& lcseqfield, const QString& lcinit,
                const QString& lctype, const QString&, int lntmark, const QString& crptemp)
{
    lastError().clear();
    RangeFields f;
    if (!resolve(lctablename, lcseqfield, lcinit, lntmark, f))
        return QString();
    Candidate c;
    // Anything but "1" is a peek. It does not test `usedUp`, so only a take can answer kNoData.
    if (lctype != QLatin1String("1")) {
        if (!readCandidate(f, crptemp, c))
            return fail(QStringLiteral("W發票號碼無法讀取: ") + store::connection().lastError());
        return c.number;
    }
    // The current number is read after the lock is granted and written before it is let go.
    const bool ran = core::underTableLock(f.table, [&] {
        if (!readCandidate(f, crptemp, c))
            return false;
        // True, because a used-up range is an answer and not a failure; `c.usedUp` carries it out
        // of the lock.
        if (c.usedUp)
            return true;
        QSqlQuery& q = store::connection().prepared(
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE _rid = ?").arg(f.sqlTable, f.current));
        q.addBindValue(c.digits);
        q.addBindValue(c.rid);
        // The row must really have been changed; if the update touches no row, the take fails and
        // no number is returned.
        const bool written = q.exec() && q.numRowsAffected() == 1;
        if (!written)
            store::connection().setError(q.lastError().text());
        q.finish();
        return written;   // a failure is shown once, by the lock's transaction
    });
    if (!ran) {
        // Assigned directly and not through fail(), which would show a second message box.
        lastError() = core::countersLastError();
        return QString();
    }
    return c.usedUp ? kNoData : c.number;
}

bool getrecno(const QString& lctablename, const QString& lctype, const QString& lctitleno, const QString& lcbmonth,
              const QString& lcemonth, const QString& lcrecptype)
{
    lastError().clear();
    const bool three = lcrecptype.trimmed() == QLatin1String("3");
    if (!three && lcrecptype.trimmed() != QLatin1String("2")) {
        fail(QStringLiteral("W發票類別有誤: ") + lcrecptype);
        return false;
    }
    RangeFields f;
    const QString which = three ? QStringLiteral("3") : QStringLiteral("2");
    if (!resolve(lctablename, QStringLiteral("nowcount") + which, QStringLiteral("rphead") + which, three ? 1 : 2, f))
        return false;
    qint64 rid = 0;
    QString digits;
    // Runs with or without the lock, leaving `rid` and `digits` in the enclosing variables. The
    // number written is the one read, not the next: with current 0 and first 12345600 it stores
    // 12345600, and a second call stores 12345600 again.
    const auto readAndWrite = [&](bool write) {
        if (!readPeriodRange(f, lctitleno, lcbmonth, lcemonth, rid, digits))
            return false;
        // A missing range ends the locked step normally, and its message is shown after the lock
        // is released.
        if (!write || rid == 0)
            return true;
        QSqlQuery& q = store::connection().prepared(
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE _rid = ?").arg(f.sqlTable, f.current));
        q.addBindValue(digits);
        q.addBindValue(rid);
        const bool written = q.exec() && q.numRowsAffected() == 1;
        if (!written)
            store::connection().setError(q.lastError().text());
        q.finish();
        return written;
    };
    // The default is the reverse of getrecp's: here only "0" avoids the write, and any other text
    // takes the lock.
    if (lctype == QLatin1String("0")) {
        if (!readAndWrite(false)) {
            fail(QStringLiteral("W發票號碼無法讀取: ") + store::connection().lastError());
            return false;
        }
    } else if (!core::underTableLock(f.table, [&] { return readAndWrite(true); })) {
        lastError() = core::countersLastError();
        return false;
    }
    if (rid == 0) {
        fail(QStringLiteral("W發票設定資料不存在"));
        return false;
    }
    return true;
}

}  // namespace tav::invoices
