/*
 * Puts a known value into one table of each of three databases, reads it back as one line of text,
 * and hashes the files of a folder, so that a test can compare folders before and after an
 * operation. writeMarks and marks walk the same table of names, which keeps their tables and
 * fields in step.
 */
#include "support/site_files.h"

#include "schema/builders.h"
#include "schema/sqlite_file.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace tav::test {

namespace {

struct Marked {
    const char* database;
    const char* table;
    const char* field;
};
// The order here is the order of the parts in marks: after writing "A" to all three it gives
// "tax=A,st=A,ga=A".
constexpr Marked kMarked[] = {{"tax", "phrase", "phraseno"}, {"st", "ctm", "ctmno"}, {"ga", "dept", "deptno"}};

}  // namespace

void writeMarks(const QString& dir, const QString& mark)
{
    for (const Marked& m : kMarked) {
        const QString file = schema::databaseFile(dir, QLatin1String(m.database));
        if (!QFileInfo::exists(file))
            continue;
        schema::SqliteFile db;
        // A failed assertion returns from this function alone: the databases after it stay
        // unwritten and the caller goes on.
        ASSERT_TRUE(db.open(file)) << db.lastError().toStdString();
        ASSERT_TRUE(db.execScript(QStringLiteral("DELETE FROM %1; INSERT INTO %1 (%2) VALUES ('%3')")
                                      .arg(QLatin1String(m.table), QLatin1String(m.field), mark)))
            << db.lastError().toStdString();
    }
}

QString marks(const QString& dir)
{
    QStringList parts;
    for (const Marked& m : kMarked) {
        const QString file = schema::databaseFile(dir, QLatin1String(m.database));
        QString v = QStringLiteral("-");
        schema::SqliteFile db;
        // group_concat shows every row, so a second one left in tax would read "tax=A,B".
        if (QFileInfo::exists(file) && db.open(file))
            v = db.scalar(QStringLiteral("SELECT group_concat(%1) FROM %2").arg(QLatin1String(m.field), QLatin1String(m.table)))
                    .toString();
        parts << QStringLiteral("%1=%2").arg(QLatin1String(m.database), v);
    }
    return parts.join(QLatin1Char(','));
}

QMap<QString, QByteArray> fingerprint(const QString& dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QStringLiteral(".lck")))
            continue;
        // The key is the path with `dir` in front; a file that cannot be opened gets no entry.
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files[path] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
    }
    return files;
}

}  // namespace tav::test
