/*
 * Implements a Qt SQL driver directly on the ODBC API, passing statements, texts and names as
 * UTF-8. The driver owns the environment and connection handles in an OdbcLink, and its results
 * register there so that closing can free their statements first. A statement runs either through
 * reset() or through prepare() and then exec(), which binds the values; both end in executed(),
 * which describes the columns. Rows are then read forward only, a whole row at a time into memory,
 * and data() and isNull() answer from that copy.
 */
#include "core/odbc_driver.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>
#include <QVariant>
#include <sql.h>
#include <sqlext.h>
#include <vector>

namespace tav::core {

class OdbcResult;

// The connection that a driver and its results share.
struct OdbcLink {
    // Null means not allocated; close() relies on this to free just what a partly failed open()
    // obtained.
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    // The results still open, which let go of their statements when the connection closes.
    QList<OdbcResult*> results;
};

namespace {

// The texts of a handle's diagnostic records, one after another.
QString diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    QStringList texts;
    // Diagnostic records are numbered from 1, and the first number without a record ends the loop.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[SQL_SQLSTATE_SIZE + 1];
        std::vector<SQLCHAR> message(SQL_MAX_MESSAGE_LENGTH);
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRec(type, handle, record, state, &native, message.data(), SQLSMALLINT(message.size()),
                                         &length)))
            break;
        // The driver reports the full length even when it cut the message, so the length is
        // limited to what the buffer holds before its end mark.
        texts << QString::fromUtf8(reinterpret_cast<const char*>(message.data()),
                                   std::min<qsizetype>(length, qsizetype(message.size()) - 1));
    }
    return texts.join(QLatin1Char(' '));
}

// A statement's text as the driver takes it.
QByteArray statementText(const QString& query) { return query.toUtf8(); }

// Whether a value goes as NULL: no value, or a null text, bytes, date or time.
bool isNullValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    // A variant holding a null QString or an invalid date does not count as null itself, so the
    // value inside is asked. An empty but non-null text stays a text.
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString().isNull();
    case QMetaType::QByteArray: return v.toByteArray().isNull();
    case QMetaType::QDate: return !v.toDate().isValid();
    case QMetaType::QTime: return !v.toTime().isValid();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    default: return false;
    }
}

// A parameter as it is bound: its C and SQL types, its size and its bytes, which stay
// where they are until the statement has run.
struct Parameter {
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLSMALLINT sqlType = SQL_VARCHAR;
    // For texts and bytes this is the size in bytes, for numbers the count of digits, for dates
    // and times the length of their written form.
    SQLULEN columnSize = 0;
    SQLSMALLINT decimals = 0;
    QByteArray bytes;
    SQLLEN length = 0;   // the exact length in bytes, or SQL_NULL_DATA
};

