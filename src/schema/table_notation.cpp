/*
 * Turns the catalogue's short strings into table definitions. table() gives its field list to
 * fields(), which splits it into items and has each parsed by the store's parser, with stricter
 * checks on top. An item that fails them ends the program, so callers handle no errors.
 */
#include "schema/table_notation.h"

#include "platform/store/field_notation.h"

#include <QtGlobal>

namespace tav::schema::notation {

namespace {

// Splits at commas that are not inside parentheses: "a N(5,1), b D" -> "a N(5,1)", "b D".
QStringList splitTopLevel(const QString& text)
{
    QStringList out;
    int depth = 0;
    QString current;
    for (const QChar c : text) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        // In "a N(5,1), b D" the first comma is met at depth 1 and kept, the second at depth 0 and
        // ends the item.
        if (c == QLatin1Char(',') && depth == 0) {
            out << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    // The last item has no comma after it. An empty list thus gives one empty item, not none.
    out << current.trimmed();
    return out;
}

[[noreturn]] void malformed(const QString& item, const char* list)
{
    qFatal("schema: malformed field \"%s\" in \"%s\"", qPrintable(item), list);
}

store::FieldDef parseField(const QString& item, const char* list)
{
    // The catalogue is written strictly: names in lower case, no widths on fixed types.
    store::FieldDef f;
    // The first word as written must equal the parsed name, so a name the parser had to alter is
    // refused.
    if (!store::parseFieldDef(item, f) || store::hasFixedTypeWidth(item) || item.trimmed().section(QLatin1Char(' '), 0, 0) != f.name)
        malformed(item, list);
    return f;
}

}  // namespace

std::vector<store::FieldDef> fields(const char* list)
{
    std::vector<store::FieldDef> out;
    for (const QString& item : splitTopLevel(QString::fromUtf8(list)))
        out.push_back(parseField(item, list));
    return out;
}

store::TagDef tag(const char* name, const char* key)
{
    return {QString::fromLatin1(name), QString::fromLatin1(key), false, false};
}

// Differs from tag() only in the first flag; primaryKey() sets both.
store::TagDef tagNotDeleted(const char* name, const char* key)
{
    return {QString::fromLatin1(name), QString::fromLatin1(key), true, false};
}

store::TagDef primaryKey(const char* name, const char* key)
{
    return {QString::fromLatin1(name), QString::fromLatin1(key), true, true};
}

// Names and keys are read as Latin-1, the field list as UTF-8.
store::TableDef table(const char* database, const char* name, const char* fieldList, std::vector<store::TagDef> tags)
{
    store::TableDef t;
    t.database = QString::fromLatin1(database);
    t.name = QString::fromLatin1(name);
    t.fields = fields(fieldList);
    t.tags = std::move(tags);
    return t;
}

}  // namespace tav::schema::notation
