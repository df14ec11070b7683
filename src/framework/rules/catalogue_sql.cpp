/*
 * Supplies table names, field definitions and search patterns for building statements.
 */
#include "framework/rules/catalogue_sql.h"

#include "platform/store/catalogue.h"

namespace tav::framework {

QString sqlTableName(const store::TableDef& table)
{
    return table.database == QLatin1String("tax") ? table.name : table.database + QLatin1Char('.') + table.name;
}

// Appends without clearing and stops at the first unknown name, when `out` may already hold
// earlier fields; use the result only on true.
bool catalogueFields(const store::TableDef& table, const QStringList& names, std::vector<store::FieldDef>* out)
{
    for (const QString& name : names) {
        const store::FieldDef* f = store::findField(table.fields, name);
        if (!f)
            return false;
        out->push_back(*f);
    }
    return true;
}

QString globPattern(const QString& typed)
{
    QString glob;
    for (QChar c : typed) {
        switch (c.unicode()) {
        case '%': glob += QLatin1Char('*'); break;
        case '_': glob += QLatin1Char('?'); break;
        // Brackets turn a GLOB special character into itself, so a typed "A%*" becomes "A*[*]".
        case '*': glob += QLatin1String("[*]"); break;
        case '?': glob += QLatin1String("[?]"); break;
        case '[': glob += QLatin1String("[[]"); break;
        default: glob += c;
        }
    }
    return glob;
}

}  // namespace tav::framework
