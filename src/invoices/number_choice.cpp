/*
 * Finds the number range an invoice takes its number from, and checks the choice made. Ranges are
 * rows of `recpseq`, matched by company and by first and last month; the copy type decides whether
 * a row's three-copy or two-copy columns count. chooseRange() picks the first range with numbers
 * left, while selectRangeList() opens the matching ranges as a cursor. The remaining functions
 * test the issue date, name the first missing entry and pack the choice into fixed-width text.
 */
#include "invoices/number_choice.h"

#include "core/dates.h"
#include "core/init.h"
#include "core/param_catalogue.h"

#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/store/schema_def.h"
#include "platform/ui/msgbox.h"

#include <QSqlQuery>

namespace tav::invoices {

namespace {

// Trims first, so leading blanks are lost; cut() keeps them. Both pad a short text and cut a long
// one to exactly `width`.
QString fitted(const QString& s, int width) { return s.trimmed().leftJustified(width, QLatin1Char(' '), true); }
QString cut(const QString& s, int width) { return s.leftJustified(width, QLatin1Char(' '), true); }

// The columns of the copy class: the three-copy ones for copy type 1 or `rfixmark` 1.
QString classCase(const char* three, const char* two, const QString& copyType)
{
    return copyType == QLatin1String("1") ? QStringLiteral("s.") + QLatin1String(three)
                                          : QStringLiteral("CASE WHEN s.rfixmark = 1 THEN s.%1 ELSE s.%2 END")
                                                .arg(QLatin1String(three), QLatin1String(two));
}

}  // namespace

// For a `busitypeno` other than "1" both calls are the same, so `begin` and `end` come out equal.
void periodMonths(const QDate& date, const QString& busitypeno, QString& begin, QString& end)
{
    const bool twoMonthly = busitypeno == QLatin1String("1");
    begin = core::getdtoym(date, 9, twoMonthly ? 0 : 1);
    end = core::getdtoym(date, 9, twoMonthly ? 9 : 1);
}

bool numbersByClerk()
{
    return core::markIs(core::param::mark217_byclerk, "1") && core::markIs(core::param::mark30_clerkset, "1");
}

// Returns the `tradeno` of the first row whose current number is below its final one. The answer
// is empty when no range has numbers left and also when the query fails, so a caller cannot tell
// the two apart.
QString chooseRange(const QString& titleno, const QString& begin, const QString& end, const QString& copyType,
                    bool byClerk, const QString& user)
{
    // Texts agree over the shorter one's length, trailing blanks ignored: the months over
    // their six characters, the clerk over his code's ten.
    const QString tax = store::Connection::schemaOf(QStringLiteral("tax"));
    const QString current = classCase("nowcount3", "nowcount2", copyType);
    const QString final = classCase("final3", "final2", copyType);
    QString sql = QStringLiteral("SELECT s.tradeno, %1, %2 FROM %3.recpseq s ").arg(current, final, tax);
    QVariantList params;
    const QString u = user.trimmed().isEmpty() ? QStringLiteral("") : user.trimmed();
    if (byClerk) {
        // A range may come back once per matching clerk row. That does no harm, as the first
        // usable row ends the search; it is also why the order then follows the clerk rows.
        sql += QStringLiteral("JOIN %1.recpitem i ON i.tradeno = s.tradeno AND (? = '' OR rtrim(i.wakerno) = ?) ").arg(tax);
        // The placeholders are filled by position: the JOIN stands before the WHERE in the text,
        // so the user's two values go in first.
        params << u << u;
    }
    sql += QStringLiteral("WHERE rtrim(s.titleno) = ? AND rtrim(substr(s.brecpmoth, 1, 6)) = ? AND rtrim(substr(s.erecpmoth, 1, 6)) = ? "
                          "ORDER BY %1, s._rid")
               .arg(byClerk ? QStringLiteral("i.tradeno, i._rid") : QStringLiteral("s.tradeno"));
    // Trimmed and cut as the columns are in the WHERE, since a trailing blank on one side alone
    // would break the match.
    params << titleno.trimmed() << begin.trimmed().left(6) << end.trimmed().left(6);
    QSqlQuery q(store::connection().db());
    q.prepare(sql);
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec())
        return QString();
    while (q.next()) {
        // At eight characters each, zero-filled numbers compare as text just as they would as
        // numbers. A blank current number is below "00000050", so an unused range is taken; one
        // standing at "00000050" itself is used up and passed over.
        const QString now = q.value(1).toString().leftJustified(8, QLatin1Char(' '));
        if (now < q.value(2).toString().leftJustified(8, QLatin1Char(' ')))   // blanks sort below digits
            return q.value(0).toString();
    }
    return QString();
}

