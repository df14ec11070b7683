/*
 * Lists the numbers of the invoice ranges a company bought for a period and marks each by what the
 * register lines of a declaration month say of it, with totals by mark. A typed month can first be
 * turned into the pair of period months the list asks for. The list reads the ranges, then the
 * lines into a hash keyed by full number, and walks the ranges looking each number up; totals come
 * last, as they count the settled marks. For output, a row becomes a flat record matched to its
 * field definitions by position alone.
 */
#include "registers/invoice_use.h"

#include "core/dates.h"
#include "invoices/number_choice.h"
#include "invoices/range_rules.h"
#include "platform/store/database.h"
#include "platform/store/failure_cause.h"
#include "registers/line_figures.h"
#include "registers/text_criterion.h"

#include <QDate>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace tav::registers {

namespace {

// A range longer than this is no bought range but a mistyped one: listing it would build
// a row per number of the whole span.
constexpr qint64 kMaxRangeNumbers = 100000;

// Both bounds are inclusive, so a range holds last - first + 1 numbers.
struct RangeRow {
    QString track;
    qint64 first = 0;
    qint64 last = 0;
};

struct LineRow {
    QString recpfmt, taxno, idno;
    double amount = 0;
    double tax = 0;
};

bool runQuery(QSqlQuery& q, const QString& sql, const QVariantList& params, QString* error)
{
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    for (const QVariant& p : params)
        q.addBindValue(p);
    // A failed prepare skips the execution, so lastError still tells why the prepare failed.
    ok = ok && q.exec();
    if (!ok)
        *error = store::withCause(QStringLiteral("資料無法讀取"), q.lastError().text());
    return ok;
}

QString tax(const QString& table) { return store::Connection::schemaOf(QStringLiteral("tax")) + QLatin1Char('.') + table; }

// Turns a line's taxno into the mark of its row. Other values pass through unchanged, and
// InvoiceUseRow::state() reads those that are not a single digit 1 to 5 as 0, which keeps them out
// of the totals.
QString stateOf(const QString& taxno)
{
    if (taxno == QLatin1String("1") || taxno == QLatin1String("2") || taxno == QLatin1String("3"))
        return taxno;
    if (taxno == QLatin1String("F"))
        return QStringLiteral("4");
    return taxno;
}

bool blankId(const QString& idno) { return idno.trimmed().isEmpty(); }

InvoiceUseTotals totalsOf(const QList<InvoiceUseRow>& rows, int kind)
{
    InvoiceUseTotals t;
    for (const InvoiceUseRow& r : rows) {
        // State 0 is not counted; the others index the count array directly, so it needs a place
        // for 5.
        const int state = r.state();
        if (state > 0)
            ++t.count[state];
        if (state == 1) {
            if (kind == 1) {
                t.tax31 += r.tax;
                // Amounts of format 31 go by idno: with one they join format 35 in amo31, without
                // one they are summed in tamo21, which is split below.
                if (r.recpfmt == QLatin1String("35") || (r.recpfmt == QLatin1String("31") && !blankId(r.idno)))
                    t.amo31 += r.amount;
                if (r.recpfmt == QLatin1String("31") && blankId(r.idno))
                    t.tamo21 += r.amount;
            } else {
                t.tamo21 += r.amount;
            }
        } else if (state == 2) {
            t.amount2 += r.amount;
        } else if (state == 3) {
            t.amount3 += r.amount;
        }
    }
    // The tax-included sales split once, on their total, as the registers split a total.
    const Split split = splitTaxIncluded(t.tamo21);
    t.amo21 = split.amount;
    t.tax21 = split.tax;
    return t;
}

}  // namespace

int InvoiceUseRow::state() const
{
    const int s = taxmark.size() == 1 ? taxmark.at(0).digitValue() : -1;
    return s >= 1 && s <= 5 ? s : 0;
}

// False means the month is unreadable or the company unknown; firstMonth and lastMonth are written
// only by the last step, so a refusal leaves them as they were.
bool invoiceMonthsOf(const QString& typedMonth, const QString& titleno, QString& firstMonth, QString& lastMonth)
{
    const QString typed = typedMonth.trimmed();
    bool yearOk = false, monthOk = false;
    // The last two characters are the month and all before them the year, hence at least three:
    // "11203" gives year 112 and month 3.
    int year = typed.left(typed.size() - 2).toInt(&yearOk);
    const int month = typed.right(2).toInt(&monthOk);
    if (typed.size() < 3 || !yearOk || !monthOk)
        return false;
    // In this date style years count from 1912 as year 1, so 112 becomes 2023. The range check
    // below must come after this.
    if (core::dateStyle() == QLatin1Char('0'))
        year += 1911;
    if (year < 100 || year > 9999 || month < 1 || month > 12)
        return false;
    QString busitypeno;
    if (!invoices::findCompany(padded(titleno.trimmed(), 10), busitypeno))
        return false;
    invoices::periodMonths(QDate(year, month, 1), busitypeno, firstMonth, lastMonth);
    return true;
}

