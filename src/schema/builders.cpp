/*
 * Creates the three databases from the catalogue and fills their code tables with the shipped
 * rows. Each builder passes its database's tables and views to the store, and _index chains the
 * three. Loading is a separate second stage: it parses the installation files first, then writes
 * through the process's shared connection, which it may have to point at another folder for a
 * while. The databases must exist before that stage, because it opens them without creating them.
 * Errors travel back as a false result with the reason in `error`.
 */
#include "schema/builders.h"

#include "core/site.h"
#include "platform/store/builder.h"
#include "platform/store/database.h"
#include "platform/store/field_value.h"
#include "platform/store/transaction.h"
#include "platform/ui/msgbox.h"
#include "schema/catalogue.h"
#include "schema/install_data.h"
#include "schema/install_districts.h"

#include <QDir>
#include <QFileInfo>

namespace tav::schema {

namespace {

bool build(const QString& dataDir, const QString& database, QString* error, const StatusLine& status)
{
    return store::buildDatabase(databaseFile(dataDir, database), tablesOf(database), viewsOf(database), status, error);
}

// Always returns false, so that a caller can record the reason and leave in one statement.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// Appends the rows of one table's installation file inside the caller's transaction. A table
// that already holds rows keeps them and gets none, so that loading twice never doubles a list.
bool appendRows(store::Connection& c, const store::TableDef& table, const std::vector<QVariantList>& rows,
                QString* error)
{
    const QString qualified = store::Connection::schemaOf(table.database) + QLatin1Char('.') + table.name;
    // An invalid value means the query itself failed, which must not be taken for an empty table.
    const QVariant held = c.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(qualified));
    if (!held.isValid())
        return fail(error, QStringLiteral("無法讀取資料表 %1: %2").arg(table.name, c.lastError()));
    if (held.toInt() > 0)
        return true;
    QStringList names, marks;
    for (const store::FieldDef& f : table.fields) {
        names << f.name;
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(qualified, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    for (const QVariantList& row : rows) {
        QVariantList params;
        // Values are matched to fields by position, so a row must hold at least as many values as
        // the table has fields. Each is normalised to its field's type before binding, and one bad
        // value ends the whole load.
        for (size_t i = 0; i < table.fields.size(); ++i) {
            const store::FieldDef& f = table.fields[i];
            QVariant kept;
            QString why;
            if (!store::normaliseValue(f, row[int(i)], kept, &why))
                return fail(error, QStringLiteral("安裝資料 %1.%2: %3").arg(table.name, f.name, why));
            params << store::boundValue(f, kept);
        }
        if (!c.exec(sql, params))
            return fail(error, QStringLiteral("無法寫入安裝資料 %1: %2").arg(table.name, c.lastError()));
    }
    return true;
}

}  // namespace

void DisplayStatus(const QString& lcmessage) { ui::msgbox(QStringLiteral("C") + lcmessage); }

QString databaseFile(const QString& dataDir, const QString& database)
{
    // The name is lowered, so "ST" and "st" both lead to st.db, also where file names are
    // case-sensitive.
    return QDir(dataDir).filePath(database.toLower() + QStringLiteral(".db"));
}

bool _indextx(const QString& dataDir, QString* error, const StatusLine& status)
{
    return build(dataDir, QStringLiteral("tax"), error, status);
}

bool _indexst(const QString& dataDir, QString* error, const StatusLine& status)
{
    return build(dataDir, QStringLiteral("st"), error, status);
}

bool _indexga(const QString& dataDir, QString* error, const StatusLine& status)
{
    return build(dataDir, QStringLiteral("ga"), error, status);
}

bool _index(const QString& dataDir, QString* error, const StatusLine& status)
{
    return _indexst(dataDir, error, status) && _indexga(dataDir, error, status) && _indextx(dataDir, error, status);
}

bool loadInstallationRows(const QString& dataDir, QString* error)
{
    // Every file is read and checked before anything is written.
    std::vector<std::pair<const store::TableDef*, std::vector<QVariantList>>> loads;
    for (const store::TableDef& t : tables()) {
        // The address tree starts with the shipped counties and districts.
        const bool tree = t.name == QLatin1String("addr") && t.database == QLatin1String("tax");
        const QString file = tree ? districtsFile() : installFile(t);
        // A table without an installation file is normal and simply gets no rows.
        if (!QFileInfo::exists(file))
            continue;
        std::vector<QVariantList> rows;
        QString why;
        if (!(tree ? readDistrictRows(t, file, rows, why) : readInstallRows(t, file, rows, why)))
            return fail(error, why);
        // Keeping the address is sound because tables() returns a static list that does not
        // change.
        loads.emplace_back(&t, std::move(rows));
    }

    // The rows go in through the process's connection, opened on this data folder for the
    // purpose and left afterwards as it was found.
    store::Connection& c = store::connection();
    const bool wasOpen = c.isOpen();
    const store::ConnectOptions previous = c.options();
    // The open connection is used as it is only when it is on this very folder and has no separate
    // folder for st or ga; otherwise the rows could land in another site's databases.
    const bool elsewhere = !wasOpen || QFileInfo(previous.dataDir).absoluteFilePath() != QFileInfo(dataDir).absoluteFilePath()
                           || !previous.stDir.isEmpty() || !previous.gaDir.isEmpty();
    if (elsewhere) {
        store::ConnectOptions options;
        options.dataDir = dataDir;
        options.create = false;
        if (!c.open(options))
            return fail(error, c.lastError());
    }
    // The inner block ends the transaction before the connection is closed or reopened below.
    bool ok = true;
    {
        QStringList databases;
        for (const auto& load : loads)
            databases << load.first->database;
        store::Transaction tx(databases, c);
        ok = tx.ok();
        if (!ok)
            fail(error, tx.lastError());
        // After the first failure `ok` stays false, so the remaining tables are skipped and the
        // commit is not reached.
        for (const auto& [table, rows] : loads)
            ok = ok && appendRows(c, *table, rows, error);
        if (ok && !tx.commit())
            ok = fail(error, tx.lastError());
    }
    // A connection that was closed is closed again, and one moved from another setting is reopened
    // with its former options. One that already suited is left alone.
    if (!wasOpen)
        c.close();
    else if (elsewhere)
        c.open(previous);
    return ok;
}

// _index replaces existing databases with empty ones, so this is for a new site folder, not for
// one whose rows matter. Loading starts only when all three were built.
bool buildSiteDatabases(QString& error)
{
    const QString dataDir = core::site().dataDir();
    return _index(dataDir, &error) && loadInstallationRows(dataDir, &error);
}

}  // namespace tav::schema
