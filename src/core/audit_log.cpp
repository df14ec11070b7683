/*
 * Keeps the log table in an SQLite file of its own and moves its rows to a CSV file once there are
 * more than 10000. Work on the local file first asks for a lock through openLog(), shared for
 * adding and reading, exclusive for replacing or emptying, and then opens a short-lived
 * LogConnection. prepareAuditLog() creates the file or rebuilds it through buildLog(), insertlog()
 * adds a row there or on the SQL server, and archiveAuditLog() empties it. The list kFields drives
 * the table definition, both inserts and the CSV columns. Failure texts travel in g_error.
 */
#include "core/audit_log.h"
#include "platform/text/trim.h"

#include "core/param_catalogue.h"
#include "core/atomic_file.h"
#include "core/globals.h"
#include "core/params.h"
#include "core/sql_pass.h"
#include "core/site.h"
#include "platform/store/failure_cause.h"
#include "platform/store/locks.h"
#include "platform/text/big5.h"
#include "platform/text/utf8.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/wait_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QThread>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace tav::core {

namespace {

// The last failure text, shared by all functions here. Crtkvlog() and archiveAuditLog() clear it
// at their start; a successful statement leaves it as it was.
QString g_error;

constexpr qint64 kArchiveThreshold = 10000;

struct LogField {
    const char* name;
    char type;   // C, D or M
    int width;
};

// The fields of syskvlog in table order.
constexpr LogField kFields[] = {
    {"datadate", 'D', 8},  {"sysname", 'C', 20}, {"tradeno", 'C', 20}, {"starttime", 'C', 15},
    {"cmdname", 'C', 15},  {"hostid", 'C', 20},  {"osuser", 'C', 20},  {"dbuser", 'C', 20},
    {"okmark", 'C', 15},   {"rem", 'M', 0},      {"transnote", 'C', 20},
};
// insertlog() removes the value at this index for the server, so it must change when a field is
// added or moved before `rem`.
constexpr int kRemField = 9;   // the memo's place in kFields

QString tableSql()
{
    QStringList cols{QStringLiteral("_rid INTEGER PRIMARY KEY")};
    for (const LogField& f : kFields) {
        const QString type = f.type == 'C'   ? QStringLiteral("CHAR(%1)").arg(f.width)
                             : f.type == 'D' ? QStringLiteral("DATE")
                                             : QStringLiteral("TEXT");
        // For `sysname` this gives "sysname CHAR(20) NOT NULL DEFAULT ''". A bound NULL would be
        // refused, while a field left out of an insert becomes an empty text; buildLog() relies on
        // that for fields the old file lacks.
        cols << QStringLiteral("%1 %2 NOT NULL DEFAULT ''").arg(QLatin1String(f.name), type);
    }
    return QStringLiteral("CREATE TABLE syskvlog (%1)").arg(cols.join(QStringLiteral(", ")));
}

// One use of the log file through a connection of its own, closed on destruction.
class LogConnection {
public:
    // Qt keeps connections in a registry by name, so a random name keeps two LogConnections that
    // exist at once apart, as the nested use in archiving and rebuilding may need.
    explicit LogConnection(const QString& path)
        : m_name(QStringLiteral("tav_syskvlog_%1").arg(QRandomGenerator::system()->generate64(), 0, 16))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        m_ok = db.open() && run(QStringLiteral("PRAGMA journal_mode=DELETE")) && run(QStringLiteral("PRAGMA synchronous=FULL"));
        if (!m_ok && g_error.isEmpty())
            g_error = db.lastError().text();
    }
    ~LogConnection()
    {
        {
            // removeDatabase() wants no QSqlDatabase or query still using the connection, hence
            // the inner block for this handle. For the same reason callers declare their QSqlQuery
            // after the LogConnection, so that it is destroyed first.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool ok() const { return m_ok; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    bool run(const QString& sql, const QVariantList& params = {})
    {
        QSqlQuery q(db());
        if (!q.prepare(sql)) {
            g_error = q.lastError().text();
            return false;
        }
        // Texts pass through wellFormed() before binding; numbers and other types are bound
        // unchanged. The order of `params` must match the question marks.
        for (const QVariant& p : params)
            q.addBindValue(p.typeId() == QMetaType::QString ? QVariant(text::wellFormed(p.toString())) : p);
        if (!q.exec()) {
            g_error = q.lastError().text();
            return false;
        }
        return true;
    }
    QStringList columns()
    {
        QStringList names;
        QSqlQuery q(db());
        // Column 1 of table_info is the field's name. A failed query gives an empty list, which
        // prepareAuditLog() treats like a table without `rem`.
        if (q.exec(QStringLiteral("PRAGMA table_info(syskvlog)")))
            while (q.next())
                names << q.value(1).toString().toLower();
        return names;
    }

private:
    QString m_name;
    bool m_ok = false;
};

bool syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QString siteFolder() { return site().root(); }

// Every user of the log must ask for the same folder and table name here, or their locks would not
// exclude each other. The lock lasts as long as the returned handle.
store::LockHandle openLog(store::LockUse use) { return store::locks().openTable(siteFolder(), QStringLiteral("syskvlog"), use); }

// Builds a new log file beside the old one, with the rows of `keepFrom` (the old file) in
// the fields both have, and puts it in place of the old one.
bool buildLog(const QString& keepFrom)
{
    // The caller must hold the exclusive lock, as Crtkvlog() and prepareAuditLog() do, because the
    // file is swapped under its name. An empty `keepFrom` makes an empty log.
    const QString path = auditLogPath();
    const QString fresh = path + QStringLiteral(".new");
    // Leftovers of an interrupted run must go first: an existing table would make CREATE TABLE
    // fail, and SQLite could apply a stale journal to the new file.
    QFile::remove(fresh);
    QFile::remove(fresh + QStringLiteral("-journal"));
    {
        // This block closes the connection before the rename below, so the new file is complete
        // and no longer in use when it takes its final name.
        LogConnection c(fresh);
        if (!c.ok() || !c.run(tableSql()))
            return false;
        if (!keepFrom.isEmpty()) {
            // Opening the old file rolls back a journal that a crash left beside it.
            if (!c.run(QStringLiteral("ATTACH DATABASE ? AS old"), {keepFrom}))
                return false;
            QStringList common;
            QSqlQuery q(c.db());
            if (q.exec(QStringLiteral("PRAGMA old.table_info(syskvlog)")))
                while (q.next())
                    common << q.value(1).toString().toLower();
            QStringList fields;
            for (const LogField& f : kFields)
                if (common.contains(QLatin1String(f.name)))
                    fields << QLatin1String(f.name);
            // The finished query releases its hold on the attached file; DETACH fails while a
            // statement on it is still active.
            q.finish();
            if (!fields.isEmpty()) {
                const QString list = fields.join(QChar(','));
                // arg() fills both %1 with the same list, so source and target fields line up.
                // `_rid` is not in the list, so the rows are numbered anew in their old order.
                if (!c.run(QStringLiteral("INSERT INTO syskvlog (%1) SELECT %1 FROM old.syskvlog ORDER BY rowid").arg(list)))
                    return false;
            }
            if (!c.run(QStringLiteral("DETACH DATABASE old")))
                return false;
        }
    }
    if (QFileInfo::exists(path)) {
        LogConnection old(path);   // rolls back a leftover journal before the file is replaced
        // SQLite deals with a leftover journal at the first read, not on opening, so some query
        // has to run. A journal left under this name would later be taken for the new file's.
        QSqlQuery(old.db()).exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    }
    if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) != 0) {
        g_error = QStringLiteral("無法以新的異動記錄檔取代 %1").arg(path);
        QFile::remove(fresh);
        return false;
    }
    // The new log is already in place, so a failed flush of the folder does not turn the result
    // into a failure.
    syncFolder(siteFolder());
    return true;
}

