/*
 * Damages SQLite files by writing raw bytes underneath the library. pageOf() asks SQLite, over a
 * short read-only connection, where a page lies, and closes that connection before QFile touches
 * the file. zeroRootPage() returns what restorePage() needs, while zeroLastLeafPage() keeps no
 * copy and so cannot be undone here.
 */
#include "support/damaged_page.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace tav::test {

namespace {

// Where the page that `sql` finds for `name` lies in the file: its offset and size; size 0
// when unknown.
std::pair<qint64, int> pageOf(const QString& file, const char* sql, const QString& name)
{
    sqlite3* db = nullptr;
    qint64 page = 0;
    int size = 0;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        const QByteArray utf8 = name.toUtf8();
        if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK
            && sqlite3_bind_text(q, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) == SQLITE_OK
            && sqlite3_step(q) == SQLITE_ROW)
            page = sqlite3_column_int64(q, 0);
        // Finalizing a null statement does nothing, so a failed prepare needs no branch of its
        // own.
        sqlite3_finalize(q);
        if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
            size = sqlite3_column_int(q, 0);
        sqlite3_finalize(q);
    }
    // Needed after a failed open too, as SQLite usually hands out a handle even then.
    sqlite3_close(db);
    if (page <= 0 || size <= 0)
        return {0, 0};
    // Pages are numbered from 1: page 5 of 4096 bytes starts at offset 16384.
    return {(page - 1) * size, size};
}

std::pair<qint64, int> rootPage(const QString& file, const QString& name)
{
    return pageOf(file, "SELECT rootpage FROM sqlite_master WHERE name = ?", name);
}

void writeAt(const QString& file, qint64 offset, const QByteArray& bytes)
{
    QFile f(file);
    // ReadWrite keeps the existing content; WriteOnly alone would truncate the file.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << file.toStdString();
    ASSERT_TRUE(f.seek(offset));
    ASSERT_EQ(f.write(bytes), bytes.size());
    ASSERT_TRUE(f.flush());
}

}  // namespace

QByteArray zeroRootPage(const QString& file, const QString& name)
{
    const auto [offset, size] = rootPage(file, name);
    if (size == 0) {
        ADD_FAILURE() << "no table or index " << name.toStdString() << " in " << file.toStdString();
        return {};
    }
    QFile f(file);
    QByteArray page;
    if (f.open(QIODevice::ReadOnly) && f.seek(offset))
        page = f.read(size);
    f.close();
    EXPECT_EQ(page.size(), size);
    writeAt(file, offset, QByteArray(size, '\0'));
    return page;
}

void zeroLastLeafPage(const QString& file, const QString& name)
{
    const auto [offset, size] =
        pageOf(file, "SELECT max(pageno) FROM dbstat WHERE name = ? AND pagetype = 'leaf'", name);
    // Also reached when SQLite was built without the dbstat table: the statement then fails to
    // prepare and pageOf() returns zeros.
    ASSERT_GT(offset, 0) << "no leaf page of " << name.toStdString() << " apart from its root in " << file.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray header = f.read(28);
    f.close();
    ASSERT_EQ(header.size(), 28);
    quint32 counter = 0;
    // The counter is big-endian: bytes 00 00 01 FF read as 511, and 512 goes back as 00 00 02 00.
    for (int i = 24; i < 28; ++i)
        counter = (counter << 8) | quint8(header[i]);
    ++counter;
    const char bumped[4] = {char(counter >> 24), char(counter >> 16), char(counter >> 8), char(counter)};
    writeAt(file, offset, QByteArray(size, '\0'));
    writeAt(file, 24, QByteArray(bumped, 4));
}

void restorePage(const QString& file, const QString& name, const QByteArray& page)
{
    // The lookup still works while the page is zeroed, because the root page number is stored in
    // sqlite_master, not in the damaged page.
    const auto [offset, size] = rootPage(file, name);
    ASSERT_EQ(size, page.size());
    writeAt(file, offset, page);
}

}  // namespace tav::test