// Copies the value's memory as it stands, so it suits only plain C types laid out as ODBC expects
// them.
template <class T>
QByteArray bytesOf(const T& value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

Parameter parameterOf(const QVariant& v)
{
    Parameter p;
    // A null value still goes through the switch, so that NULL is bound with the SQL type of its
    // variant; the bytes made for it are ignored. An invalid variant falls to the default and is
    // bound as a text NULL.
    const bool null = isNullValue(v);
    switch (v.typeId()) {
    case QMetaType::Bool:
        p.cType = SQL_C_BIT;
        p.sqlType = SQL_BIT;
        p.columnSize = 1;
        p.bytes = bytesOf(static_cast<unsigned char>(v.toBool() ? 1 : 0));
        break;
    case QMetaType::Int: case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char:
    case QMetaType::SChar: case QMetaType::UChar:
        p.cType = SQL_C_SLONG;
        p.sqlType = SQL_INTEGER;
        p.columnSize = 10;
        p.bytes = bytesOf(static_cast<SQLINTEGER>(v.toInt()));
        break;
    // Unsigned int needs the wider type: 4294967295 does not fit a 32-bit SQLINTEGER. Long is here
    // as well because it has 64 bits on some platforms.
    case QMetaType::UInt: case QMetaType::Long: case QMetaType::LongLong: case QMetaType::ULong:
    case QMetaType::ULongLong:
        p.cType = SQL_C_SBIGINT;
        p.sqlType = SQL_BIGINT;
        p.columnSize = 19;
        p.bytes = bytesOf(static_cast<SQLBIGINT>(v.toLongLong()));
        break;
    case QMetaType::Double: case QMetaType::Float:
        p.cType = SQL_C_DOUBLE;
        p.sqlType = SQL_DOUBLE;
        p.columnSize = 15;
        p.bytes = bytesOf(static_cast<SQLDOUBLE>(v.toDouble()));
        break;
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        p.cType = SQL_C_TYPE_DATE;
        p.sqlType = SQL_TYPE_DATE;
        // Ten characters, as in 2024-01-31.
        p.columnSize = 10;
        p.bytes = bytesOf(DATE_STRUCT{SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()), SQLUSMALLINT(d.day())});
        break;
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        p.cType = SQL_C_TYPE_TIME;
        p.sqlType = SQL_TYPE_TIME;
        p.columnSize = 8;
        p.bytes = bytesOf(TIME_STRUCT{SQLUSMALLINT(t.hour()), SQLUSMALLINT(t.minute()), SQLUSMALLINT(t.second())});
        break;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        const QDate d = dt.date();
        const QTime t = dt.time();
        p.cType = SQL_C_TYPE_TIMESTAMP;
        p.sqlType = SQL_TYPE_TIMESTAMP;
        // Length of yyyy-mm-dd hh:mm:ss.fff: 19 characters, the point and 3 decimals, matching
        // `decimals` below.
        p.columnSize = 23;
        p.decimals = 3;
        // The fraction counts nanoseconds: 250 ms becomes 250000000.
        p.bytes = bytesOf(TIMESTAMP_STRUCT{SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()), SQLUSMALLINT(d.day()),
                                           SQLUSMALLINT(t.hour()), SQLUSMALLINT(t.minute()), SQLUSMALLINT(t.second()),
                                           SQLUINTEGER(t.msec()) * 1000000u});
        break;
    }
    case QMetaType::QByteArray:
        p.cType = SQL_C_BINARY;
        p.sqlType = SQL_VARBINARY;
        p.bytes = v.toByteArray();
        // Empty bytes still declare a size of 1, as a column size of 0 can be refused; `length`
        // carries the true 0.
        p.columnSize = std::max<SQLULEN>(1, p.bytes.size());
        break;
    default:
        // Text: its exact length, never a terminator, which a driver would store.
        p.bytes = v.toString().toUtf8();
        // The limit counts UTF-8 bytes, not characters: 2667 Chinese characters of 3 bytes each
        // make 8001 and go as the long type.
        p.sqlType = p.bytes.size() > 8000 ? SQL_LONGVARCHAR : SQL_VARCHAR;
        p.columnSize = std::max<SQLULEN>(1, p.bytes.size());
        break;
    }
    // This length alone tells NULL from an empty value, which has length 0.
    p.length = null ? SQL_NULL_DATA : SQLLEN(p.bytes.size());
    return p;
}

// The type of a column's values by its SQL type; numbers with decimals come as doubles.
QMetaType columnType(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    // DECIMAL and NUMERIC become doubles here, but readColumn() fetches them differently from the
    // floating types, which is why the SQL types are kept beside the record.
    case SQL_DECIMAL: case SQL_NUMERIC: case SQL_FLOAT: case SQL_REAL: case SQL_DOUBLE:
        return QMetaType(QMetaType::Double);
    case SQL_SMALLINT: case SQL_INTEGER: case SQL_TINYINT:
        return QMetaType(QMetaType::Int);
    case SQL_BIGINT:
        return QMetaType(QMetaType::LongLong);
    case SQL_BIT:
        return QMetaType(QMetaType::Bool);
    case SQL_TYPE_DATE: case SQL_DATE:
        return QMetaType(QMetaType::QDate);
    case SQL_TYPE_TIME: case SQL_TIME:
        return QMetaType(QMetaType::QTime);
    case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP:
        return QMetaType(QMetaType::QDateTime);
    case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY:
        return QMetaType(QMetaType::QByteArray);
    // Character types and whatever is not listed are read as text, leaving the conversion to the
    // driver.
    default:
        return QMetaType(QMetaType::QString);
    }
}

}  // namespace