store::Cursor* selectRangeList(store::DataSession& session, const QString& alias, const QString& titleno,
                               const QString& begin, const QString& end, const QString& copyType,
                               const QString& handedBack)
{
    const QString tax = store::Connection::schemaOf(QStringLiteral("tax"));
    // Looks at the range already handed back. If no such row exists the value converts to 0, and
    // the copy type alone decides.
    const bool fixed = store::connection()
                           .scalar(QStringLiteral("SELECT rfixmark FROM %1.recpseq WHERE tradeno = ? ORDER BY _rid LIMIT 1").arg(tax),
                                   {handedBack.trimmed()})
                           .toInt()
        == 1;
    // One suffix serves the whole list, giving for example `init3` and `final3` on every row,
    // whereas chooseRange() decides row by row.
    const QString c = copyType == QLatin1String("1") || fixed ? QStringLiteral("3") : QStringLiteral("2");
    using store::FieldDef;
    using store::FieldType;
    const std::vector<FieldDef> fields = {{QStringLiteral("tradeno"), FieldType::Char, 10},
                                          {QStringLiteral("datadate"), FieldType::Date},
                                          {QStringLiteral("rphead"), FieldType::Char, 2},
                                          {QStringLiteral("tinit"), FieldType::Char, 8},
                                          {QStringLiteral("final"), FieldType::Char, 8},
                                          {QStringLiteral("nowcount"), FieldType::Char, 8}};
    // The alias is freed before the query opens a new cursor under it.
    session.close(alias);
    store::Cursor* list = session.query(
        QStringLiteral("SELECT tradeno, datadate, rphead%1 AS rphead, init%1 AS tinit, final%1 AS final, nowcount%1 AS nowcount "
                       "FROM %2.recpseq WHERE rtrim(titleno) = ? AND rtrim(substr(brecpmoth, 1, 6)) = ? "
                       "AND rtrim(substr(erecpmoth, 1, 6)) = ? ORDER BY tradeno, _rid")
            .arg(c, tax),
        {titleno.trimmed(), begin.trimmed().left(6), end.trimmed().left(6)}, alias, fields);
    // Selected only when the query gave a cursor; on failure the caller gets null.
    if (list)
        session.select(alias);
    return list;
}

QDate lastIssueDate(const QString& tradeno, const QString& copyType)
{
    const QString tax = store::Connection::schemaOf(QStringLiteral("tax"));
    const QVariant d = store::connection().scalar(
        QStringLiteral("SELECT %1 FROM %2.recpseq s WHERE s.tradeno = ? ORDER BY s._rid LIMIT 1")
            .arg(classCase("rpdate3", "rpdate2", copyType), tax),
        {tradeno.trimmed()});
    // A range with no date yet, or no such range, gives an invalid QDate, which acceptsIssueDate()
    // lets pass.
    return QDate::fromString(d.toString(), Qt::ISODate);
}

// With a last date of 10 May, 10 May itself passes and 9 May is refused with a message. A blank
// range or invalid date passes too, as numberChoiceRefusal() has its own texts for those.
bool acceptsIssueDate(const QString& tradeno, const QString& copyType, const QDate& date)
{
    if (tradeno.trimmed().isEmpty() || !date.isValid())
        return true;
    const QDate last = lastIssueDate(tradeno, copyType);
    if (last.isValid() && last > date) {
        ui::msgbox(QStringLiteral("S此日期小於此發票最後日期!!"));
        return false;
    }
    return true;
}

// The first missing entry decides the text, so the order matters: with `manualNo` a missing number
// is named before a missing range, with `needNo` alone after it.
QString numberChoiceRefusal(const NumberChoice& c, bool manualNo, bool needNo)
{
    const bool noNumber = c.typedNumber.trimmed().isEmpty();
    if (manualNo && noNumber)
        return QStringLiteral("W發票號碼沒有輸入");
    if (c.tradeno.trimmed().isEmpty())
        return QStringLiteral("W發票設定序號沒有輸入");
    if (needNo && noNumber)
        return QStringLiteral("W發票號碼要輸入");
    if (!c.date.isValid())
        return QStringLiteral("W發票日期沒有輸入");
    if (c.titleno.trimmed().isEmpty())
        return QStringLiteral("S公司代號沒有輸入");
    if (c.begin.trimmed().isEmpty() || c.end.trimmed().isEmpty())
        return QStringLiteral("S發票月份沒有輸入");
    return QString();
}

// The result is 53 characters whatever the entries hold, so each part has a fixed place: the typed
// number at 34 to 43 and `tradeno` at 44 to 53, counted from 1. Changing a width moves the parts
// after it.
QString numberChoiceText(const NumberChoice& c)
{
    return fitted(c.titleno, 10) + fitted(c.begin, 6) + fitted(c.end, 6) + cut(core::dateText(c.date), 10)
        + cut(c.copyType, 1) + cut(c.typedNumber, 10) + cut(c.tradeno, 10);
}

}  // namespace tav::invoices
