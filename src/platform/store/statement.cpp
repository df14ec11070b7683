/*
 * Binds, steps and reads one prepared SQLite statement lent by a StatementCache. A use goes from
 * binding to exec(), then next() until it gives false, reading columns after each true; exec() has
 * already stepped onto the first row, which the first next() hands out. Reaching the end or
 * failing resets the statement, so it can be bound and run again. Converted texts are bound from
 * buffers the handle owns, so the statement must go back to the cache, which clears its bindings,
 * before those buffers are freed.
 */
#include "platform/store/statement.h"

#include "platform/store/database.h"
#include "platform/store/failure_cause.h"
#include "platform/store/statement_cache.h"
#include "platform/text/utf8.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QUuid>
#include <algorithm>
#include <sqlite3.h>

namespace tav::store {

namespace {

// Null as the Qt SQL driver counts it: an empty variant, or a null text, byte array, date,
// time, date-time or id.
bool nullValue(const QVariant& v)
{
    if (v.isNull())
        return true;
    // In Qt 6 a variant holding a null QString is not itself null, so the held value is asked. An
    // empty but non-null string passes as a value and is bound as ''.
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime: return static_cast<const QDateTime*>(v.constData())->isNull();
    case QMetaType::QDate: return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime: return static_cast<const QTime*>(v.constData())->isNull();
    case QMetaType::QUuid: return static_cast<const QUuid*>(v.constData())->isNull();
    default: return false;
    }
}

}  // namespace

// An invalid handle comes with a null `stmt` and its error already set, and counts no
// placeholders.
Statement::Statement(StatementCache* cache, sqlite3* db, sqlite3_stmt* stmt, QString sql, QString error, int code)
    : m_cache(cache), m_db(db), m_stmt(stmt), m_sql(std::move(sql)), m_error(std::move(error)), m_code(code),
      m_params(stmt ? sqlite3_bind_parameter_count(stmt) : 0)
{
}

Statement::Statement(Statement&& other) noexcept { *this = std::move(other); }

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this == &other)
        return *this;
    // The statement held until now goes back first, while m_texts still holds the bytes bound to
    // it.
    release();
    m_cache = other.m_cache;
    m_db = other.m_db;
    m_stmt = other.m_stmt;
    m_sql = std::move(other.m_sql);
    m_error = std::move(other.m_error);
    m_code = other.m_code;
    m_params = other.m_params;
    m_pending = other.m_pending;
    m_done = other.m_done;
    // Moving the vector leaves the character buffers at their addresses, so the pointers SQLite
    // was given stay good.
    m_texts = std::move(other.m_texts);
    // The cache lists lent statements by the handle's address, so it must learn the new one for
    // clear() to reach it.
    if (m_cache && m_stmt)
        m_cache->moved(&other, this);
    other.m_cache = nullptr;
    // Without this the old handle's destructor would give the same statement back a second time.
    other.m_stmt = nullptr;
    return *this;
}

Statement::~Statement() { release(); }

void Statement::release()
{
    if (m_cache && m_stmt)
        m_cache->giveBack(*this);
    m_cache = nullptr;
    m_stmt = nullptr;
}

// Called before the statement is reset, so that the message read is that of the failed step. The
// spill file has a handle of its own, so its failures do not reach metFailure().
bool Statement::fail(const char* what, int code)
{
    const QString message =
        m_db ? withSystemCause(QString::fromUtf8(sqlite3_errmsg(m_db)), code, lastSystemErrno(m_db)) : QString();
    m_error = message.isEmpty() ? QString::fromUtf8(what) : message + QLatin1Char(' ') + QString::fromUtf8(what);
    m_code = code;
    // Damage met by a statement of the connection marks its database.
    if (m_db && m_db == connection().handle())
        connection().metFailure(code, m_sql);
    return false;
}

int Statement::parameterCount() const { return m_stmt ? m_params : 0; }

bool Statement::bind(const QVariantList& params)
{
    if (!m_stmt)
        return false;
    // A wrong count binds nothing, and the bindings made before stay as they were.
    if (m_params != params.size()) {
        m_error = QStringLiteral("Parameter count mismatch");
        m_code = SQLITE_MISUSE;
        return false;
    }
    for (qsizetype i = 0; i < params.size(); ++i)
        bindValue(int(i), params[i]);
    return true;
}