class OdbcResult final : public QSqlResult {
public:
    OdbcResult(const OdbcDriver* driver, OdbcLink* link) : QSqlResult(driver), m_link(link)
    {
        // Registered so that OdbcDriver::close() can reach this result while a query still holds
        // it.
        m_link->results.append(this);
    }
    ~OdbcResult() override
    {
        // After detach() the link may be gone together with its driver, so it is touched only
        // while set.
        if (m_link)
            m_link->results.removeOne(this);
        release();
    }

    // The connection closes: the statement goes with it, and the result can run no more.
    void release()
    {
        // The handle is freed only while its connection exists. Without one it is merely
        // forgotten.
        if (m_statement != SQL_NULL_HSTMT && m_link && m_link->dbc != SQL_NULL_HDBC)
            SQLFreeHandle(SQL_HANDLE_STMT, m_statement);
        m_statement = SQL_NULL_HSTMT;
    }
    void detach()
    {
        // Must come before the link is cleared, since release() needs it to free the handle.
        release();
        m_link = nullptr;
    }

protected:
    bool reset(const QString& query) override
    {
        if (!begin())
            return false;
        // A local copy, because ODBC takes a non-const pointer; the byte length is passed, so no
        // end mark is relied on.
        QByteArray text = statementText(query);
        return executed(SQLExecDirect(m_statement, reinterpret_cast<SQLCHAR*>(text.data()), SQLINTEGER(text.size())));
    }

    bool prepare(const QString& query) override
    {
        if (!begin())
            return false;
        // The statement handle keeps the prepared text, so exec() can run it repeatedly with new
        // values.
        QByteArray text = statementText(query);
        if (!SQL_SUCCEEDED(SQLPrepare(m_statement, reinterpret_cast<SQLCHAR*>(text.data()), SQLINTEGER(text.size()))))
            return failed(QStringLiteral("Unable to prepare statement"));
        return true;
    }

    bool exec() override
    {
        // The state of the former run is cleared first, so a failure below leaves no old row or
        // column readable.
        setActive(false);
        setAt(QSql::BeforeFirstRow);
        m_record.clear();
        m_row.clear();
        if (m_statement == SQL_NULL_HSTMT)
            return failed(QStringLiteral("No prepared statement"));
        // A cursor still open from the last run would make SQLExecute fail.
        closeCursor();
        // The old bindings point into m_parameters, so they are dropped before that vector is
        // cleared.
        SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
        // Every value is made before any is bound: the bound places must not move.
        m_parameters.clear();
        for (const QVariant& v : boundValues())
            m_parameters.push_back(parameterOf(v));
        for (size_t i = 0; i < m_parameters.size(); ++i) {
            Parameter& p = m_parameters[i];
            // A valid place even for an empty text, whose length says that nothing is there.
            if (p.bytes.isEmpty())
                p.bytes = QByteArray(2, '\0');
            // ODBC numbers parameters from 1 and keeps only the addresses of the bytes and the
            // length. They are read at SQLExecute, so neither may move or be freed before then.
            const SQLRETURN r = SQLBindParameter(m_statement, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, p.cType, p.sqlType,
                                                 p.columnSize, p.decimals, p.bytes.data(), SQLLEN(p.bytes.size()), &p.length);
            if (!SQL_SUCCEEDED(r))
                return failed(QStringLiteral("Unable to bind value %1").arg(i + 1));
        }
        return executed(SQLExecute(m_statement));
    }

