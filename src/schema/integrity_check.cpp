#include "schema/integrity_check.h"

#include "schema/sqlite_file.h"

#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>

namespace tav::schema {

namespace {

// The table or index whose root page is `page`, named for a message.
QString objectOfPage(SqliteFile& db, qint64 page)
{
    const QVariant type = db.scalar(QStringLiteral("SELECT type FROM sqlite_master WHERE rootpage = ?"), {page});
    const QVariant name = db.scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE rootpage = ?"), {page});
    if (!name.isValid())
        return {};
    return (type.toString() == QLatin1String("index") ? QStringLiteral("索引") : QStringLiteral("資料表")) + name.toString();
}

IntegrityFinding read(SqliteFile& db, const QString& text)
{
    IntegrityFinding f;
    f.text = text;
    // Entries of an index that do not match its table: made anew by a re-index.
    static const QRegularExpression index(QStringLiteral(R"((?:missing from|wrong # of entries in|non-unique entry in) index (\w+))"));
    // A page, or a tree by its root page: a table's or an index's own pages.
    static const QRegularExpression page(QStringLiteral(R"((?:Tree|Page) (\d+))"));
    if (const auto m = index.match(text); m.hasMatch()) {
        f.object = QStringLiteral("索引") + m.captured(1);
        f.repairable = true;
    } else if (const auto p = page.match(text); p.hasMatch()) {
        f.object = objectOfPage(db, p.captured(1).toLongLong());
        // A page that no table uses any more holds nothing: packing gives it back. A damaged
        // page of an index is no such case: the re-index and the pack walk its pages too.
        f.repairable = text.contains(QLatin1String("is never used"));
    }
    return f;
}

}  // namespace

std::vector<IntegrityFinding> integrityFindings(const QString& file, int limit)
{
    std::vector<IntegrityFinding> out;
    SqliteFile db;
    if (!db.open(file)) {
        out.push_back({db.lastError(), {}, false});
        return out;
    }
    sqlite3_stmt* check = nullptr;
    const QByteArray sql = QStringLiteral("PRAGMA integrity_check(%1)").arg(limit).toUtf8();
    int rc = sqlite3_prepare_v2(db.handle(), sql.constData(), int(sql.size()), &check, nullptr);
    QStringList said;
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(check)) == SQLITE_ROW)
            said << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
    // The check may stop on the damage it found after it has named some of it.
    if (rc != SQLITE_DONE)
        said << QString::fromUtf8(sqlite3_errmsg(db.handle()));
    sqlite3_finalize(check);
    for (const QString& block : said)
        for (const QString& line : block.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // "ok" alone is a sound file; "*** in database main ***" only heads the findings.
            if (line == QLatin1String("ok") || line.startsWith(QLatin1String("*** in database")))
                continue;
            out.push_back(read(db, line));
        }
    return out;
}

bool allRepairable(const std::vector<IntegrityFinding>& findings)
{
    return std::all_of(findings.begin(), findings.end(), [](const IntegrityFinding& f) { return f.repairable; });
}

QString describe(const std::vector<IntegrityFinding>& findings)
{
    if (findings.empty())
        return {};
    // A table's damage is named before the pages it left unused.
    const auto first = std::find_if(findings.begin(), findings.end(), [](const IntegrityFinding& f) { return !f.repairable; });
    const IntegrityFinding& f = first != findings.end() ? *first : findings.front();
    return f.object + QLatin1Char('[') + f.text + QLatin1Char(']');
}

}  // namespace tav::schema
