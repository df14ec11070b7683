/*
 * Works out what a register cell offers or receives from the other values of its line. trackChoice
 * turns a format into a filter, which trackRows applies to rphitem; partnerSource names the table
 * and code field that partnerById searches. The invoice successor, the customs default and the
 * code list each stand alone. No results are kept between calls, so each list is read again when
 * it is asked for, and a list query that fails gives the same empty list as one without rows.
 */
#include "registers/cell_rules.h"

#include "core/dates.h"
#include "core/param_catalogue.h"
#include "platform/store/catalogue.h"
#include "platform/store/database.h"

#include <QSqlQuery>

namespace tav::registers {

// On the output side "31" gives class '3' within the period, "36" gives any class and period, and
// an unlisted format gives none. On the input side an unlisted or empty format gives the
// unfiltered choice instead.
std::optional<TrackChoice> trackChoice(Register side, const QString& format)
{
    const QString f = format.trimmed();
    struct Row {
        const char* formats;
        // 0 stands for no class and becomes the null QChar that trackRows tests for.
        char taxtype;
        bool ofPeriod;
    };
    static const Row output[] = {{"31 35", '3', true}, {"32", '2', true}, {"33", '3', false},
                                 {"34", '2', false},   {"36 37 38", 0, false}};
    // Formats 28 and 29 use no track: their list offers every track.
    static const Row input[] = {{"21 25", '3', true}, {"22", '2', true}, {"23 26", '3', false},
                                {"24 27", '2', false}, {"28 29", 0, false}};
    // The codes are split at blanks and compared whole, so "3" does not match "31 35".
    for (const Row& r : side == Register::Output ? output : input)
        if (!f.isEmpty() && QString::fromLatin1(r.formats).split(QLatin1Char(' ')).contains(f))
            return TrackChoice{r.taxtype ? QChar(QLatin1Char(r.taxtype)) : QChar(), r.ofPeriod};
    if (side == Register::Input)
        return TrackChoice{};   // every track
    return std::nullopt;
}

QList<QStringList> trackRows(const TrackChoice& choice, const QDate& invoiceDate)
{
    // Conditions and values are added in step, because the placeholders are bound by position.
    QStringList where;
    QVariantList params;
    if (!choice.taxtype.isNull()) {
        where << QStringLiteral("taxtype = ?");
        params << QString(choice.taxtype);
    }
    if (choice.ofPeriod) {
        where << QStringLiteral("monthno = ?");
        params << core::getdtoym(invoiceDate, 9, 9);
    }
    QSqlQuery q(store::connection().db());
    // Without conditions the WHERE part vanishes and the whole table is listed.
    q.prepare(QStringLiteral("SELECT recphead, rem FROM rphitem%1 ORDER BY recphead, _rid")
                  .arg(where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "))));
    for (const QVariant& p : params)
        q.addBindValue(p);
    QList<QStringList> rows;
    if (q.exec())
        while (q.next())
            rows.append({q.value(0).toString(), q.value(1).toString()});
    return rows;
}

std::optional<QString> nextInvoiceNumber(const QString& above)
{
    bool ok = false;
    const qint64 n = above.trimmed().toLongLong(&ok);
    // Text, negative numbers and numbers too large for 64 bits all become 0, so their successor is
    // 00000001.
    const qint64 value = ok && n > 0 ? n : 0;
    if (value >= 99999999)
        return std::nullopt;
    // "00000129" is read as 129 and comes back as "00000130".
    return QString::number(value + 1).rightJustified(8, QLatin1Char('0'));
}

QString noNextNumberMessage() { return QStringLiteral("W上一筆發票號碼為 99999999，沒有下一個號碼，本欄不變"); }

int customsDefault(int smoke, const QString& taxno)
{
    // A mark already set is kept, whatever the tax type.
    if (smoke != 0 || taxno.trimmed() != QLatin1String("2"))
        return smoke;
    const QString mark = core::mark(core::param::mark2_187_customsdefault);
    return mark == QLatin1String("1") ? 1 : mark == QLatin1String("2") ? 2 : 0;
}

QList<QStringList> codeRows(const QString& table, const QString& code, const QString& name)
{
    QList<QStringList> rows;
    // Table and field names cannot be bound as parameters, so only names found in the catalogue
    // reach the SQL text; an unknown one gives an empty list.
    const store::TableDef* t = store::findTable(table);
    const store::FieldDef* c = t ? store::findField(t->fields, code) : nullptr;
    const store::FieldDef* n = t ? store::findField(t->fields, name) : nullptr;
    if (!c || !n)
        return rows;
    // The tax database is the connection's main one; the others are attached under their names.
    const QString from = t->database == QLatin1String("tax") ? t->name : t->database + QLatin1Char('.') + t->name;
    QSqlQuery q(store::connection().db());
    if (q.exec(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1, _rid").arg(c->name, n->name, from)))
        while (q.next())
            rows.append({q.value(0).toString(), q.value(1).toString()});
    return rows;
}

const PartnerSource& partnerSource(Register side)
{
    // Static, because the function returns a reference that must outlive the call.
    static const PartnerSource customers{QStringLiteral("st.ctm"), QStringLiteral("ctmno")};
    static const PartnerSource suppliers{QStringLiteral("st.sup"), QStringLiteral("supno")};
    return side == Register::Output ? customers : suppliers;
}

QString partnerById(Register side, const QString& idno, bool blankFindsBlank)
{
    const QString id = idno.trimmed();
    // Without this test a blank number would match the first partner stored with a blank idno.
    if (id.isEmpty() && !blankFindsBlank)
        return {};
    const PartnerSource& p = partnerSource(side);
    // A null text would be bound as NULL.
    return store::connection()
        .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE idno = ? ORDER BY _rid LIMIT 1").arg(p.code, p.table),
                {id.isNull() ? QStringLiteral("") : id})
        .toString();
}

}  // namespace tav::registers