    bool fetchNext() override
    {
        // A statement without result columns has no cursor to fetch from.
        if (m_statement == SQL_NULL_HSTMT || !isSelect())
            return false;
        const SQLRETURN r = SQLFetch(m_statement);
        if (r == SQL_NO_DATA)
            return false;
        if (!SQL_SUCCEEDED(r))
            return failed(QStringLiteral("Unable to fetch row"));
        // Built aside and moved into m_row once complete, so a read that fails halfway leaves no
        // mixed row.
        QVariantList row;
        // Columns are read from left to right because many drivers allow SQLGetData only in that
        // order.
        for (int i = 0; i < m_record.count(); ++i) {
            QVariant v;
            if (!readColumn(i, &v))
                return failed(QStringLiteral("Unable to read field %1").arg(i + 1));
            row << v;
        }
        m_row = std::move(row);
        // The position before the first row is -1, so the first row becomes 0.
        setAt(at() + 1);
        return true;
    }
    // Forward only: the first row is the next one of a result not yet read.
    bool fetchFirst() override { return at() == QSql::BeforeFirstRow ? fetchNext() : at() == 0; }
    // Only the next row or the current one can be had: at row 4, fetch(5) reads, fetch(4) succeeds
    // without reading, and fetch(3) and fetch(7) fail.
    bool fetch(int i) override { return i == at() + 1 ? fetchNext() : i == at(); }
    bool fetchLast() override { return false; }

