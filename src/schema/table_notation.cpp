#include "schema/table_notation.h"

#include <QRegularExpression>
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
        if (c == QLatin1Char(',') && depth == 0) {
            out << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    out << current.trimmed();
    return out;
}

[[noreturn]] void malformed(const QString& item, const char* list)
{
    qFatal("schema: malformed field \"%s\" in \"%s\"", qPrintable(item), list);
}

store::FieldDef parseField(const QString& item, const char* list)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^([a-z_][a-z0-9_]*)\s+([CNDILM])(?:\((\d+)(?:,(\d+))?\))?((?:\s+(?:zh|null))*)$)"));
    const auto m = re.match(item);
    if (!m.hasMatch())
        malformed(item, list);
    store::FieldDef f;
    f.name = m.captured(1);
    f.type = static_cast<store::FieldType>(m.captured(2).at(0).toLatin1());
    const bool sized = !m.captured(3).isEmpty();
    const bool needsSize = f.type == store::FieldType::Char || f.type == store::FieldType::Numeric;
    if (sized != needsSize || (!m.captured(4).isEmpty() && f.type != store::FieldType::Numeric))
        malformed(item, list);
    f.width = m.captured(3).toInt();
    f.decimals = m.captured(4).toInt();
    if (f.type == store::FieldType::Numeric && (f.width < 1 || f.decimals >= f.width))
        malformed(item, list);
    const QStringList marks = m.captured(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    f.chinese = marks.contains(QLatin1String("zh"));
    f.nullable = marks.contains(QLatin1String("null"));
    if (f.chinese && f.type != store::FieldType::Char)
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

store::TagDef tagNotDeleted(const char* name, const char* key)
{
    return {QString::fromLatin1(name), QString::fromLatin1(key), true, false};
}

store::TagDef primaryKey(const char* name, const char* key)
{
    return {QString::fromLatin1(name), QString::fromLatin1(key), true, true};
}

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
