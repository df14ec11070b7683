/*
 * Opens tax.db, st.db and ga.db as one SQLite connection, runs SQL on it and remembers which of
 * the three are damaged. open() checks the files, takes a shared lock on each, opens tax.db and
 * attaches the other two; close() drops the statements first and the locks last. A text that fails
 * to prepare goes to metFailure(), which may mark a database in m_damaged. Names come in two
 * forms, database ("tax") and schema ("main"): m_damaged is keyed by the first, m_reservedBy and
 * m_sound by the second.
 */
#include "platform/store/database.h"

#include "platform/store/damage.h"
#include "platform/store/failure_cause.h"
#include "platform/text/big5.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace tav::store {

namespace {

const QString kConnectionName = QStringLiteral("tav_store");

// The lengths are in bytes and SQLite does not promise a closing zero, so both must be passed on
// with the pointers.
int big5Collate(void*, int na, const void* a, int nb, const void* b)
{
    return text::big5CompareUtf8(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

QString folderOr(const QString& dir, const QString& fallback) { return dir.isEmpty() ? fallback : dir; }

// This order is also the order in which damagedDatabases() reports, with "main" coming out as
// "tax".
const QStringList kSchemas{QStringLiteral("main"), QStringLiteral("st"), QStringLiteral("ga")};

// Undoes schemaOf(). Applied after it, it brings every spelling to the key used in m_damaged:
// "TAX", "main" and an empty name all become "main" and then "tax".
QString databaseOfSchema(const QString& schema) { return schema == QLatin1String("main") ? QStringLiteral("tax") : schema; }

}  // namespace

// A collation belongs to one handle, so each handle needs its own registration before it runs SQL
// that sorts or compares by BIG5. A null handle gives false.
bool registerBig5Collation(sqlite3* db)
{
    return db && sqlite3_create_collation_v2(db, "BIG5", SQLITE_UTF8, nullptr, big5Collate, nullptr) == SQLITE_OK;
}

Connection::Connection() = default;

Connection::~Connection() { close(); }

Connection& connection()
{
    // Never destroyed: Qt SQL's own globals are gone by the time static objects die, so the
    // program closes the connection itself at shut-down.
    static Connection* const c = new Connection;
    return *c;
}

bool Connection::isOpen() const { return m_db.isValid() && m_db.isOpen(); }

sqlite3* Connection::handle() const { return isOpen() ? m_handle : nullptr; }

// An unknown name is not refused, only lower-cased. An empty name means the main database here,
// whereas databaseFile() has no file for it.
QString Connection::schemaOf(const QString& database)
{
    const QString d = database.toLower();
    return d.isEmpty() || d == QLatin1String("tax") ? QStringLiteral("main") : d;
}

QString Connection::databaseFile(const QString& name) const
{
    const QString d = name.toLower();
    if (d == QLatin1String("tax") || d == QLatin1String("main"))
        return QDir(m_options.dataDir).filePath(QStringLiteral("tax.db"));
    if (d == QLatin1String("st"))
        return QDir(folderOr(m_options.stDir, m_options.dataDir)).filePath(QStringLiteral("st.db"));
    if (d == QLatin1String("ga"))
        return QDir(folderOr(m_options.gaDir, m_options.dataDir)).filePath(QStringLiteral("ga.db"));
    return {};
}

bool Connection::open(const ConnectOptions& options)
{
    close();
    m_options = options;
    m_error.clear();
    // All three files are looked for before any lock is taken. A missing file that passes this
    // test is created by SQLite itself, at the open or the ATTACH.
    for (const char* name : {"tax", "st", "ga"}) {
        const QString file = databaseFile(QLatin1String(name));
        // A linked product's folder supplies its own file: never make an empty one there.
        const bool linked = QFileInfo(file).absolutePath() != QFileInfo(databaseFile(QStringLiteral("tax"))).absolutePath();
        if ((!options.create || linked) && !QFileInfo::exists(file)) {
            m_error = QStringLiteral("資料庫檔案不存在: %1").arg(file);
            return false;
        }
    }
    for (const char* name : {"tax", "st", "ga"}) {
        const QString file = databaseFile(QLatin1String(name));
        LockHandle use = locks().useDatabase(QFileInfo(file).absolutePath(), QLatin1String(name), LockUse::Shared);
        if (!use.isOpen()) {
            m_error = locks().lastError();
            // Gives back the locks already taken: if "ga" is refused, those of "tax" and "st" must
            // not stay behind.
            m_uses.clear();
            return false;
        }
        m_uses.push_back(std::move(use));
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnectionName);
    m_db.setDatabaseName(databaseFile(QStringLiteral("tax")));
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options.busyTimeoutMs));
    if (!m_db.open()) {
        m_error = m_db.lastError().text();
        close();
        return false;
    }
    // Qt hands out the raw handle inside a QVariant whose data is the pointer itself, hence the
    // cast to a pointer to a pointer. With another type name m_handle stays null and the open
    // fails below.
    const QVariant driverHandle = m_db.driver()->handle();
    if (qstrcmp(driverHandle.typeName(), "sqlite3*") == 0)
        m_handle = *static_cast<sqlite3* const*>(driverHandle.data());
    sqlite3* h = m_handle;
    m_cache.setDatabase(h);
    if (!h || !registerBig5Collation(h)) {
        m_error = QStringLiteral("無法註冊 BIG5 排序");
        close();
        return false;
    }
    sqlite3_busy_timeout(h, options.busyTimeoutMs);
    // The saves' stagings are temporary tables: kept in memory, never spilled to a file.
    if (!exec(QStringLiteral("PRAGMA temp_store=MEMORY")) || !exec(QStringLiteral("PRAGMA main.journal_mode=DELETE"))
        || !exec(QStringLiteral("PRAGMA synchronous=FULL"))
        || !attach(QStringLiteral("st"), folderOr(options.stDir, options.dataDir))
        || !attach(QStringLiteral("ga"), folderOr(options.gaDir, options.dataDir))) {
        const QString why = m_error;
        close();
        m_error = why;
        return false;
    }
    // The checks name their schemas, so this has to wait until st and ga are attached.
    recheckDamage();
    // Known from the start, so that a savepoint can reserve a database the transaction did
    // not name; a database without tables yet is looked up when a transaction names it.
    if (!prepareReservations({QStringLiteral("main"), QStringLiteral("st"), QStringLiteral("ga")}))
        m_error.clear();
    return true;
}

