/*
 * Turns index expressions and lists of field names into key parts, and a part into its SQL column
 * term. tagKey() and fieldKey() look each field up to decide whether it needs the BIG5 collation,
 * and keyTerm() writes that decision out.
 */
#include "platform/store/tag_key.h"

#include "platform/store/catalogue.h"

#include <QRegularExpression>

namespace tav::store {

std::vector<KeyPart> tagKey(const TableDef& table, const TagDef& tag, QString* error)
{
    // "STR(pkno, 5, 0)" gives pkno, 5 and 0; a bare "STR(pkno)" gets width 10 and no decimals.
    static const QRegularExpression strPart(
        QStringLiteral("^STR\\s*\\(\\s*(\\w+)\\s*(?:,\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?)?\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<KeyPart> parts;
    for (const QString& raw : tag.expression.split(QLatin1Char('+'))) {
        const QString term = raw.trimmed();
        KeyPart p;
        const auto m = strPart.match(term);
        if (m.hasMatch()) {
            p.field = m.captured(1).toLower();
            p.strWidth = m.captured(2).isEmpty() ? 10 : m.captured(2).toInt();
            p.strDecimals = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        } else {
            // Any other term is taken whole as a field name, and strWidth stays -1 to tell it from
            // a STR() part.
            p.field = term.toLower();
        }
        const FieldDef* f = findField(table.fields, p.field);
        if (!f) {
            if (error)
                *error = QStringLiteral("索引 %1 的欄位 %2 不存在").arg(tag.name, p.field);
            // No part of a key is returned when one term fails.
            return {};
        }
        p.big5 = f->chinese && f->type == FieldType::Char;
        parts.push_back(p);
    }
    return parts;
}

// Unlike tagKey(), an unknown name is kept as a part without the collation, so there is one part
// for each name.
std::vector<KeyPart> fieldKey(const std::vector<FieldDef>& fields, const QStringList& names)
{
    std::vector<KeyPart> parts;
    for (const QString& n : names) {
        const FieldDef* f = findField(fields, n);
        KeyPart p;
        p.field = n.trimmed().toLower();
        p.big5 = f && f->chinese && f->type == FieldType::Char;
        parts.push_back(p);
    }
    return parts;
}

// With qualifier `t` a Chinese text field `name` gives "t.name COLLATE BIG5". The collation is not
// built into SQLite, so the handle that runs the SQL must have it registered.
QString keyTerm(const KeyPart& p, const QString& qualifier)
{
    const QString col = qualifier.isEmpty() ? p.field : qualifier + QLatin1Char('.') + p.field;
    return p.big5 ? col + QStringLiteral(" COLLATE BIG5") : col;
}

}  // namespace tav::store
