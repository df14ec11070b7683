#pragma once
// What a failed read or write met, told in the system's words. The driver's and the
// operating system's texts (SQLite's fixed English messages, Qt's "Unable to fetch row",
// errno texts of file copies) are read for their cause; the clerk never sees them alone.

#include <QString>

struct sqlite3;

namespace tav::store {

enum class FailureKind {
    None,       // no error text
    DiskFull,   // the disk or the folder is full (also SQLite's own size limit)
    ReadOnly,   // the folder or the file cannot be written
    Locked,     // another workstation holds the database
    Damaged,    // the file is damaged, not a database, or its disk gave an I/O error
    Other,      // any other failure
};

// The kind of a failure from its SQLite result code (primary or extended).
FailureKind failureKindOfCode(int sqliteCode);
// The same, with the operating system's error number that an I/O error of SQLite met
// (sqlite3_system_errno): a write refused for a full disk, a file size limit or a read-only
// file is no damage of the database.
FailureKind failureKindOfCode(int sqliteCode, int systemErrno);
// The kind of a failure from the error text that reached the caller.
FailureKind failureKindOf(const QString& errorText);

// The cause in the system's words: "磁碟或資料夾已滿", "資料夾或檔案唯讀,無法寫入",
// "資料庫被其他工作站鎖定中", "資料庫已損壞", or for any other failure "系統錯誤:" and the text
// without the driver's trailing phrases. Empty for an empty text.
QString failureCause(const QString& errorText);

// `message` followed by the cause in brackets, as the saves show a failure:
// withCause("S存檔不成功,請重存!", "database or disk is full") ->
// "S存檔不成功,請重存!(磁碟或資料夾已滿)". The message alone when the text is empty.
QString withCause(const QString& message, const QString& errorText);

// An error number of the operating system in the system's words: "磁碟或資料夾已滿" (no space,
// a file size limit, a quota), "資料夾或檔案唯讀,無法寫入" (no permission, a read-only file
// system), else "系統錯誤:" and the system's text.
QString systemCause(int systemErrno);

// SQLite's message of an I/O error followed by what the operating system's error number says
// when that is a full disk or a read-only file: "disk I/O error(磁碟或資料夾已滿)", a text that
// reads as that cause and not as damage. The message alone otherwise.
QString withSystemCause(const QString& sqliteMessage, int sqliteCode, int systemErrno);

// The operating system's error number that the last failing read or write of a file of `db`
// met (SQLite keeps it per file; its own sqlite3_system_errno() is not set for a statement's
// failure): the first one found among the handle's databases, 0 when none failed.
int lastSystemErrno(sqlite3* db);

// What damage of this SQLite result code is, in the system's words: "資料內容損毀" (damaged
// pages), "不是資料庫檔案", "磁碟讀寫錯誤" (an I/O error); empty for a code that is no damage.
QString damageCause(int sqliteCode);

}  // namespace tav::store