    // An index out of range gives an invalid variant, which isNull() reports as null.
    QVariant data(int i) override { return m_row.value(i); }
    bool isNull(int i) override { return m_row.value(i).isNull(); }
    // -1 is Qt's mark for an unknown size: the rows are not counted before they are read.
    int size() override { return -1; }
    int numRowsAffected() override
    {
        SQLLEN n = -1;
        return m_statement != SQL_NULL_HSTMT && SQL_SUCCEEDED(SQLRowCount(m_statement, &n)) ? int(n) : -1;
    }
    QSqlRecord record() const override { return m_record; }
    // Ends reading but keeps the statement handle and its prepared text for another exec().
    void detachFromResultSet() override { closeCursor(); }

private:
    // A statement handle ready for a new statement, its former cursor closed.
    bool begin()
    {
        m_record.clear();
        m_row.clear();
        if (!m_link || m_link->dbc == SQL_NULL_HDBC)
            return failed(QStringLiteral("The connection is closed"));
        // The handle is allocated on first use and then reused by later statements of this result.
        if (m_statement == SQL_NULL_HSTMT && !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_link->dbc, &m_statement))) {
            m_statement = SQL_NULL_HSTMT;
            // failed() is not used here: it reads the statement's diagnostics, and with no
            // statement allocated the reason lies with the connection.
            setLastError(QSqlError(QStringLiteral("Unable to allocate statement"), diagnostics(SQL_HANDLE_DBC, m_link->dbc),
                                   QSqlError::StatementError));
            return false;
        }
        closeCursor();
        SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
        return true;
    }

    void closeCursor()
    {
        // SQL_CLOSE does nothing when no cursor is open, so callers need not know whether one is.
        if (m_statement != SQL_NULL_HSTMT)
            SQLFreeStmt(m_statement, SQL_CLOSE);
    }

    // Call it straight after the ODBC call that failed, as the next call on the same handle
    // replaces the diagnostics. It returns false so that callers can return its result.
    bool failed(const QString& what)
    {
        const QString why = m_statement != SQL_NULL_HSTMT && m_link ? diagnostics(SQL_HANDLE_STMT, m_statement) : QString();
        setLastError(QSqlError(what, why, QSqlError::StatementError));
        return false;
    }

    // After a run: the columns of its rows, if it gives rows. A statement that met no row
    // (SQL_NO_DATA) has run well.
    bool executed(SQLRETURN r)
    {
        if (r != SQL_NO_DATA && !SQL_SUCCEEDED(r))
            return failed(QStringLiteral("Unable to execute statement"));
        // Stays 0 for SQL_NO_DATA, such as an UPDATE that matched no row, so the result is active
        // but not a select.
        SQLSMALLINT columns = 0;
        if (r != SQL_NO_DATA && !SQL_SUCCEEDED(SQLNumResultCols(m_statement, &columns)))
            return failed(QStringLiteral("Unable to count the result's columns"));
        m_sqlTypes.clear();
        // m_record and m_sqlTypes are filled side by side: ODBC column c is index c - 1 in both,
        // and readColumn() depends on that.
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
            SQLSMALLINT nameLength = 0, sqlType = 0, decimals = 0, nullable = SQL_NULLABLE_UNKNOWN;
            SQLULEN size = 0;
            SQLCHAR buffer[512];
            const SQLRETURN d = SQLDescribeCol(m_statement, c, buffer, 512, &nameLength, &sqlType, &size, &decimals, &nullable);
            // A name longer than the buffer reports its full length, so at most 511 bytes are
            // taken, the last place being the end mark.
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(buffer), std::min<qsizetype>(nameLength, 511));
            if (!SQL_SUCCEEDED(d))
                return failed(QStringLiteral("Unable to describe column %1").arg(c));
            QSqlField field(name, columnType(sqlType));
            field.setLength(int(size));
            field.setPrecision(decimals);
            field.setRequired(nullable == SQL_NO_NULLS);
            m_record.append(field);
            m_sqlTypes.push_back(sqlType);
        }
        // Having columns is what makes a statement a select; fetchNext() refuses to fetch
        // otherwise.
        setSelect(columns > 0);
        setActive(true);
        return true;
    }

    // A field of the current row, read once in column order; a null one is a null value of
    // its column's type.
    bool readColumn(int i, QVariant* out)
    {
        const SQLUSMALLINT c = SQLUSMALLINT(i + 1);
        const QMetaType type = m_record.field(i).metaType();
        // Shared by the two lambdas: `read` fills it and `value` then checks it, so `value` must
        // follow a successful `read`.
        SQLLEN indicator = 0;
        const auto read = [&](SQLSMALLINT cType, void* target, SQLLEN size) {
            return SQL_SUCCEEDED(SQLGetData(m_statement, c, cType, target, size, &indicator));
        };
        // For a NULL field the value passed in comes from the zeroed local variable and is dropped
        // in favour of a typed null.
        const auto value = [&](const QVariant& v) {
            *out = indicator == SQL_NULL_DATA ? QVariant(type) : v;
            return true;
        };
        switch (type.id()) {
        case QMetaType::Int:
        case QMetaType::LongLong: {
            // Both integer types are fetched as 64 bits and narrowed afterwards for Int columns.
            SQLBIGINT n = 0;
            if (!read(SQL_C_SBIGINT, &n, sizeof n))
                return false;
            return value(type.id() == QMetaType::Int ? QVariant(int(n)) : QVariant(qlonglong(n)));
        }
        case QMetaType::Double: {
            const SQLSMALLINT sqlType = m_sqlTypes[size_t(i)];
            // The Qt type is Double for exact and floating columns alike, so the SQL type decides.
            if (sqlType == SQL_DECIMAL || sqlType == SQL_NUMERIC) {
                // Exact decimals come as their text, read to the nearest double.
                QVariant text;
                if (!readText(c, &text))
                    return false;
                *out = text.isNull() ? QVariant(type) : QVariant(text.toString().toDouble());
                return true;
            }
            SQLDOUBLE d = 0;
            if (!read(SQL_C_DOUBLE, &d, sizeof d))
                return false;
            return value(double(d));
        }
        case QMetaType::Bool: {
            unsigned char b = 0;
            if (!read(SQL_C_BIT, &b, sizeof b))
                return false;
            return value(b != 0);
        }
        case QMetaType::QDate: {
            DATE_STRUCT d{};
            if (!read(SQL_C_TYPE_DATE, &d, sizeof d))
                return false;
            return value(QDate(d.year, d.month, d.day));
        }
        case QMetaType::QTime: {
            TIME_STRUCT t{};
            if (!read(SQL_C_TYPE_TIME, &t, sizeof t))
                return false;
            return value(QTime(t.hour, t.minute, t.second));
        }
        case QMetaType::QDateTime: {
            TIMESTAMP_STRUCT t{};
            if (!read(SQL_C_TYPE_TIMESTAMP, &t, sizeof t))
                return false;
            // Nanoseconds are cut to whole milliseconds: 123456700 gives 123.
            return value(QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second, int(t.fraction / 1000000))));
        }
        case QMetaType::QByteArray:
            return readBytes(c, SQL_C_BINARY, 0, out);
        default:
            return readText(c, out);
        }
    }

    bool readText(SQLUSMALLINT c, QVariant* out)
    {
        QVariant bytes;
        if (!readBytes(c, SQL_C_CHAR, 1, &bytes))
            return false;
        if (bytes.isNull()) {
            *out = QVariant(QMetaType(QMetaType::QString));
            return true;
        }
        // Decoded only after all pieces are joined, because a piece may end in the middle of a
        // multi-byte character.
        const QString s = QString::fromUtf8(bytes.toByteArray());
        // An empty text is a text, never the null that would be bound as NULL again.
        *out = s.isNull() ? QStringLiteral("") : s;
        return true;
    }

    // A field's bytes in pieces, as long as it is; `terminator` is the size of the end mark
    // that the driver puts after a text's piece (0 for bytes).
    bool readBytes(SQLUSMALLINT c, SQLSMALLINT cType, int terminator, QVariant* out)
    {
        // Starts empty but not null, so a field of length 0 is not taken for NULL when its value
        // is bound again.
        QByteArray all("");
        char buffer[4096];
        for (;;) {
            SQLLEN indicator = 0;
            // Repeated calls for the same column continue where the last piece ended; SQL_NO_DATA
            // says that the field has been handed over completely.
            const SQLRETURN r = SQLGetData(m_statement, c, cType, buffer, sizeof buffer, &indicator);
            if (r == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(r))
                return false;
            if (indicator == SQL_NULL_DATA) {
                *out = QVariant(QMetaType(QMetaType::QByteArray));
                return true;
            }
            const SQLLEN room = SQLLEN(sizeof buffer) - terminator;
            // A warning alone does not prove a cut piece, so the remaining length is compared too.
            // A text of 10000 bytes has room for 4095 a piece: the calls report 10000, 5905 and
            // 1810 left and append 4095, 4095 and 1810. SQL_NO_TOTAL means the driver does not
            // know the rest, and the piece is full.
            const bool more = r == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator > room);
            all.append(buffer, more ? room : indicator);
            if (!more)
                break;
        }
        *out = all;
        return true;
    }

    // Not owned: it belongs to the driver, and is null once the connection was closed.
    OdbcLink* m_link;
    SQLHSTMT m_statement = SQL_NULL_HSTMT;
    QSqlRecord m_record;
    std::vector<SQLSMALLINT> m_sqlTypes;
    QVariantList m_row;
    // A member, not a local of exec(), so the bound addresses stay valid while the statement keeps
    // its bindings.
    std::vector<Parameter> m_parameters;
};

