/*
 * Sorts SQLite codes, errno values and error texts into a few kinds of failure and words them for
 * the user. failureKindOfCode() works on numbers and failureKindOf() on phrases found in a text.
 * withSystemCause() joins the two routes: it adds to SQLite's message a cause found from errno, in
 * words that failureKindOf() recognises later. failureCause() and withCause() build the final
 * wording from the text alone, so the fixed phrases here must stay in step with each other.
 */
#include "platform/store/failure_cause.h"

#include <QRegularExpression>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <utility>
#include <sqlite3.h>

namespace tav::store {

namespace {

bool containsAny(const QString& text, std::initializer_list<const char*> needles)
{
    for (const char* n : needles)
        if (text.contains(QString::fromUtf8(n), Qt::CaseInsensitive))
            return true;
    return false;
}

// Qt's and our statement cache's phrases appended to the driver's text; they say nothing of
// the cause.
QString withoutDriverPhrases(QString text)
{
    static const char* const phrases[] = {"Unable to fetch row", "Unable to execute statement",
                                          "Unable to execute multiple statements at a time", "Unable to begin transaction",
                                          "Unable to commit transaction", "Unable to rollback transaction",
                                          "Unable to open database", "Unable to bind parameters", "No query"};
    for (const char* p : phrases)
        text.remove(QLatin1String(p), Qt::CaseInsensitive);
    return text.simplified();
}

// SQLite's messages of the failures a save meets besides the kinds above, in our words,
// wherever they stand in the text; the names they carry are kept.
QString inOurWords(QString text)
{
    // Built once, at the first call. The UNIQUE pattern accepts commas and spaces in order to take
    // a list of columns: "UNIQUE constraint failed: t.a, t.b" becomes "資料重複(t.a, t.b)". It would
    // also swallow English words that follow, so the driver's phrases have to be gone before.
    static const std::pair<QRegularExpression, QString> said[] = {
        {QRegularExpression(QStringLiteral("no such table: ([\\w.]+)")), QStringLiteral("資料表 \\1 不存在")},
        {QRegularExpression(QStringLiteral("no such column: ([\\w.]+)")), QStringLiteral("欄位 \\1 不存在")},
        {QRegularExpression(QStringLiteral("table ([\\w.]+) has no column named (\\w+)")), QStringLiteral("資料表 \\1 沒有欄位 \\2")},
        {QRegularExpression(QStringLiteral("UNIQUE constraint failed: ([\\w., ]+)")), QStringLiteral("資料重複(\\1)")},
        {QRegularExpression(QStringLiteral("NOT NULL constraint failed: ([\\w.]+)")), QStringLiteral("欄位 \\1 不可空白")},
        {QRegularExpression(QStringLiteral("unable to open database file")), QStringLiteral("無法開啟資料庫檔案")},
        {QRegularExpression(QStringLiteral("out of memory")), QStringLiteral("記憶體不足")},
        {QRegularExpression(QStringLiteral("interrupted")), QStringLiteral("作業被中斷")},
    };
    for (const auto& [pattern, words] : said)
        text.replace(pattern, words);
    return text;
}

}  // namespace

// Works on the primary code in the low byte: SQLITE_IOERR_WRITE, 778, gives 10, which is
// SQLITE_IOERR. Without an errno an I/O error counts as damage.
FailureKind failureKindOfCode(int sqliteCode)
{
    switch (sqliteCode & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return FailureKind::None;
    case SQLITE_FULL:
        return FailureKind::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return FailureKind::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return FailureKind::Locked;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_IOERR:
        return FailureKind::Damaged;
    default:
        return FailureKind::Other;
    }
}

// The errno matters only for I/O errors, where it separates a full disk or a denied write from
// damage. Code 778 with ENOSPC is DiskFull; with errno 0 it falls through to Damaged.
FailureKind failureKindOfCode(int sqliteCode, int systemErrno)
{
    if ((sqliteCode & 0xff) == SQLITE_IOERR) {
        switch (systemErrno) {
        case ENOSPC:
        case EFBIG:
        case EDQUOT: return FailureKind::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS: return FailureKind::ReadOnly;
        default: break;
        }
    }
    return failureKindOfCode(sqliteCode);
}

// The order of the tests matters, because one text can hold phrases of two kinds. "disk I/O
// error(磁碟或資料夾已滿)", as withSystemCause() writes it, must be found as DiskFull before "disk I/O
// error" makes it Damaged. The Chinese phrases let texts already worded by the store keep their
// kind.
FailureKind failureKindOf(const QString& errorText)
{
    if (errorText.trimmed().isEmpty())
        return FailureKind::None;
    // The texts of SQLite's result codes and of the errno values that a file copy meets.
    if (containsAny(errorText, {"database or disk is full", "No space left on device", "Disk quota exceeded", "File too large",
                                "磁碟或資料夾已滿"}))
        return FailureKind::DiskFull;
    if (containsAny(errorText, {"readonly database", "read-only database", "Read-only file system", "Permission denied",
                                "access permission denied", "Operation not permitted", "唯讀"}))
        return FailureKind::ReadOnly;
    if (containsAny(errorText, {"database is locked", "database table is locked", "database schema is locked",
                                "鎖定中"}))
        return FailureKind::Locked;
    if (containsAny(errorText, {"database disk image is malformed", "file is not a database", "file is encrypted or is not a database",
                                "disk I/O error", "Input/output error", "malformed database schema", "已損壞"}))
        return FailureKind::Damaged;
    return FailureKind::Other;
}

QString failureCause(const QString& errorText)
{
    switch (failureKindOf(errorText)) {
    case FailureKind::None:
        return {};
    case FailureKind::DiskFull:
        return QStringLiteral("磁碟或資料夾已滿");
    case FailureKind::ReadOnly:
        return QStringLiteral("資料夾或檔案唯讀,無法寫入");
    case FailureKind::Locked:
        return QStringLiteral("資料庫被其他工作站鎖定中");
    case FailureKind::Damaged:
        return QStringLiteral("資料庫已損壞");
    case FailureKind::Other:
        break;
    }
    // Only texts of no known kind arrive here. "no such table: abc" comes back as "資料表 abc 不存在",
    // and since it now holds Chinese it gets no prefix; an untranslated "syntax error" becomes
    // "系統錯誤:syntax error".
    const QString rest = inOurWords(withoutDriverPhrases(errorText));
    if (rest.isEmpty())
        return QStringLiteral("資料庫作業失敗");
    // A text in the system's words (it holds Chinese) is kept as it is.
    for (const QChar c : rest)
        if (c.unicode() >= 0x2e80)
            return rest;
    return QStringLiteral("系統錯誤:") + rest;
}

// A blank error text has no cause, so the message is returned without empty brackets.
QString withCause(const QString& message, const QString& errorText)
{
    const QString cause = failureCause(errorText);
    return cause.isEmpty() ? message : message + QLatin1Char('(') + cause + QLatin1Char(')');
}

QString systemCause(int systemErrno)
{
    // SQLITE_IOERR is passed only because it is the code for which the errno is looked at. The two
    // fixed texts equal those of failureCause(), so both routes tell the user the same.
    switch (failureKindOfCode(SQLITE_IOERR, systemErrno)) {
    case FailureKind::DiskFull: return QStringLiteral("磁碟或資料夾已滿");
    case FailureKind::ReadOnly: return QStringLiteral("資料夾或檔案唯讀,無法寫入");
    default: return QStringLiteral("系統錯誤:") + QString::fromLocal8Bit(std::strerror(systemErrno));
    }
}

// Adds a cause only when the errno changes the verdict on an I/O error. For other errno values, 0
// included, and for other codes the message stays as it came.
QString withSystemCause(const QString& sqliteMessage, int sqliteCode, int systemErrno)
{
    if ((sqliteCode & 0xff) != SQLITE_IOERR)
        return sqliteMessage;
    switch (failureKindOfCode(sqliteCode, systemErrno)) {
    case FailureKind::DiskFull:
    case FailureKind::ReadOnly: return sqliteMessage + QLatin1Char('(') + systemCause(systemErrno) + QLatin1Char(')');
    default: return sqliteMessage;
    }
}

int lastSystemErrno(sqlite3* db)
{
    if (!db)
        return 0;
    // sqlite3_db_name() returns null past the last database, which ends the loop. The first
    // nonzero errno is returned, with main asked before the attached databases; a database that
    // does not answer the call is passed over.
    for (int i = 0; const char* name = sqlite3_db_name(db, i); ++i) {
        int found = 0;
        if (sqlite3_file_control(db, name, SQLITE_FCNTL_LAST_ERRNO, &found) == SQLITE_OK && found != 0)
            return found;
    }
    return 0;
}

// Covers the three codes that failureKindOfCode() calls Damaged when it has no errno. Other codes,
// including the 0 of an unmarked database, give an empty text.
QString damageCause(int sqliteCode)
{
    switch (sqliteCode & 0xff) {
    case SQLITE_CORRUPT: return QStringLiteral("資料內容損毀");
    case SQLITE_NOTADB: return QStringLiteral("不是資料庫檔案");
    case SQLITE_IOERR: return QStringLiteral("磁碟讀寫錯誤");
    default: return {};
    }
}

}  // namespace tav::store
