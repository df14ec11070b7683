#pragma once
// The audit log `syskvlog`: one row per logged event (a window opened or closed, a toolbar
// button, a refused save, a number taken), in a free table of the site folder, an SQLite
// file of its own (`syskvlog.db`), opened for each row and closed again.

#include <QDateTime>
#include <QString>

namespace tav::core {

// The log's file and its lock's folder (the site folder).
QString auditLogPath();
bool auditLogExists();

// Creates the empty log, replacing any log of that name. The new file is made complete
// beside the old one and then put in its place. False, with lastAuditError(), on failure.
bool Crtkvlog();

// The edition of this installation (`_xprgver`): "SQL" writes the log on the SQL server.
QString programEdition();
bool isSqlEdition(const QString& edition);

// Writes one row when parameter 104 is not "0". With the edition "SQL" the row goes to the
// SQL server's log table `syskvlog`, or `syskvlog_<suffix>` with the suffix (else
// `_xlog_head`), through sqlrun on `_xconnectionid`, every value bound; a failed insert
// says "WLOG通道無法建立!". The server's table is the server's own: it is never created here.
void insertlog(const QString& sysname, const QString& tradeno, const QString& cmdname, const QString& okmark,
               const QString& note, const QString& suffix = QString(), const QString& edition = QStringLiteral("DBF"),
               const QString& rem = QString());

// The start's step: when parameter 104 is "1", makes the log when it is missing and renews
// one without the field `rem`, keeping its rows.
void prepareAuditLog();

// Rows in the log; -1 when it cannot be read.
qint64 auditLogRows();

enum class ArchiveResult {
    NotNeeded,   // 10000 rows or fewer (or the log is off)
    Archived,    // copied to the archive file and emptied
    PutOff,      // in use elsewhere; the user chose to archive at a later start
    Failed,      // the user was told why; the log is untouched
};

// The archive file of a start at `now`: upd/kvlog<yyyyMMdd of _xtoday>_<HH>.csv.
QString auditArchivePath(const QDateTime& now);

// The start's archive: a log of more than 10000 rows is copied to the archive file (rows
// added to a file of the same hour, which keeps its own) and emptied, only after the file
// is written, flushed and read back whole.
ArchiveResult archiveAuditLog(const QDateTime& now = QDateTime::currentDateTime());

QString lastAuditError();

}  // namespace tav::core
