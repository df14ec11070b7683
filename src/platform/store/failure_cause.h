#pragma once
// What a failed read or write met, told in the system's words. The driver's and the
// operating system's texts (SQLite's fixed English messages, Qt's "Unable to fetch row",
// errno texts of file copies) are read for their cause; the clerk never sees them alone.

#include <QString>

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

}  // namespace tav::store