// A failed read or an oversized range returns early with error filled and status left at its
// initial value, so callers need to look at both.
InvoiceUseList invoiceUseList(const InvoiceUseCriteria& c, const std::function<void(int, int)>& progress)
{
    InvoiceUseList out;
    const QString monthno = padded(c.monthno, 10);
    const QString first = padded(c.firstMonth.trimmed(), 10);
    const QString last = padded(c.lastMonth.trimmed(), 10);
    const QString titleno = padded(c.titleno.trimmed(), 10);
    if (monthno.trimmed().isEmpty() || first.trimmed().isEmpty() || last.trimmed().isEmpty()) {
        out.status = InvoiceUseStatus::MissingMonths;
        return out;
    }
    // Any kind but 2 is taken as three-copy; the totals at the end get the same reading.
    const bool threeCopy = c.kind != 2;
    const QString track = threeCopy ? QStringLiteral("rphead3") : QStringLiteral("rphead2");
    const QString init = threeCopy ? QStringLiteral("init3") : QStringLiteral("init2");
    const QString final = threeCopy ? QStringLiteral("final3") : QStringLiteral("final2");

    // The bought ranges of the company and the invoice period with a track of the kind.
    QList<RangeRow> ranges;
    {
        const SqlCondition company = agreesOverShorter(QStringLiteral("titleno"), titleno, 10);
        const SqlCondition begins = agreesOverShorter(QStringLiteral("brecpmoth"), first, 10);
        const SqlCondition ends = agreesOverShorter(QStringLiteral("erecpmoth"), last, 10);
        QSqlQuery q(store::connection().db());
        const QString sql = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 AND %6 AND %7 AND rtrim(%1) <> '' ORDER BY %1, %2, _rid")
                                .arg(track, init, final, tax(QStringLiteral("recpseq")), company.sql, begins.sql, ends.sql);
        // The values are bound by position, so their order here must follow the order of the
        // conditions in the WHERE clause.
        if (!runQuery(q, sql, company.params + begins.params + ends.params, &out.error))
            return out;
        while (q.next()) {
            RangeRow r{q.value(0).toString(), q.value(1).toString().trimmed().toLongLong(),
                       q.value(2).toString().trimmed().toLongLong()};
            // The limit holds for each range by itself: 1 to 100000 passes, 1 to 100001 is refused
            // with the whole list. A reversed range passes and yields no rows.
            if (r.last - r.first + 1 > kMaxRangeNumbers) {
                out.error = QStringLiteral("發票號碼範圍過大:") + r.track + q.value(1).toString() + QLatin1Char('~') + q.value(2).toString();
                return out;
            }
            ranges << r;
        }
    }
    if (ranges.isEmpty()) {
        out.status = InvoiceUseStatus::NoRange;
        return out;
    }

    // The register lines of the declaration month, the first of each number deciding.
    QHash<QString, LineRow> lines;
    {
        const SqlCondition month = agreesOverShorter(QStringLiteral("h.monthno"), monthno, 10);
        const SqlCondition company = agreesOverShorter(QStringLiteral("h.titleno"), titleno, 10);
        const QString formats = threeCopy ? QStringLiteral("('31', '35')") : QStringLiteral("('32')");
        QSqlQuery q(store::connection().db());
        const QString sql = QStringLiteral("SELECT i.recpno, i.recpfmt, i.taxno, i.idno, i.amount, i.tax FROM %1 i JOIN %2 h ON h.billno = i.billno "
                                           "WHERE %3 AND %4 AND i.recpfmt IN %5 ORDER BY i.recphead, i.recpno3, i._rid")
                                .arg(tax(QStringLiteral("trecitem")), tax(QStringLiteral("trecp")), month.sql, company.sql, formats);
        if (!runQuery(q, sql, month.params + company.params, &out.error))
            return out;
        while (q.next()) {
            const QString recpno = q.value(0).toString().trimmed();
            // QHash::insert would replace an earlier entry, so the check is what keeps the first
            // line in the query's order.
            if (!lines.contains(recpno))
                lines.insert(recpno, {q.value(1).toString(), q.value(2).toString().trimmed(), q.value(3).toString(),
                                      q.value(4).toDouble(), q.value(5).toDouble()});
        }
    }

    // The sum only sizes the reservation. The floor of 0 stops a reversed range from taking away
    // from the others.
    qint64 numbers = 0;
    for (const RangeRow& range : ranges)
        numbers += std::max<qint64>(0, range.last - range.first + 1);
    out.rows.reserve(qsizetype(numbers));
    for (int i = 0; i < ranges.size(); ++i) {
        if (progress)
            progress(i + 1, int(ranges.size()));
        const RangeRow& range = ranges.at(i);
        const qsizetype start = out.rows.size();
        // Kept apart from taxmark because a line with taxno F is marked 4 just as a number without
        // a line is, yet it counts as used and must end the backward walk below.
        QList<bool> used;
        for (qint64 n = range.first; n <= range.last; ++n) {
            InvoiceUseRow row;
            row.recphead = range.track;
            // Reading the bounds as numbers dropped their leading zeros; 2100 becomes "00002100"
            // again, so that track AB finds the line "AB00002100".
            row.recpno = QString::number(n).rightJustified(8, QLatin1Char('0'));
            const auto line = lines.constFind(range.track + row.recpno);
            if (line != lines.constEnd()) {
                row.recpfmt = line->recpfmt;
                row.idno = line->idno;
                row.amount = line->amount;
                row.tax = line->tax;
                row.taxmark = stateOf(line->taxno);
            } else {
                // Provisional until the range is done. With lines for 100 and 102 in a range of
                // 100 to 105, 101 stays 4 and 103 to 105 turn to 5; a range without lines turns to
                // 5 throughout.
                row.taxmark = QStringLiteral("4");
            }
            used << (line != lines.constEnd());
            out.rows << row;
        }
        // Numbers after the last used one were never used.
        for (qsizetype k = used.size() - 1; k >= 0 && !used.at(k); --k)
            out.rows[start + k].taxmark = QStringLiteral("5");
    }
    out.totals = totalsOf(out.rows, threeCopy ? 1 : 2);
    out.status = InvoiceUseStatus::Listed;
    return out;
}

