/*
 * Turns error texts and SQLite result codes into a failure kind and a cause worded for the user,
 * and checks both answers. Two tests feed tables of texts and codes straight to the classifying
 * functions. Another drives a real connection into a page limit and classifies the text that the
 * failed write leaves behind. Texts extended by withSystemCause are classified a second time,
 * because the kind has to survive when only the text is passed on.
 */
#include "platform/store/database.h"
#include "platform/store/failure_cause.h"

#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tav::store;

// Each text that a read, a write or a file copy hands back reads as its cause in our words;
// the driver's English never stands alone.
TEST(FailureCause, TextsReadAsTheirCause)
{
    // The kind and the cause are checked apart because FailureKind::Other covers many different
    // causes, such as a duplicate key and a missing table.
    struct Case {
        const char* error;
        FailureKind kind;
        const char* cause;
    };
    // The driver's "Unable to fetch row" is dropped when a cause stands before it, and becomes a
    // general text when it stands alone. A prefix in our words is kept while the English after it
    // is translated. English that matches no rule is kept behind 系統錯誤, so its detail is not lost.
    const Case cases[] = {
        {"database or disk is full Unable to fetch row", FailureKind::DiskFull, "磁碟或資料夾已滿"},
        {"No space left on device", FailureKind::DiskFull, "磁碟或資料夾已滿"},
        {"attempt to write a readonly database Unable to fetch row", FailureKind::ReadOnly, "資料夾或檔案唯讀,無法寫入"},
        {"Read-only file system", FailureKind::ReadOnly, "資料夾或檔案唯讀,無法寫入"},
        {"database is locked Unable to fetch row", FailureKind::Locked, "資料庫被其他工作站鎖定中"},
        {"database disk image is malformed", FailureKind::Damaged, "資料庫已損壞"},
        {"file is not a database Unable to execute statement", FailureKind::Damaged, "資料庫已損壞"},
        {"disk I/O error", FailureKind::Damaged, "資料庫已損壞"},
        {"UNIQUE constraint failed: outrecp.recpno Unable to fetch row", FailureKind::Other, "資料重複(outrecp.recpno)"},
        {"資料寫入失敗: UNIQUE constraint failed: outrecp.recpno", FailureKind::Other, "資料寫入失敗: 資料重複(outrecp.recpno)"},
        {"no such table: main.seqno Unable to execute statement", FailureKind::Other, "資料表 main.seqno 不存在"},
        {"table temp.lines0 has no column named supno", FailureKind::Other, "資料表 temp.lines0 沒有欄位 supno"},
        {"NOT NULL constraint failed: trecp.billno", FailureKind::Other, "欄位 trecp.billno 不可空白"},
        {"near \"SELEC\": syntax error", FailureKind::Other, "系統錯誤:near \"SELEC\": syntax error"},
        {"Unable to fetch row", FailureKind::Other, "資料庫作業失敗"},
        {"第 2 筆資料未能存檔", FailureKind::Other, "第 2 筆資料未能存檔"},
        {"", FailureKind::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(failureKindOf(QString::fromUtf8(c.error)), c.kind);
        EXPECT_EQ(failureCause(QString::fromUtf8(c.error)), QString::fromUtf8(c.cause));
    }
    // The cause goes in brackets after the message. An empty error adds nothing, not even empty
    // brackets.
    EXPECT_EQ(withCause(QStringLiteral("S存檔不成功,請重存!"), QStringLiteral("database or disk is full")),
              QStringLiteral("S存檔不成功,請重存!(磁碟或資料夾已滿)"));
    EXPECT_EQ(withCause(QStringLiteral("S存檔不成功,請重存!"), QString()), QStringLiteral("S存檔不成功,請重存!"));
    // Extended codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, which
    // is 5 + 2 * 256, and so still counts as Locked. No errno is given here, so the failed write
    // counts as damage.
    EXPECT_EQ(failureKindOfCode(SQLITE_IOERR_WRITE), FailureKind::Damaged);
    EXPECT_EQ(failureKindOfCode(SQLITE_BUSY_SNAPSHOT), FailureKind::Locked);
    EXPECT_EQ(failureKindOfCode(SQLITE_FULL), FailureKind::DiskFull);
}

// A database that reaches its size limit fails its write with the text that reads as a full
// disk, through the connection as every save writes.
TEST(FailureCause, AFullDatabaseReadsAsAFullDisk)
{
    QTemporaryDir dir;
    ConnectOptions o;
    o.dataDir = dir.path();
    ASSERT_TRUE(connection().open(o)) << connection().lastError().toStdString();
    Connection& c = connection();
    ASSERT_TRUE(c.exec(QStringLiteral("CREATE TABLE filler (t TEXT)")));
    // Counted after the table is created, so that its page is included; the limit then leaves room
    // for exactly one page more.
    const int pages = c.scalar(QStringLiteral("PRAGMA page_count")).toInt();
    ASSERT_TRUE(c.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 1)));
    bool failed = false;
    // Stops at the first refused insert, so lastError() still holds the text of that failure.
    // Fifty is only an upper bound.
    for (int i = 0; i < 50 && !failed; ++i)
        failed = !c.exec(QStringLiteral("INSERT INTO filler VALUES (?)"), {QString(2000, QLatin1Char('x'))});
    ASSERT_TRUE(failed);
    EXPECT_EQ(failureKindOf(c.lastError()), FailureKind::DiskFull) << c.lastError().toStdString();
    EXPECT_EQ(withCause(QStringLiteral("S存檔不成功,請重存!"), c.lastError()), QStringLiteral("S存檔不成功,請重存!(磁碟或資料夾已滿)"));
    // The connection closes before the temporary folder is removed at the end of the scope.
    connection().close();
}