QString translatedButton(const QString& button)
{
    static const QList<std::pair<QString, QString>> names = {
        {QStringLiteral("NEWBTN"), QStringLiteral("新增")},  {QStringLiteral("SEABTN"), QStringLiteral("查詢")},
        {QStringLiteral("EDITBTN"), QStringLiteral("修改")}, {QStringLiteral("DELBTN"), QStringLiteral("刪除")},
        {QStringLiteral("SAVEBTN"), QStringLiteral("存檔")}, {QStringLiteral("ABORTBTN"), QStringLiteral("放棄")},
        {QStringLiteral("PRNBTN"), QStringLiteral("列印")},  {QStringLiteral("SHOWBTN"), QStringLiteral("調整")},
    };
    // Blanks and case do not count in the comparison: "Edit Btn" gives 修改. An unknown name comes
    // back unchanged, with its blanks.
    QString key = button;
    key.remove(QChar(' '));
    for (const auto& [name, written] : names)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return written;
    return button;
}

QString osUser()
{
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

// A text field as stored: cut to its width in Big5 positions, without trailing blanks.
QString fieldText(const QString& value, int width)
{
    // Trimming comes after the cut, since the cut itself can expose a blank: "ABC DEF" at width 4
    // becomes "ABC " and then "ABC".
    const QString s = text::rightTrimmed(text::big5Left(value, width));
    return s.isNull() ? QStringLiteral("") : s;   // a null text would be bound as NULL
}

// A CSV value: quoted, quotes doubled; a text a spreadsheet would take for a formula gets
// a leading apostrophe.
QString csvValue(const QString& v)
{
    QString s = v;
    // The apostrophe is added before the quoting so that it ends up inside the quotes: =1" becomes
    // "'=1""".
    if (!s.isEmpty() && QStringLiteral("=+-@").contains(s.at(0)))
        s.prepend(QChar('\''));
    s.replace(QChar('"'), QStringLiteral("\"\""));
    return QChar('"') + s + QChar('"');
}

// The server's log table: "syskvlog", or "syskvlog_" and the suffix (else `_xlog_head`)
// without its blanks; empty when the suffix is no part of a name.
QString serverLogTable(const QString& suffix)
{
    // A table name cannot be bound as a parameter, so it is checked against a fixed set of
    // characters instead. "A 1" gives syskvlog_A1, and "a-b" gives an empty name, which
    // writeServerRow() reports without running a statement.
    QString s = suffix.trimmed().isEmpty() ? globals().text(QStringLiteral("_xlog_head")) : suffix;
    s.remove(QChar(' '));
    if (s.isEmpty())
        return QStringLiteral("syskvlog");
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_]+$"));
    return name.match(s).hasMatch() ? QStringLiteral("syskvlog_") + s : QString();
}