void Statement::bindValue(int place, const QVariant& v)
{
    // Places count from 0 here and from 1 in SQLite.
    const int index = place + 1;
    if (nullValue(v)) {
        sqlite3_bind_null(m_stmt, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const auto* b = static_cast<const QByteArray*>(v.constData());
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, as the variant may be gone before
        // the statement runs.
        sqlite3_bind_blob(m_stmt, index, b->constData(), int(b->size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::Int:
    case QMetaType::Bool: sqlite3_bind_int(m_stmt, index, v.toInt()); return;
    case QMetaType::Double: sqlite3_bind_double(m_stmt, index, v.toDouble()); return;
    // An unsigned int needs 64 bits: 3000000000 would not fit the 32-bit bind.
    case QMetaType::UInt:
    case QMetaType::LongLong: sqlite3_bind_int64(m_stmt, index, v.toLongLong()); return;
    case QMetaType::QDateTime: bindText(place, v.toDateTime().toString(Qt::ISODateWithMs)); return;
    case QMetaType::QTime: bindText(place, v.toTime().toString(u"hh:mm:ss.zzz")); return;
    case QMetaType::QString: bindText(place, *static_cast<const QString*>(v.constData())); return;
    // Dates come here and are bound as ISO text, such as 2024-01-31.
    default: bindText(place, v.toString()); return;
    }
}

void Statement::bindNull(int place) { sqlite3_bind_null(m_stmt, place + 1); }
void Statement::bindInt(int place, qint64 v) { sqlite3_bind_int64(m_stmt, place + 1, v); }
void Statement::bindDouble(int place, double v) { sqlite3_bind_double(m_stmt, place + 1, v); }
char* Statement::makeRoom(int place, qsizetype size)
{
    const int count = parameterCount();
    if (place < 0 || place >= count)
        return nullptr;
    if (m_texts.empty())
        m_texts.resize(size_t(count));
    TextRoom& r = m_texts[size_t(place)];
    if (r.size < size || !r.chars) {
        // Grows at least twofold, so rows of slowly rising length seldom allocate: a need of 40
        // over a room of 32 makes 64. The old bytes are not kept and may still be bound, so the
        // caller must bind the place again at once.
        r.size = std::max<qsizetype>({size, 2 * r.size, 32});
        r.chars = std::make_unique<char[]>(size_t(r.size));
    }
    return r.chars.get();
}

void Statement::bindText(int place, const QString& s)
{
    // A UTF-16 unit takes at most 3 bytes in UTF-8 (a surrogate pair takes 4 for its 2 units), so
    // 3 * size is enough. An empty text still gets a real buffer, since SQLite binds a null
    // pointer as NULL.
    if (char* b = room(place, 3 * s.size()))
        sqlite3_bind_text(m_stmt, place + 1, b, int(text::toUtf8(s, b)), SQLITE_STATIC);
}

void Statement::bindHeldText(int place, const char* utf8, int size)
{
    sqlite3_bind_text(m_stmt, place + 1, utf8, size, SQLITE_STATIC);
}

void Statement::clearBindings()
{
    if (m_stmt)
        sqlite3_clear_bindings(m_stmt);
}

void Statement::bindAscii(int place, const char* text, int size)
{
    if (char* b = room(place, size)) {
        // Copied into the place's own buffer, so the caller's bytes may go after the call; no
        // terminator is needed, as the size is passed.
        std::copy(text, text + size, b);
        sqlite3_bind_text(m_stmt, place + 1, b, size, SQLITE_STATIC);
    }
}

// Bindings outlive a run, so a second exec() uses the same values unless they are bound again.
bool Statement::exec()
{
    if (!m_stmt)
        return false;
    if (!m_done)   // rows were left unread; a statement that reached its end is reset already
        sqlite3_reset(m_stmt);
    m_error.clear();
    m_code = 0;
    m_pending = false;
    m_done = false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        // The row is already there; the flag makes the first next() return it without stepping
        // past it.
        m_pending = true;
        return true;
    }
    m_done = true;
    if (rc == SQLITE_DONE) {
        // SQLite refuses new bindings on a statement stepped but not reset, so this also lets a
        // reused insert take its next row.
        sqlite3_reset(m_stmt);   // no read stays open
        return true;
    }
    fail("Unable to fetch row", rc);
    sqlite3_reset(m_stmt);
    return false;
}

bool Statement::next()
{
    if (m_pending) {
        m_pending = false;
        return true;
    }
    if (m_done || !m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // Set for a failure as well, so further calls give false instead of running the statement
    // again from its start, as a step after a reset would.
    m_done = true;
    if (rc != SQLITE_DONE)
        fail("Unable to fetch row", rc);
    sqlite3_reset(m_stmt);
    return false;
}

int Statement::columnCount() const { return m_stmt ? sqlite3_column_count(m_stmt) : 0; }

QString Statement::columnName(int column) const
{
    return m_stmt ? QString::fromUtf8(sqlite3_column_name(m_stmt, column)) : QString();
}

bool Statement::isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

QVariant Statement::value(int column) const
{
    if (!m_stmt || column < 0 || column >= sqlite3_column_count(m_stmt))
        return {};
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_stmt, column));
    // A typed null: toString() gives a null QString, and bindValue() binds it as NULL again.
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, column)), sqlite3_column_bytes(m_stmt, column));
    default:
        // The length is in bytes and a QChar takes two, so 6 bytes make 3 characters.
        return QString(reinterpret_cast<const QChar*>(sqlite3_column_text16(m_stmt, column)),
                       sqlite3_column_bytes16(m_stmt, column) / qsizetype(sizeof(QChar)));
    }
}

QStringView Statement::textView(int column, QString& room) const
{
    if (m_stmt && column >= 0 && column < sqlite3_column_count(m_stmt) && sqlite3_column_type(m_stmt, column) == SQLITE_TEXT) {
        const auto* p = sqlite3_column_text(m_stmt, column);
        const qsizetype n = sqlite3_column_bytes(m_stmt, column);
        room.resize(n);
        char16_t* o = reinterpret_cast<char16_t*>(room.data());
        // Gathers the bits of all bytes while they are widened: a result below 0x80 means the text
        // was pure ASCII, where one byte is one character. Otherwise the widened text is dropped
        // and value() converts it properly.
        unsigned char high = 0;
        for (qsizetype i = 0; i < n; ++i) {
            high |= p[i];
            o[i] = p[i];
        }
        if (high < 0x80)
            return room;
    }
    room = value(column).toString();
    return room;
}

// SQLite keeps this number, like the last row id, for the database handle and not for the
// statement, so read it before another write runs there.
int Statement::changes() const { return m_db ? sqlite3_changes(m_db) : 0; }

qint64 Statement::lastInsertId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

}  // namespace tav::store
