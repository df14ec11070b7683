/*
 * Turns one row of a fixed table of print windows, plus the user's criteria, into a single SELECT
 * with its bound values and a description of its result columns. The window name picks the row,
 * and the row's flags decide which tables are joined, which conditions are added and how the lines
 * are sorted. Two pairs of lists have to stay in step: the selected columns with the field
 * definitions, and the placeholders in the text with the bound values. The statement is only built
 * here, not run.
 */
#include "registers/period_lists.h"

#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "registers/date_text_sql.h"
#include "registers/text_criterion.h"

namespace tav::registers {

namespace {

// The place in the list is the sort number: the first option is order 1, the fourth is order 4 in
// the switch of registerListQuery. Members that offer fewer options therefore take them from the
// front.
const QStringList kOutputSorts{"依日期", "依客戶+日期", "依經辦人+日期", "參考單號+日期"};
const QStringList kInputSorts{"依日期", "依廠商+日期", "依經辦人+日期", "參考單號+日期"};

QString schema(const char* database) { return store::Connection::schemaOf(QString::fromLatin1(database)); }

// A date as stored: the empty date is the empty text.
QString isoDate(const QDate& d) { return bindable(d.isValid() ? d.toString(Qt::ISODate) : QString()); }

}  // namespace

const std::vector<RegisterListMember>& registerListMembers()
{
    using R = Register;
    using S = ListShape;
    // Built at the first call and not changed afterwards, so pointers to its rows stay valid. A
    // Month row, and a row with `company`, must also set `joinsEntry`: their conditions name the
    // header as h, which is in the statement only with the join.
    static const std::vector<RegisterListMember> members{
        {.window = "pobrecp", .caption = "銷退發票明細表", .function = 2, .side = R::Output, .shape = S::Month,
         .formats = {"33", "34", "38"}, .joinsEntry = true, .report = "rpobrecp"},
        {.window = "pinprecp", .caption = "進貨發票明細表", .function = 3, .side = R::Input, .shape = S::Month,
         .formats = {"21", "22", "25", "26", "27"}, .joinsEntry = true, .report = "rpinprecp"},
        {.window = "pipbrecp", .caption = "進退發票明細表", .function = 4, .side = R::Input, .shape = S::Month,
         .formats = {"23", "24"}, .joinsEntry = true, .report = "rpipbrecp"},
        {.window = "pcbtecp", .caption = "期間專案退稅明細表", .function = 6, .side = R::Output, .shape = S::Period,
         .dateLabel = "期        間 從", .refundDates = true, .partners = true, .clerks = true,
         .sortOptions = kOutputSorts.mid(0, 3), .report = "rpcbtecp"},
        {.window = "pctecp", .caption = "期間客戶銷項明細表", .function = 7, .side = R::Output, .shape = S::Period,
         .dateLabel = "發票期間 從", .partners = true, .clerks = true, .sortOptions = kOutputSorts, .report = "rpctecp"},
        {.window = "pcstecp", .caption = "銷項參考單號明細表", .function = 8, .side = R::Output, .shape = S::Period,
         .dateLabel = "發票期間 從", .partners = true, .reference = true, .sortOptions = kOutputSorts.mid(0, 2),
         .report = "rpcstecp"},
        {.window = "psirecp", .caption = "期間廠商進項明細表", .function = 9, .side = R::Input, .shape = S::Period,
         .dateLabel = "發票期間 從", .partners = true, .clerks = true, .company = true, .joinsEntry = true,
         .sortOptions = kInputSorts, .report = "rpsirecp"},
        {.window = "pstirecp", .caption = "進項參考單號明細表", .function = 10, .side = R::Input, .shape = S::Period,
         .dateLabel = "發票期間 從", .partners = true, .reference = true, .wholeReference = true,
         .sortOptions = kInputSorts.mid(0, 2), .report = "rpstirecp"},
    };
    return members;
}

const RegisterListMember* registerListMember(const QString& window)
{
    for (const RegisterListMember& m : registerListMembers())
        if (m.window.compare(window, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

RegisterListQuery registerListQuery(const RegisterListMember& m, const RegisterListCriteria& c)
{
    const bool output = m.side == Register::Output;
    const QString lines = output ? QStringLiteral("trecitem") : QStringLiteral("elsritem");
    const QString header = output ? QStringLiteral("trecp") : QStringLiteral("elsrecp");
    const QString partner = output ? QStringLiteral("ctmno") : QStringLiteral("supno");

    QStringList columns;
    std::vector<store::FieldDef> fields;
    if (const store::TableDef* t = store::findTable(lines))
        for (const store::FieldDef& f : t->fields) {
            columns << QStringLiteral("i.") + f.name;
            fields.push_back(f);
        }
    if (m.joinsEntry) {
        if (const store::TableDef* t = store::findTable(header))
            for (const store::FieldDef& f : t->fields) {
                // Other header fields are left out; the company code comes with every joined list,
                // the declaration month and entry date with month lists only.
                const bool named = f.name == QLatin1String("titleno") ||
                                   (m.shape == ListShape::Month && (f.name == QLatin1String("monthno") || f.name == QLatin1String("datadate")));
                if (named) {
                    columns << QStringLiteral("h.") + f.name;
                    fields.push_back(f);
                }
            }
    }
    // Each date also as the program shows it, for the layouts.
    const std::size_t stored = fields.size();
    // The count is taken beforehand because the loop itself appends to `fields`. Up to here
    // columns[i] and fields[i] describe the same column, so a date field i.recpdate gains a
    // further column recpdatetext, ten characters wide.
    for (std::size_t i = 0; i < stored; ++i)
        if (fields[i].type == store::FieldType::Date) {
            columns << dateTextSql(columns[qsizetype(i)]) + QStringLiteral(" AS ") + fields[i].name + QStringLiteral("text");
            fields.push_back({fields[i].name + QStringLiteral("text"), store::FieldType::Char, 10, 0, false, false});
        }
    // The definitions of the two names go in the same order as their columns below: customer or
    // supplier first, then clerk.
    fields.push_back({output ? QStringLiteral("ctmname") : QStringLiteral("supname"), store::FieldType::Char, 60, 0, false, true});
    fields.push_back({QStringLiteral("wakename"), store::FieldType::Char, 10, 0, false, true});
    // The related customer or supplier and clerk, the first of the code in stored order.
    if (output)
        columns << QStringLiteral("coalesce((SELECT p.ctmname FROM %1.ctm p WHERE p.ctmno = i.ctmno ORDER BY p._rid LIMIT 1), '') AS ctmname")
                       .arg(schema("st"));
    else
        columns << QStringLiteral("coalesce((SELECT p.supname FROM %1.sup p WHERE p.supno = i.supno ORDER BY p._rid LIMIT 1), '') AS supname")
                       .arg(schema("st"));
    // Subqueries rather than joins: a code held by two rows would otherwise print its line twice,
    // and a code without a row would drop the line instead of giving an empty name.
    columns << QStringLiteral("coalesce((SELECT k.wakename FROM %1.waker k WHERE k.wakerno = i.wakerno ORDER BY k._rid LIMIT 1), '') "
                              "AS wakename")
                   .arg(schema("tax"));

    QStringList where;
    QVariantList params;
    // Placeholders are positional, so a condition and its values are added together and in the
    // same order.
    auto add = [&](const SqlCondition& cond) {
        where << cond.sql;
        params << cond.params;
    };
    QString order;
    if (m.shape == ListShape::Month) {
        // Padding to ten positions makes these whole-code comparisons; unpadded, a company "A1"
        // would also take the lines of "A12".
        add(agreesOverShorter(QStringLiteral("h.monthno"), padded(c.monthno, 10), 10));
        add(agreesOverShorter(QStringLiteral("h.titleno"), padded(c.titleno.trimmed(), 10), 10));
        QStringList marks;
        // One placeholder for each format code: the three of "pobrecp" give IN (?, ?, ?).
        for (const QString& f : m.formats) {
            marks << QStringLiteral("?");
            params << f;
        }
        where << QStringLiteral("i.recpfmt IN (%1)").arg(marks.join(QLatin1String(", ")));
        order = QStringLiteral("i.recphead, i.recpno3");
    } else {
        const QString date = m.refundDates ? (c.dateKind == 2 ? QStringLiteral("i.rckdate") : QStringLiteral("i.rapdate"))
                                           : QStringLiteral("i.recpdate");
        where << date + QStringLiteral(" BETWEEN ? AND ?");
        // ISO dates sort as text in date order. An empty first date binds as '', which sorts
        // before them all, so there is no lower bound and lines with an empty date are taken too.
        params << isoDate(c.from) << isoDate(c.to);
        if (m.partners)
            add(codeBetween(QStringLiteral("i.") + partner, c.partnerFrom, c.partnerTo, 10));
        if (m.clerks)
            add(codeBetween(QStringLiteral("i.wakerno"), c.clerkFrom, c.clerkTo, 10));
        // Not padded here, so a reference number shorter than ten positions finds the longer ones
        // that begin with it.
        if (m.reference)
            add(agreesOverShorter(QStringLiteral("i.tradeno"), c.tradeno, 10));
        // A blank company has to skip the condition: padded to ten blanks it would match only
        // entries without a company code.
        if (m.company && !c.titleno.trimmed().isEmpty())
            add(agreesOverShorter(QStringLiteral("h.titleno"), padded(c.titleno.trimmed(), 10), 10));
        // The date sorted by is the one the range is on, so a list by approval date is also in
        // approval order. Order 1 and numbers without a case sort by date alone.
        switch (c.order) {
        case 2: order = QStringLiteral("i.") + partner + QStringLiteral(", ") + date; break;
        case 3: order = QStringLiteral("i.wakerno, ") + date; break;
        case 4: order = QStringLiteral("i.tradeno, ") + date; break;
        default: order = date; break;
        }
    }
    const QString from = m.joinsEntry ? QStringLiteral("%1.%2 i JOIN %1.%3 h ON h.billno = i.billno").arg(schema("tax"), lines, header)
                                      : QStringLiteral("%1.%2 i").arg(schema("tax"), lines);
    // One arg call fills all four places, so a percent sign with a digit inside an inserted part
    // is not taken for a place. The final i._rid puts lines with equal sort values in a repeatable
    // order.
    return {QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4, i._rid")
                .arg(columns.join(QLatin1String(", ")), from, where.join(QLatin1String(" AND ")), order),
            params, fields};
}

}  // namespace tav::registers