// The link sits on the heap, so its address stays fixed for the results that point to it.
OdbcDriver::OdbcDriver() : m_link(std::make_unique<OdbcLink>()) {}

// Detaches the results before the link is destroyed with the driver.
OdbcDriver::~OdbcDriver() { close(); }

bool OdbcDriver::hasFeature(DriverFeature feature) const
{
    // Named placeholders are not claimed, so Qt rewrites them to question marks before prepare()
    // sees the text.
    switch (feature) {
    case Transactions: case PreparedQueries: case PositionalPlaceholders: case Unicode: case FinishQuery:
        return true;
    default:
        return false;
    }
}

// Only the connection string in `db` is used. User, password, host, port and options passed
// separately are ignored, so the string must hold whatever the data source needs.
bool OdbcDriver::open(const QString& db, const QString&, const QString&, const QString&, int, const QString&)
{
    close();
    OdbcLink& l = *m_link;
    // The order is fixed: the diagnostics are read before close() frees their handle, and the open
    // error is set after close(), which clears it.
    const auto fail = [&](const QString& what, SQLSMALLINT type, SQLHANDLE handle) {
        setLastError(QSqlError(what, handle ? diagnostics(type, handle) : QString(), QSqlError::ConnectionError));
        close();
        setOpenError(true);
        return false;
    };
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &l.env))) {
        // Set back to null so that close() does not free a handle that was never obtained.
        l.env = SQL_NULL_HENV;
        return fail(QStringLiteral("Unable to allocate the environment"), 0, nullptr);
    }
    // ODBC requires the version before a connection can be allocated from the environment.
    if (!SQL_SUCCEEDED(SQLSetEnvAttr(l.env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
        return fail(QStringLiteral("Unable to set the ODBC version"), SQL_HANDLE_ENV, l.env);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, l.env, &l.dbc))) {
        l.dbc = SQL_NULL_HDBC;
        return fail(QStringLiteral("Unable to allocate the connection"), SQL_HANDLE_ENV, l.env);
    }
    // The connection string as it stands, in UTF-8, to the driver manager.
    QByteArray connection = db.toUtf8();
    SQLSMALLINT outLength = 0;
    // SQL_DRIVER_NOPROMPT makes an incomplete string fail here instead of opening a dialog.
    if (!SQL_SUCCEEDED(SQLDriverConnect(l.dbc, nullptr, reinterpret_cast<SQLCHAR*>(connection.data()),
                                        SQLSMALLINT(connection.size()), nullptr, 0, &outLength, SQL_DRIVER_NOPROMPT)))
        return fail(QStringLiteral("Unable to connect"), SQL_HANDLE_DBC, l.dbc);
    setOpen(true);
    setOpenError(false);
    return true;
}

