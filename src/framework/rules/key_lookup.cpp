/*
 * Tells whether a value is present in a field, and finds a field's smallest or largest value. Both
 * look-ups resolve the source with sourceOf() and the field with keyField(), then take one of two
 * paths: a cursor without a table is walked row by row with eachRow(), and anything else is asked
 * of the database in SQL. A source or field that cannot be resolved is a failure, which the caller
 * can tell from a value that is not there.
 */
#include "framework/rules/key_lookup.h"
#include "platform/text/trim.h"

#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/store/field_value.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tav::framework {

namespace {

// Either `local` is set and the rows are read from that cursor, or it is null and `database` and
// `table` name what to query. `fields` is filled in both cases.
struct Source {
    store::Cursor* local = nullptr;   // a cursor without a table: its own rows
    QString database;
    QString table;
    std::vector<store::FieldDef> fields;
};

bool sourceOf(store::DataSession& session, const QString& select, Source& out, QString* error)
{
    if (store::Cursor* c = session.cursor(select)) {
        if (c->def().table.isEmpty()) {
            out.local = c;
            out.fields = c->fields();
            return true;
        }
        // For a cursor with a table only the names and fields are taken: the table itself is
        // queried, so the rows the cursor holds at the moment play no part.
        out.database = c->def().database;
        out.table = c->def().table;
        out.fields = c->fields();
        return true;
    }
    if (const store::TableDef* t = store::findTable(select)) {
        out.database = t->database;
        out.table = t->name;
        out.fields = t->fields;
        return true;
    }
    if (error)
        *error = QStringLiteral("資料表 %1 不存在").arg(select);
    return false;
}

// The result points into the fields of `s`, so it must not be used after `s` is gone.
const store::FieldDef* keyField(const Source& s, const QString& key, QString* error)
{
    const store::FieldDef* f = store::findField(s.fields, key);
    // Field and table names become part of the SQL text, where they cannot be bound as parameters,
    // so both must be plain SQL names. A local cursor is not queried in SQL and only needs the
    // field to exist.
    if ((!f || !store::isSqlName(f->name) || !store::isSqlName(s.table)) && !s.local) {
        if (error)
            *error = QStringLiteral("欄位 %1 不存在").arg(key);
        return nullptr;
    }
    if (!f && error)
        *error = QStringLiteral("欄位 %1 不存在").arg(key);
    return f;
}

QString qualified(const Source& s) { return store::Connection::schemaOf(s.database) + QLatin1Char('.') + s.table.toLower(); }

// Walks a local cursor's rows and puts it back on its row.
template <typename F>
void eachRow(store::Cursor& c, F f)
{
    // At the end there is no row to return to, so that state is remembered apart and restored by
    // stepping one past the last row.
    const bool atEnd = c.eof();
    const int keep = c.recno();
    for (bool more = c.goTop(); more; more = c.skip(1))
        if (!f(c))
            break;
    if (atEnd) {
        c.goBottom();
        c.skip(1);
    } else {
        c.goTo(keep);
    }
}

}  // namespace

// A table is asked through the connection's kept statement, not through a query cursor of
// the caller's session: the look-up runs on every leave of a key box, and a query cursor
// would take an alias in the window's session and become its selected cursor, which the
// window's own steps and the report runner read.
LookupResult lookUpKey(store::DataSession& session, const QString& select, const QString& key, const QString& value,
                       QString* error)
{
    Source s;
    if (!sourceOf(session, select, s, error))
        return LookupResult::Failed;
    const store::FieldDef* f = keyField(s, key, error);
    if (!f)
        return LookupResult::Failed;
    const QString wanted = text::rightTrimmed(value);
    if (s.local) {
        bool found = false;
        eachRow(*s.local, [&](const store::Cursor& c) {
            // Compared as text with trailing blanks cut on both sides, so leading blanks and
            // letter case count. `found` is overwritten at each row, so the walk has to stop at
            // the first match or a later row would reset it.
            found = text::rightTrimmed(c.value(f->name).toString()) == wanted;
            return !found;
        });
        return found ? LookupResult::Found : LookupResult::NotFound;
    }
    QVariant bound;
    if (!store::normaliseValue(*f, wanted, bound))
        return LookupResult::NotFound;   // a value that the field cannot hold is in no row
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(qualified(s), f->name.toLower());
    store::Connection& c = store::connection();
    QSqlQuery& q = c.prepared(sql);
    q.bindValue(0, store::boundValue(*f, bound));
    if (!q.exec()) {
        if (error)
            *error = c.failureOf(q.lastError(), sql);
        q.finish();
        return LookupResult::Failed;
    }
    // The statement belongs to the connection and outlives this call, so it is finished on each
    // path once it has run, and the answer is read before that.
    const bool found = q.next();
    q.finish();
    return found ? LookupResult::Found : LookupResult::NotFound;
}

// `value` must point to a variable; it keeps its old content when the result is false.
bool extremeValue(store::DataSession& session, const QString& select, const QString& field, bool largest,
                  QVariant* value, QString* error)
{
    Source s;
    if (!sourceOf(session, select, s, error))
        return false;
    const store::FieldDef* f = keyField(s, field, error);
    if (!f)
        return false;
    *value = QVariant();
    if (s.local) {
        eachRow(*s.local, [&](const store::Cursor& c) {
            const QVariant v = c.value(f->name);
            // An invalid `*value` means that no row has been taken yet, so the first one is taken
            // whatever it holds. Values 3, 7, 5 with `largest` leave 3, then 7, then 7.
            const bool better = !value->isValid() || (largest ? QVariant::compare(v, *value) > 0 : QVariant::compare(v, *value) < 0);
            if (better)
                *value = v;
            return true;
        });
    } else {
        const QString sql = QStringLiteral("SELECT %1(%2) FROM %3").arg(largest ? QStringLiteral("max") : QStringLiteral("min"),
                                                                          f->name.toLower(), qualified(s));
        const QVariant v = store::connection().scalar(sql);
        // Over no rows max and min give NULL, which leaves `*value` invalid for the fallback to
        // empty text below.
        if (v.isValid() && !v.isNull())
            *value = store::fetchedValue(*f, v);
    }
    if (!value->isValid())
        *value = QString();
    return true;
}

}  // namespace tav::framework