bool Connection::attach(const QString& name, const QString& dir)
{
    const QString file = QDir(dir).filePath(name + QStringLiteral(".db"));
    return exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(name), {file})
        && exec(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(name))
        && exec(QStringLiteral("PRAGMA %1.synchronous=FULL").arg(name));
}

// A schema without a table gets no entry and no error, so the next call looks again. SQLite's own
// tables, such as sqlite_sequence, are left out because they are no target for the DELETE in
// reserve().
bool Connection::prepareReservations(const QStringList& schemas)
{
    for (const QString& schema : schemas) {
        if (m_reservedBy.contains(schema))
            continue;
        Statement q = statement(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                               "ORDER BY rowid LIMIT 1").arg(schema));
        if (!q.exec()) {
            m_error = q.lastError();
            return false;
        }
        if (q.next())
            m_reservedBy.insert(schema, q.value(0).toString());
    }
    return true;
}

Connection::Reserved Connection::reserve(const QStringList& schemas)
{
    for (const QString& schema : schemas) {
        const QString table = m_reservedBy.value(schema);
        if (table.isEmpty())
            continue;
        // WHERE 0 matches no row, yet SQLite starts a write transaction on the schema before it
        // looks at the condition.
        Statement q = statement(QStringLiteral("DELETE FROM %1.\"%2\" WHERE 0").arg(schema, table));
        if (!q.exec()) {
            m_error = q.lastError();
            // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 5, which is
            // SQLITE_BUSY. Busy and locked mean that someone else is in the way; other errors are
            // taken to mean that the remembered table no longer serves.
            const int code = q.errorCode() & 0xff;
            return code == SQLITE_BUSY || code == SQLITE_LOCKED ? Reserved::Failed : Reserved::TableGone;
        }
        if (sqlite3_txn_state(handle(), schema.toUtf8().constData()) != SQLITE_TXN_WRITE) {
            m_error = QStringLiteral("資料庫無法保留寫入: %1").arg(schema);
            return Reserved::Failed;
        }
    }
    return Reserved::Yes;
}

// Only failures of the Damaged kind go further, so an I/O error whose errno says the disk is full
// marks nothing. A statement on one schema marks it without a check. With several schemas each is
// checked, and when none can be told all three are. m_placing keeps a failure met during this work
// from starting it again.
void Connection::metFailure(int sqliteCode, const QString& sql)
{
    if (m_placing || !isOpen() || failureKindOfCode(sqliteCode, lastSystemErrno(m_handle)) != FailureKind::Damaged)
        return;
    m_placing = true;
    const QStringList schemas = schemasOfStatement(m_handle, sql);
    if (schemas.size() == 1)
        markDamaged(schemas.front(), sqliteCode);
    else
        checkSchemas(schemas.isEmpty() ? kSchemas : schemas);
    m_logSeen = damageLogged();   // what the log heard of this failure is placed
    m_placing = false;
    tellDamage();
}

// An error whose native code is not a number has no SQLite code to judge by, so its text is
// returned unchanged and nothing is marked.
QString Connection::failureOf(const QSqlError& error, const QString& sql)
{
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    if (!numeric)
        return error.text();
    metFailure(code, sql);
    return withSystemCause(error.text(), code, isOpen() ? lastSystemErrno(m_handle) : 0);
}