// Works on a driver that is closed or only partly open, and may be called repeatedly.
void OdbcDriver::close()
{
    OdbcLink& l = *m_link;
    // detach() leaves the list alone, so the loop is valid; it must run while the connection still
    // exists, for the statements to be freed.
    for (OdbcResult* result : std::as_const(l.results))
        result->detach();
    l.results.clear();
    if (l.dbc != SQL_NULL_HDBC) {
        // ODBC wants this order: disconnect, free the connection, then free the environment.
        SQLDisconnect(l.dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, l.dbc);
        l.dbc = SQL_NULL_HDBC;
    }
    if (l.env != SQL_NULL_HENV) {
        SQLFreeHandle(SQL_HANDLE_ENV, l.env);
        l.env = SQL_NULL_HENV;
    }
    setOpen(false);
    setOpenError(false);
}

// The caller owns the result; it shares the driver's link, not a connection of its own.
QSqlResult* OdbcDriver::createResult() const { return new OdbcResult(this, m_link.get()); }

bool OdbcDriver::beginTransaction()
{
    // ODBC has no call that begins a transaction: with automatic commit off, the next statement
    // starts one.
    if (!isOpen())
        return false;
    if (SQL_SUCCEEDED(SQLSetConnectAttr(m_link->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF),
                                        SQL_IS_UINTEGER)))
        return true;
    setLastError(QSqlError(QStringLiteral("Unable to begin transaction"),
                           diagnostics(SQL_HANDLE_DBC, m_link->dbc), QSqlError::TransactionError));
    return false;
}

bool OdbcDriver::commitTransaction() { return endTransaction(true); }

bool OdbcDriver::rollbackTransaction() { return endTransaction(false); }

// Ends the transaction and turns automatic commit on again; a failed end leaves the
// transaction open, for a rollback.
bool OdbcDriver::endTransaction(bool commit)
{
    if (!isOpen())
        return false;
    // Automatic commit is turned on only after the end succeeded, because turning it on commits a
    // transaction still open, which would make a failed rollback permanent.
    if (SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, m_link->dbc, commit ? SQL_COMMIT : SQL_ROLLBACK)) &&
        SQL_SUCCEEDED(SQLSetConnectAttr(m_link->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                                        SQL_IS_UINTEGER)))
        return true;
    setLastError(QSqlError(commit ? QStringLiteral("Unable to commit transaction") : QStringLiteral("Unable to roll back transaction"),
                           diagnostics(SQL_HANDLE_DBC, m_link->dbc), QSqlError::TransactionError));
    return false;
}

}  // namespace tav::core