// The list is built once, at the first call. A change of order or number here needs the same
// change in invoiceUseRecord.
const QStringList& invoiceUseFields()
{
    static const QStringList fields = [] {
        const QStringList own{"recpno C(8)", "titlename C(40) zh", "taxno C(9)", "line_no C(2)", "idno C(9)",
                              "amount N(14,4)", "tamount N(14,3)", "taxmark C(1)", "tax N(10,0)", "mome C(20) zh"};
        QStringList f{QStringLiteral("recphead C(2)"), QStringLiteral("recpno6 C(6)")};
        f << own;
        for (int i = 1; i <= 5; ++i)
            f << QStringLiteral("taxtype%1 N(1,0)").arg(i);
        // The same fields follow a second time with a 1 after the name: "titlename C(40) zh" gives
        // "titlename1 C(40) zh".
        for (const QString& def : own) {
            const QString name = def.section(QLatin1Char(' '), 0, 0);
            f << name + QStringLiteral("1 ") + def.section(QLatin1Char(' '), 1, -1);
        }
        // The closing 1 is joined on after arg(), since "%11" would be read as place marker 11.
        // The names run from taxtype11 to taxtype51.
        for (int i = 1; i <= 5; ++i)
            f << QStringLiteral("taxtype%1").arg(i) + QStringLiteral("1 N(1,0)");
        f << QStringLiteral("chkrecpno N(1,0)") << QStringLiteral("recpno10 C(10)") << QStringLiteral("recpfmt C(2)");
        return f;
    }();
    return fields;
}

// Gives one value per entry of invoiceUseFields, in its order. The number "00002100" of track AB
// fills recpno6 with "000021", line_no with "00" and recpno10 with "AB00002100".
QVariantList invoiceUseRecord(const InvoiceUseRow& row)
{
    QVariantList v{row.recphead, row.recpno.left(6), row.recpno, QString(), QString(), row.recpno.right(2), row.idno, row.amount,
                   0.0, row.taxmark, row.tax, QString()};
    const int state = row.state();
    // At most one of the five flags is 1; a row of state 0 has none.
    for (int i = 1; i <= 5; ++i)
        v << (state == i ? 1.0 : 0.0);
    // Empty values hold the places of the second set of fields, text or zero as each is defined,
    // so that the last three land on theirs.
    v << QString() << QString() << QString() << QString() << QString() << 0.0 << 0.0 << QString() << 0.0 << QString();
    for (int i = 1; i <= 5; ++i)
        v << 0.0;
    v << 0.0 << row.recphead + row.recpno << row.recpfmt;
    return v;
}

}  // namespace tav::registers