void Connection::markDamaged(const QString& schema, int code)
{
    const QString database = databaseOfSchema(schema);
    // The first mark stays: a later failure with another code does not replace the code that
    // damageText() explains.
    if (!m_damaged.contains(database))
        m_damaged.insert(database, {databaseFile(database), code});
}

void Connection::checkSchemas(const QStringList& schemas)
{
    for (const QString& schema : schemas) {
        if (m_damaged.contains(databaseOfSchema(schema)) || m_sound.contains(schema))
            continue;
        // A positive result is the damage's code and zero means sound. A negative one settles
        // nothing, so the schema is neither marked nor listed and is checked again next time.
        const int found = quickCheck(m_handle, schema);
        if (found > 0)
            markDamaged(schema, found);
        else if (found == 0)
            m_sound << schema;
    }
}

// Costs only a comparison of counters while the log has heard nothing new, which lets
// damagedDatabases() call it every time.
void Connection::placeLoggedDamage()
{
    if (m_placing || !isOpen() || damageLogged() == m_logSeen)
        return;
    m_placing = true;
    checkSchemas(kSchemas);
    m_logSeen = damageLogged();
    m_placing = false;
}

void Connection::recheckDamage()
{
    m_sound.clear();
    m_placing = true;
    for (auto it = m_damaged.begin(); it != m_damaged.end();) {
        const QString schema = schemaOf(it.key());
        // A mark goes when the name now stands for another file, or when the check passes. A check
        // that could not be made does not clear it.
        if (it->file != databaseFile(it.key()) || quickCheck(m_handle, schema) == 0)
            it = m_damaged.erase(it);
        else
            ++it;
    }
    m_logSeen = damageLogged();
    m_placing = false;
}

QStringList Connection::damagedDatabases()
{
    QStringList out;
    if (!isOpen())
        return out;
    placeLoggedDamage();
    for (const QString& schema : kSchemas)
        if (m_damaged.contains(databaseOfSchema(schema)))
            out << databaseOfSchema(schema);
    return out;
}

bool Connection::isDamaged(const QString& database)
{
    return damagedDatabases().contains(databaseOfSchema(schemaOf(database)));
}

int Connection::damageCode(const QString& database) const
{
    return m_damaged.value(databaseOfSchema(schemaOf(database))).code;
}

QString Connection::damageText(const QString& database) const
{
    const QString name = databaseOfSchema(schemaOf(database));
    return QStringLiteral("資料庫%1已損壞(%2)").arg(name.toUpper(), damageCause(damageCode(name)));
}

// Also serves open(), both before a new start and after a failure. m_damaged is kept on purpose,
// since recheckDamage() decides at the next open which marks still hold.
void Connection::close()
{
    m_cache.clear();   // every statement finalized before the database closes
    m_handle = nullptr;
    m_statements.clear();
    m_reservedBy.clear();
    m_depth = 0;
    if (m_db.isValid()) {
        m_db.close();
        // Qt wants no QSqlDatabase or QSqlQuery still using a connection when it is removed by
        // name; m_statements was emptied above for the same reason.
        m_db = QSqlDatabase();
    }
    if (QSqlDatabase::contains(kConnectionName))
        QSqlDatabase::removeDatabase(kConnectionName);
    // The locks go last, so that nobody can take a database exclusively while its file is still
    // open here.
    m_uses.clear();
}

QSqlQuery& Connection::prepared(const QString& sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        QSqlQuery q(m_db);
        // Forward-only spares Qt from caching the rows already passed.
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            m_error = failureOf(q.lastError(), sql);
        it = m_statements.insert(sql, q);
    }
    return it.value();
}

Statement Connection::statement(const QString& sql)
{
    Statement s = m_cache.take(sql);
    if (!s.isValid())   // a text that does not prepare may have met damage in the catalogue
        metFailure(s.errorCode(), sql);
    return s;
}

bool Connection::exec(const QString& sql, const QVariantList& params)
{
    if (!isOpen()) {
        m_error = QStringLiteral("資料庫未開啟");
        return false;
    }
    Statement q = statement(sql);
    if (!q.bind(params) || !q.exec()) {
        m_error = q.lastError();
        return false;
    }
    return true;
}

// An invalid QVariant can mean no row or a failure; only the failure writes m_error. Success does
// not clear an older error, so lastError() alone does not tell the two apart.
QVariant Connection::scalar(const QString& sql, const QVariantList& params)
{
    if (!isOpen())
        return {};
    Statement q = statement(sql);
    if (!q.bind(params) || !q.exec()) {
        m_error = q.lastError();
        return {};
    }
    if (q.next())
        return q.value(0);
    if (!q.lastError().isEmpty())
        m_error = q.lastError();
    return {};
}

}  // namespace tav::store
