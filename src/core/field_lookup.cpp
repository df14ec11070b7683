/*
 * Finds the row or rows that match given key values and hands back chosen fields. The routines for
 * one, two or three keys, and getname, build a list of key pairs and share localLookup, which
 * scans an open cursor with a type-aware comparison. getnotna seeks in an index order instead, and
 * reports a miss with a message. getbfldname needs no open table: it queries the database into a
 * temporary alias, joins the result and closes that alias. Each path that changes the session's
 * selected alias puts it back before returning, by the Selection guard or by hand.
 */
#include "core/field_lookup.h"
#include "platform/text/trim.h"

#include "core/init.h"
#include "platform/store/catalogue.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/text/big5.h"
#include "platform/ui/msgbox.h"

namespace tav::core {

namespace {

// Selects `alias` for the look-up and selects the caller's alias again afterwards.
class Selection {
public:
    // The old alias is read in the initialiser list, before the body selects the new one.
    Selection(store::DataSession& s, const QString& alias) : m_session(s), m_before(s.selectedAlias())
    {
        m_session.select(alias);
    }
    ~Selection()
    {
        // The earlier alias may no longer be in use; then the look-up's alias stays selected.
        if (m_session.used(m_before))
            m_session.select(m_before);
    }
    // A copy would run the restoring destructor a second time.
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    // Held by reference, so the session must outlive the guard.
    store::DataSession& m_session;
    QString m_before;
};

// The value for "no row", in the result field's own type. A null field counts as Char and gives
// empty text.
Value emptyOf(const store::FieldDef* f)
{
    switch (f ? f->type : store::FieldType::Char) {
    case store::FieldType::Numeric:
    case store::FieldType::Integer: return Value::number(0);
    case store::FieldType::Date: return Value::date(QDate());
    case store::FieldType::Logical: return Value::logical(false);
    default: return Value::text(QString());
    }
}

// Groups the types as emptyOf does, so a caller gets the same kind of value whether or not a row
// was found.
Value valueOf(const QVariant& v, const store::FieldDef& f)
{
    switch (f.type) {
    case store::FieldType::Numeric:
    case store::FieldType::Integer: return Value::number(v.toDouble());
    case store::FieldType::Date: return Value::date(v.toDate());
    case store::FieldType::Logical: return Value::logical(v.toBool());
    default: return Value::text(v.toString());
    }
}

// Exact comparison apart from trailing blanks, by the field's type.
bool equals(const store::FieldDef& f, const QVariant& stored, const QVariant& wanted)
{
    // Both sides are converted to the field's type, so the text "12" matches a numeric 12.
    switch (f.type) {
    case store::FieldType::Numeric:
    case store::FieldType::Integer: return stored.toDouble() == wanted.toDouble();
    case store::FieldType::Date: return stored.toDate() == wanted.toDate();
    case store::FieldType::Logical: return stored.toBool() == wanted.toBool();
    // Leading blanks still count; just the padding at the end is ignored.
    default: return text::rightTrimmed(stored.toString()) == text::rightTrimmed(wanted.toString());
    }
}

Value localLookup(const QList<QPair<QString, QVariant>>& keys, const QString& alias, const QString& resultField,
                  store::DataSession& session)
{
    // Without the cursor or the result field there is no type to go by, so these two failures give
    // empty text. An unknown key field, below, gives the result type's empty value.
    store::Cursor* c = session.cursor(alias);
    if (!c)
        return Value::text(QString());
    const store::FieldDef* result = store::findField(c->fields(), resultField);
    if (!result)
        return Value::text(QString());
    // Key fields are resolved once here, not again for each row scanned.
    std::vector<std::pair<const store::FieldDef*, QVariant>> tests;
    for (const auto& k : keys) {
        const store::FieldDef* f = store::findField(c->fields(), k.first);
        if (!f)
            return emptyOf(result);
        tests.emplace_back(f, k.second);
    }
    // Made after the early returns, which therefore leave the selection alone. The return value is
    // built before the guard's destructor runs.
    const Selection selection(session, alias);
    // A row matches when all keys match. The value is then read from the row on which locate
    // leaves the cursor.
    const bool found = c->locate([&](const store::Cursor& cur) {
        for (const auto& [f, v] : tests)
            if (!equals(*f, cur.value(f->name), v))
                return false;
        return true;
    });
    return found ? valueOf(c->value(result->name), *result) : emptyOf(result);
}

}  // namespace

Value getfldname(const QVariant& value, const QString& alias, const QString& keyField, const QString& resultField,
                 store::DataSession& session)
{
    return localLookup({{keyField, value}}, alias, resultField, session);
}

Value get2fldname(const QVariant& value1, const QVariant& value2, const QString& alias, const QString& keyField1,
                  const QString& keyField2, const QString& resultField, store::DataSession& session)
{
    return localLookup({{keyField1, value1}, {keyField2, value2}}, alias, resultField, session);
}

Value get3fldname(const QVariant& value1, const QVariant& value2, const QVariant& value3, const QString& alias,
                  const QString& keyField1, const QString& keyField2, const QString& keyField3,
                  const QString& resultField, store::DataSession& session)
{
    return localLookup({{keyField1, value1}, {keyField2, value2}, {keyField3, value3}}, alias, resultField, session);
}

Value getbfldname(const QVariant& keyValue, const QString& table, const QString& keyField, const QString& resultFields,
                  const QString& resultType, int rowLimit, store::DataSession& session)
{
    const bool number = resultType.trimmed().toUpper() == QLatin1String("N");
    const bool dates = resultType.trimmed().toUpper() == QLatin1String("D");
    if (keyValue.isNull() || keyValue.toString().trimmed().isEmpty())
        return Value::text(QString());
    // Table and field names only as the catalogue declares them.
    const store::TableDef* def = store::findTable(table);
    const store::FieldDef* key = def ? store::findField(def->fields, keyField) : nullptr;
    if (!key)
        return Value::text(QString());
    // Copies of the definitions, in the order of the columns, tell the query how to type its
    // result.
    std::vector<store::FieldDef> fields;
    QStringList columns;
    for (const QString& name : resultFields.split(QLatin1Char('+'))) {
        const store::FieldDef* f = store::findField(def->fields, name.trimmed());
        // One unknown name gives up the whole look-up, not just that column.
        if (!f)
            return Value::text(QString());
        fields.push_back(*f);
        columns << f->name;
    }
    // The names come from the catalogue entries, not from the caller's spelling, and the key value
    // is bound to the placeholder. The fixed order decides which rows the limit admits and which
    // one counts as last.
    const QString sql = QStringLiteral("SELECT %1 FROM %2.%3 WHERE %4 = ? ORDER BY _rid")
                            .arg(columns.join(QStringLiteral(", ")), store::Connection::schemaOf(def->database),
                                 def->name, key->name);
    // Kept because the query works under an alias of its own; selected again once that alias is
    // closed.
    const QString before = session.selectedAlias();
    const QString alias = QStringLiteral("_bfld");
    store::Cursor* c = session.query(sql, {keyValue}, alias, fields);
    QString text;
    double last = 0;
    // A failed query falls through to the end and gives 0 or empty text, as a query without rows
    // does.
    if (c) {
        int n = 0;
        // The step expression both moves on and counts, so the "continue" below still advances. A
        // limit of 0 or less reads no row.
        for (bool more = c->goTop(); more && !c->eof() && n < rowLimit; more = c->skip(1), ++n) {
            if (number) {
                // Reset for each row, so the fields of one row are added up but rows are not: rows
                // (5, 7) and (1, 2) give 3.
                last = 0;
                for (const auto& f : fields)
                    last += c->value(f.name).toDouble();
                continue;
            }
            if (dates) {
                // For dates just the first of the result fields is used.
                text += dateText(c->value(fields.front().name).toDate());
            } else {
                // Char fields are padded to their declared width, so joined columns keep fixed
                // positions; other types are joined as they come.
                for (const auto& f : fields)
                    text += f.type == store::FieldType::Char ? text::big5Pad(c->value(f.name).toString(), f.width)
                                                             : c->value(f.name).toString();
            }
            // The last row gets its comma too: two rows A and B with a limit of 5 give "A,B,".
            if (rowLimit > 1)
                text += QLatin1Char(',');
        }
        session.close(alias);
    }
    if (session.used(before))
        session.select(before);
    return number ? Value::number(last) : Value::text(text);
}

QString getnotna(const QString& code, const QString& alias, const QString& keyField, const QString& nameField,
                 store::DataSession& session)
{
    if (code.trimmed().isEmpty())
        return QString();
    store::Cursor* c = session.cursor(alias);
    const store::FieldDef* key = c ? store::findField(c->fields(), keyField) : nullptr;
    const store::FieldDef* name = c ? store::findField(c->fields(), nameField) : nullptr;
    // The answer for a miss, distinct from the empty text of a blank code.
    QString result = QStringLiteral("1");
    if (key && name) {
        const Selection selection(session, alias);
        // The cursor's own order serves only if it begins with the key field, since the seek
        // passes a single key part. Otherwise an order on the key field alone is built.
        std::vector<store::KeyPart> order = c->def().order;
        if (order.empty() || order.front().field != key->name.toLower())
            order = store::fieldKey(c->fields(), {key->name});
        const QString wanted = code.trimmed();
        // The seek finds the first key from the code on; only that very key counts.
        if (c->seek(order, {wanted}) && equals(*key, c->value(key->name), wanted))
            return c->value(name->name).toString();
    }
    // Reached alike when the alias is not open, when a field is unknown and when no row has the
    // code.
    ui::msgbox(QStringLiteral("S資料不在檔內"));
    return result;
}

QString getname(const QString& code, const QString& alias, const QString& field, const QString& nameField,
                store::DataSession& session)
{
    return getfldname(code, alias, field, nameField, session).toText();
}

}  // namespace tav::core