// One row on the server (fields 1 to 9 and 11, the date as yyyymmdd), every value bound.
void writeServerRow(const QString& suffix, const QVariantList& values)
{
    // `values` must hold ten entries in kFields order without the memo, one for each question mark
    // built below.
    const QString table = serverLogTable(suffix);
    QStringList names, marks;
    for (const LogField& f : kFields)
        if (f.type != 'M') {
            names << QLatin1String(f.name);
            marks << QStringLiteral("?");
        }
    if (table.isEmpty()
        || !sqlrun(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QChar(',')), marks.join(QChar(','))),
                   values, nullptr, SqlFailure::Quiet))
        ui::msgbox(QStringLiteral("WLOG通道無法建立!"));
}

QByteArray readFile(const QString& path)
{
    // A file that cannot be opened and an empty file give the same empty result.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

QString auditLogPath() { return site().path(QStringLiteral("syskvlog.db")); }

bool auditLogExists() { return QFileInfo::exists(auditLogPath()); }

QString lastAuditError() { return g_error; }

bool Crtkvlog()
{
    g_error.clear();
    // The lock is held until the return, so it covers the whole of buildLog().
    store::LockHandle lock = openLog(store::LockUse::Exclusive);
    if (!lock.isOpen()) {
        g_error = QStringLiteral("異動記錄檔使用中,無法重建");
        return false;
    }
    return buildLog(QString());
}

void prepareAuditLog()
{
    if (!markIs(param::mark104_auditlog, "1"))
        return;
    if (!auditLogExists()) {
        if (!Crtkvlog())
            ui::msgbox(store::withCause(QStringLiteral("W異動記錄檔無法建立"), g_error));
        return;
    }
    // The shared lock and the connection end with the block below, before the exclusive lock is
    // requested.
    QStringList columns;
    {
        store::LockHandle lock = openLog(store::LockUse::Shared);
        LogConnection c(auditLogPath());
        columns = c.columns();
    }
    if (columns.contains(QLatin1String("rem")))
        return;
    // A log of another structure is renewed with its rows kept; while another workstation
    // holds it, the renewal waits for a later start.
    store::LockHandle lock = openLog(store::LockUse::Exclusive);
    if (!lock.isOpen())
        return;
    if (!buildLog(auditLogPath()))
        ui::msgbox(store::withCause(QStringLiteral("W異動記錄檔無法更新結構"), g_error));
}

QString programEdition()
{
    const QString edition = globals().text(QStringLiteral("_xprgver")).trimmed();
    return edition.isEmpty() ? QStringLiteral("DBF") : edition;
}

bool isSqlEdition(const QString& edition) { return edition.trimmed().compare(QLatin1String("SQL"), Qt::CaseInsensitive) == 0; }

void insertlog(const QString& sysname, const QString& tradeno, const QString& cmdname, const QString& okmark,
               const QString& note, const QString& suffix, const QString& edition, const QString& rem)
{
    // Here the value "0" turns logging off, whereas creating and archiving the log require "1".
    if (markIs(param::mark104_auditlog, "0"))
        return;
    // The server route needs no local file, so a missing one stops just the local route.
    const bool server = isSqlEdition(edition);
    if (!server && !auditLogExists())
        return;
    Globals& g = globals();
    const QDateTime now = QDateTime::currentDateTime();
    // The date and the slash take 9 of the 20 positions stored, which leaves 11 for the note and
    // the run id together; what goes beyond is cut from the end.
    const QString transnote = g.get(QStringLiteral("_xtoday")).toDate().toString(QStringLiteral("yyyyMMdd")) +
                              QChar('/') + note + g.text(QStringLiteral("_xsysrunid"));
    // The row in the table's field order. On the server the date is yyyymmdd text and the
    // memo is left out.
    QVariantList values = {
        server ? now.date().toString(QStringLiteral("yyyyMMdd")) : now.date().toString(Qt::ISODate),
        fieldText(sysname, 20),
        fieldText(tradeno, 20),
        now.time().toString(QStringLiteral("HH:mm:ss")),
        fieldText(translatedButton(cmdname), 15),
        fieldText(QSysInfo::machineHostName(), 20),
        fieldText(osUser(), 20),
        fieldText(g.text(QStringLiteral("_xnowuser")), 20),
        fieldText(okmark, 15),
        rem.isNull() ? QStringLiteral("") : rem,
        fieldText(transnote, 20),
    };
    if (server) {
        // Without the memo the remaining ten values match the fields writeServerRow() names.
        values.removeAt(kRemField);
        writeServerRow(suffix, values);
        return;
    }
    // The archive holds the log only for a moment: wait for it a while.
    store::LockHandle lock;
    // Up to 200 tries with 50 ms between them wait about ten seconds. A status other than Busy
    // ends the loop at once, since waiting would not help.
    for (int attempt = 0; attempt < 200 && !lock.isOpen(); ++attempt) {
        lock = openLog(store::LockUse::Shared);
        if (!lock.isOpen() && store::locks().lastStatus() != store::LockStatus::Busy)
            break;
        if (!lock.isOpen())
            QThread::msleep(50);
    }
    if (!lock.isOpen()) {
        ui::msgbox(QStringLiteral("W異動記錄檔使用中,本次異動未能記錄"));
        return;
    }
    QStringList names, marks;
    for (const LogField& f : kFields) {
        names << QLatin1String(f.name);
        marks << QStringLiteral("?");
    }
    // Declared after the lock, the connection closes before the lock is released.
    LogConnection c(auditLogPath());
    if (!c.ok() || !c.run(QStringLiteral("INSERT INTO syskvlog (%1) VALUES (%2)").arg(names.join(QChar(',')), marks.join(QChar(','))), values))
        ui::msgbox(store::withCause(QStringLiteral("W異動記錄無法寫入"), g_error));
}

qint64 auditLogRows()
{
    store::LockHandle lock = openLog(store::LockUse::Shared);
    LogConnection c(auditLogPath());
    QSqlQuery q(c.db());
    if (!c.ok() || !q.exec(QStringLiteral("SELECT count(*) FROM syskvlog")) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

QString auditArchivePath(const QDateTime& now)
{
    // The day comes from `_xtoday` but the hour from `now`, so two archives within one hour share
    // a file. The clock's day stands in when `_xtoday` holds no valid date.
    QDate day = globals().get(QStringLiteral("_xtoday")).toDate();
    if (!day.isValid())
        day = now.date();
    return site().path(QStringLiteral("upd")) + QStringLiteral("/kvlog") + day.toString(QStringLiteral("yyyyMMdd")) +
           QChar('_') + now.time().toString(QStringLiteral("HH")) + QStringLiteral(".csv");
}

ArchiveResult archiveAuditLog(const QDateTime& now)
{
    g_error.clear();
    if (!markIs(param::mark104_auditlog, "1"))
        return ArchiveResult::NotNeeded;
    if (!auditLogExists() && !Crtkvlog()) {
        ui::msgbox(store::withCause(QStringLiteral("W異動記錄檔無法建立"), g_error));
        return ArchiveResult::Failed;
    }
    const QString archive = auditArchivePath(now);
    const qint64 rows = auditLogRows();
    if (rows < 0) {
        ui::msgbox(store::withCause(QStringLiteral("W異動記錄檔無法讀取"), g_error));
        return ArchiveResult::Failed;
    }
    // Exactly 10000 rows stay where they are; 10001 are archived. The count's lock is already
    // released, but rows added since then are still included, because the rows are read again
    // under the exclusive lock.
    if (rows <= kArchiveThreshold)
        return ArchiveResult::NotNeeded;

    // Each return from here on clears the wait window first.
    ui::msgbox(QStringLiteral("C封存異動記錄檔中,請稍後........."));
    store::LockHandle lock;
    // Nineteen pauses of 50 ms pass, about one second, before the twentieth busy try asks the
    // user. Any answer but yes starts another round of twenty.
    for (int quiet = 0; !lock.isOpen();) {
        lock = openLog(store::LockUse::Exclusive);
        if (lock.isOpen())
            break;
        if (store::locks().lastStatus() != store::LockStatus::Busy) {
            ui::clearWaitWindow();
            ui::msgbox(store::withCause(QStringLiteral("W異動記錄檔無法開啟"), store::locks().lastError()));
            return ArchiveResult::Failed;
        }
        // Another workstation appending holds it only for a moment.
        if (++quiet < 20) {
            QThread::msleep(50);
            continue;
        }
        quiet = 0;
        if (ui::msgbox(QStringLiteral("Y異動記錄檔使用中無法封存,下次封存(是)或要等待(否)")) == ui::IDYES) {
            ui::clearWaitWindow();
            return ArchiveResult::PutOff;
        }
    }

    LogConnection c(auditLogPath());
    // g_error must hold the reason before this is called, and an open transaction must be rolled
    // back first.
    auto fail = [&] {
        ui::clearWaitWindow();
        ui::msgbox(store::withCause(QStringLiteral("W異動記錄檔封存失敗,記錄仍保留在異動記錄檔中"), g_error));
        return ArchiveResult::Failed;
    };
    if (!c.ok() || !c.run(QStringLiteral("BEGIN EXCLUSIVE")))
        return fail();
    QStringList names;
    for (const LogField& f : kFields)
        if (f.type != 'M')
            names << QLatin1String(f.name);
    QByteArray lines;
    // Rows are read in `_rid` order, so this ends as the highest number copied and sets the limit
    // for the DELETE.
    qint64 lastRid = 0;
    {
        QSqlQuery q(c.db());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT _rid, %1 FROM syskvlog ORDER BY _rid").arg(names.join(QChar(','))))) {
            g_error = q.lastError().text();
            c.run(QStringLiteral("ROLLBACK"));
            return fail();
        }
        while (q.next()) {
            lastRid = q.value(0).toLongLong();
            QStringList values;
            // Result column 0 is `_rid`, so field i sits in column i + 1. The date, field 0, is
            // written without quotes.
            for (int i = 0; i < names.size(); ++i)
                values << (i == 0 ? q.value(1).toString() : csvValue(q.value(i + 1).toString()));
            lines += values.join(QChar(',')).toUtf8() + "\r\n";
        }
    }
    // A file of the same hour keeps its rows; the new rows follow them.
    QByteArray bytes = readFile(archive);
    // A new file starts with the UTF-8 byte order mark, by which spreadsheets recognise the
    // encoding, and a header line. An existing file without a final line break gets one, so that
    // the first new row does not join its last line.
    if (bytes.isEmpty())
        bytes = QByteArray("\xEF\xBB\xBF") + names.join(QChar(',')).toUtf8() + "\r\n";
    else if (!bytes.endsWith('\n'))
        bytes += "\r\n";
    bytes += lines;
    QString error;
    // Rows are deleted only after the file has been read back and equals `bytes` in full. An empty
    // `error` at this point means that the write succeeded but the comparison did not.
    if (!writeFileAtomically(archive, bytes, false, &error) || readFile(archive) != bytes) {
        g_error = error.isEmpty() ? QStringLiteral("封存檔 %1 寫入後讀回不符").arg(archive) : error;
        c.run(QStringLiteral("ROLLBACK"));
        return fail();
    }
    // The deletion takes effect with COMMIT; if either statement fails, the rollback keeps the
    // rows in the log.
    if (!c.run(QStringLiteral("DELETE FROM syskvlog WHERE _rid <= ?"), {lastRid}) || !c.run(QStringLiteral("COMMIT"))) {
        c.run(QStringLiteral("ROLLBACK"));
        return fail();
    }
    ui::clearWaitWindow();
    return ArchiveResult::Archived;
}

}  // namespace tav::core