// Texts already in the system's words read as the cause they name; an I/O error reads as the
// operating system's refusal when that is a full disk or a read-only file, else as damage.
TEST(FailureCause, OurWordsAndTheSystemsRefusalsReadAsTheirCause)
{
    struct Case {
        const char* error;
        FailureKind kind;
    };
    // The damage text has the database's name in its middle, so it has to be recognised without
    // containing 資料庫已損壞 as one piece.
    const Case cases[] = {
        {"資料寫入失敗(磁碟或資料夾已滿)", FailureKind::DiskFull},
        {"資料寫入失敗(資料夾或檔案唯讀,無法寫入)", FailureKind::ReadOnly},
        {"資料庫被其他工作站鎖定中", FailureKind::Locked},
        {"資料庫TAX已損壞(資料內容損毀),請先執行資料庫維護", FailureKind::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(failureKindOf(QString::fromUtf8(c.error)), c.kind);
    }
    // The errno counts only for I/O codes: EFBIG makes SQLITE_IOERR_WRITE a full disk but leaves
    // SQLITE_CORRUPT as damage. EIO names neither a full disk nor a read-only file, so the text
    // gets no addition.
    const struct {
        int code, systemErrno;
        FailureKind kind;
        const char* text;
    } io[] = {
        {SQLITE_IOERR_WRITE, EFBIG, FailureKind::DiskFull, "disk I/O error(磁碟或資料夾已滿)"},
        {SQLITE_IOERR_WRITE, ENOSPC, FailureKind::DiskFull, "disk I/O error(磁碟或資料夾已滿)"},
        {SQLITE_IOERR_WRITE, EROFS, FailureKind::ReadOnly, "disk I/O error(資料夾或檔案唯讀,無法寫入)"},
        {SQLITE_IOERR_READ, EIO, FailureKind::Damaged, "disk I/O error"},
        {SQLITE_CORRUPT, EFBIG, FailureKind::Damaged, "disk I/O error"},
    };
    for (const auto& c : io) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(failureKindOfCode(c.code, c.systemErrno), c.kind);
        // The bracketed cause carries the errno's meaning onward: without it, "disk I/O error"
        // alone would classify as Damaged.
        const QString text = withSystemCause(QStringLiteral("disk I/O error"), c.code, c.systemErrno);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        EXPECT_EQ(failureKindOf(text), c.kind);
    }
    // Only codes that mean damage have a cause here; a busy database gives an empty text.
    EXPECT_EQ(damageCause(SQLITE_CORRUPT_INDEX), QStringLiteral("資料內容損毀"));
    EXPECT_EQ(damageCause(SQLITE_NOTADB), QStringLiteral("不是資料庫檔案"));
    EXPECT_EQ(damageCause(SQLITE_IOERR_READ), QStringLiteral("磁碟讀寫錯誤"));
    EXPECT_EQ(damageCause(SQLITE_BUSY), QString());
}
