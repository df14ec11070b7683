/*
 * Supplies the rows of the entry prints. inputEntryLines only builds a query with its parameters
 * and field list for the caller to run, while CustomerFields runs its own look-ups and remembers
 * the answers. customerFields describes the values that CustomerFields returns: both walk the
 * catalogue's ctm fields in the same order, so they pair by position.
 */
#include "registers/entry_print_rows.h"

#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "platform/store/field_value.h"
#include "registers/date_text_sql.h"

#include <QSqlQuery>

namespace tav::registers {

namespace {

QString schema(const char* database) { return store::Connection::schemaOf(QString::fromLatin1(database)); }

bool lineHas(const QString& name)
{
    const store::TableDef* line = store::findTable(QStringLiteral("trecitem"));
    if (!line)
        return false;
    for (const store::FieldDef& f : line->fields)
        if (f.name == name)
            return true;
    return false;
}

}  // namespace

EntryPrintQuery inputEntryLines(const QString& billno)
{
    EntryPrintQuery q;
    QStringList columns;
    if (const store::TableDef* t = store::findTable(QStringLiteral("elsritem")))
        for (const store::FieldDef& f : t->fields) {
            // Column and field are added together, so the field list matches the SELECT by
            // position; the two computed columns follow in the same order.
            columns << QStringLiteral("i.") + f.name;
            q.fields.push_back(f);
        }
    q.fields.push_back({QStringLiteral("supname"), store::FieldType::Char, 50, 0, false, true});
    q.fields.push_back({QStringLiteral("recpdatetext"), store::FieldType::Char, 10, 0, false, false});
    // One row per line: the first supplier of the ID in code order names it; the invoice date
    // also as the program shows it.
    q.sql = QStringLiteral("SELECT %1, CASE WHEN rtrim(i.idno) = '' THEN '' ELSE coalesce((SELECT s.supname FROM %2.sup s "
                           "WHERE s.idno = i.idno ORDER BY s.supno, s._rid LIMIT 1), '') END AS supname, %4 AS recpdatetext "
                           "FROM %3.elsritem i WHERE i.billno = ? ORDER BY i._rid")
                .arg(columns.join(QLatin1String(", ")), schema("st"), schema("tax"), dateTextSql(QStringLiteral("i.recpdate")));
    q.params = {billno.trimmed()};
    return q;
}

std::vector<store::FieldDef> customerFields()
{
    std::vector<store::FieldDef> out;
    if (const store::TableDef* ctm = store::findTable(QStringLiteral("ctm")))
        for (store::FieldDef f : ctm->fields) {
            // The prefix keeps the customer's field apart from the line's field of the same name.
            // The loop variable is a copy, so the catalogue keeps its own name.
            if (lineHas(f.name))
                f.name = QStringLiteral("ctm_") + f.name;
            out.push_back(f);
        }
    return out;
}

QVariantList CustomerFields::of(const QString& ctmno)
{
    const QString code = ctmno.trimmed();
    // An answer is kept as long as this object lives, so a later change to the customer is not
    // seen through it.
    if (const auto it = m_found.constFind(code); it != m_found.constEnd())
        return *it;
    const store::TableDef* ctm = store::findTable(QStringLiteral("ctm"));
    QVariantList values;
    if (!ctm)
        return values;
    QStringList names;
    // The stored names are selected here, without the "ctm_" prefix.
    for (const store::FieldDef& f : ctm->fields)
        names << f.name;
    QSqlQuery q(store::connection().db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM %2.ctm WHERE ctmno = ? ORDER BY ctmno, _rid LIMIT 1").arg(names.join(QLatin1String(", ")), schema("st")));
    q.addBindValue(code);
    // A blank code skips the query and, like an unknown code or a failed read, gets each field's
    // blank value.
    const bool found = !code.isEmpty() && q.exec() && q.next();
    for (int i = 0; i < int(ctm->fields.size()); ++i)
        values << (found ? store::fetchedValue(ctm->fields[i], q.value(i)) : store::blankValue(ctm->fields[i]));
    // Blank results are remembered too, so an unknown code is queried only once.
    m_found.insert(code, values);
    return values;
}

}  // namespace tav::registers
