/*
 * Writes the rows and files the media tests start from and reads back what they produce. The add
 * methods lay the given fields over a row of defaults and pass it to insert, so a test names only
 * what matters to it. SetUp has to run first, as the inserts need the opened data.
 */
#include "media_fixture.h"

#include "platform/store/database.h"

#include <QDir>
#include <QFile>

namespace tav::filing::test {

void MediaSite::SetUp()
{
    ASSERT_TRUE(site.openData());
}

// The map gives keys and values in the same key order, so columns and bound values match. A failed
// ASSERT leaves only this method; the caller runs on.
void MediaSite::insert(const QString& table, const QVariantMap& fields)
{
    QStringList marks;
    for (qsizetype i = 0; i < fields.size(); ++i)
        marks << QStringLiteral("?");
    ASSERT_TRUE(store::connection().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(table, fields.keys().join(QLatin1String(", ")),
                                                  marks.join(QLatin1String(", "))),
                                         fields.values()))
        << store::connection().lastError().toStdString();
}

void MediaSite::addCompany(const QVariantMap& fields)
{
    QVariantMap row{{"titleno", "A01"},  {"titlename", "甲公司"}, {"idno", "12345675"}, {"taxno", "351234567"},
                    {"areano", "A1"},    {"busitypeno", "1"},    {"tpayno", "0"},      {"ap401no", "98765432"}};
    row.insert(fields);
    insert(QStringLiteral("ga.company"), row);
}

void MediaSite::addLine(bool output, const QString& billno, const QString& monthno, const QVariantMap& fields)
{
    const QString head = output ? QStringLiteral("trecp") : QStringLiteral("elsrecp");
    // Looks for the number alone, so an existing entry keeps its first monthno even if a later
    // call gives another.
    if (store::connection().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE billno = ?").arg(head), {billno}).toInt()
        == 0)
        insert(head, {{"billno", billno}, {"monthno", monthno}, {"titleno", "A01"}});
    QVariantMap row{{"billno", billno}, {"recpdate", "2026-02-10"}};
    row.insert(fields);
    insert(output ? QStringLiteral("trecitem") : QStringLiteral("elsritem"), row);
}

void MediaSite::addReturn(const QString& table, const QVariantMap& fields)
{
    QVariantMap row{{"titleno", "A01"}, {"recpdatey", "115"}, {"recpdatem", "02"}};
    row.insert(fields);
    insert(table, row);
}

// A file that cannot be opened reads as empty, so a missing one and an empty one look alike.
QByteArray MediaSite::read(const QString& name) const
{
    QFile f(QDir(folder()).filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void MediaSite::place(const QString& name, const QByteArray& bytes) const
{
    // Makes the folder too, after which the question about a missing folder no longer comes.
    QDir().mkpath(folder());
    QFile f(QDir(folder()).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace tav::filing::test
