/*
 * Tests bought number ranges and clerk sub-ranges before a save, works out their months and dates,
 * reads the lists offered with them, and gives a new range its serial. The tests return a message
 * text, or empty text when nothing is wrong, and leave showing it to the caller. Numbers are
 * compared as eight-character texts, which orders full eight-digit numbers as their values would.
 * Month keys go through one splitter, so the end month and the default date accept the same keys.
 */
#include "invoices/range_rules.h"

#include "core/counters.h"
#include "core/params.h"

#include "platform/store/database.h"

#include "platform/ui/msgbox.h"

#include <QSqlQuery>

namespace tav::invoices {

namespace {

// A number as the range tests compare it: eight characters, blank-filled.
QString asText(const QString& n) { return n.leftJustified(8, QLatin1Char(' '), true); }

// The ending is read after filling to eight characters, so a short number such as 1250 ends in
// blanks and fails.
bool endsIn(const QString& n, const char* a, const char* b)
{
    const QString t = asText(n).right(2);
    return t == QLatin1String(a) || t == QLatin1String(b);
}

// The fifty-number bounds of one row with a first number; `copies` "三" or "二".
QString boundsRefusal(const RangeRow& row, const QString& copies)
{
    // A row without a first number is not tested, even if a last number stands in it.
    if (row.init.trimmed().isEmpty())
        return QString();
    if (!endsIn(row.init, "00", "50"))
        return QStringLiteral("W") + copies + QStringLiteral("聯式發票啟始號碼不對");
    if (!endsIn(row.final, "99", "49"))
        return QStringLiteral("W") + copies + QStringLiteral("聯式發票終止號碼不對");
    return QString();
}

// The year part and month of a month key ("9010": 90 and 10); false when it holds none.
bool splitMonth(const QString& key, int& year, int& month)
{
    const QString k = key.trimmed();
    bool yearOk = false, monthOk = false;
    // For a key under two characters the count is negative and left takes the whole text; the size
    // test at the end rejects such keys. The outputs may be written even when the result is false,
    // so callers must test it first.
    year = k.left(k.size() - 2).toInt(&yearOk);
    month = k.right(2).toInt(&monthOk);
    return k.size() >= 3 && yearOk && monthOk && month >= 1 && month <= 12;
}

}  // namespace

QString rangeSaveRefusal(const RangeNumbers& r)
{
    // A fixed range needs only the three-copy current number, because two-copy invoices draw on
    // that row.
    if (r.fixed && r.three.current.trimmed().isEmpty())
        return QStringLiteral("S 發票三聯目前號碼未輸入,請檢查");
    if (!r.fixed && (r.three.current.trimmed().isEmpty() || r.two.current.trimmed().isEmpty()))
        return QStringLiteral("S 發票三聯或二聯目前號碼未輸入,請檢查");
    // Blanks sort before digits, so a row with a first number and no last one fails here, while a
    // wholly empty row compares equal and passes.
    if (asText(r.three.final) < asText(r.three.init) || asText(r.two.final) < asText(r.two.init))
        return QStringLiteral("W發票終止號碼不可小於啟始號碼");
    const QString three = boundsRefusal(r.three, QStringLiteral("三"));
    return three.isEmpty() ? boundsRefusal(r.two, QStringLiteral("二")) : three;
}

QString endMonthFor(const QString& begin, bool companyFound, const QString& busitypeno)
{
    int year = 0, month = 0;
    if (!companyFound || !splitMonth(begin, year, month))
        return QString();
    const QString k = begin.trimmed();
    if (busitypeno != QLatin1String("1"))
        return k;
    if (month % 2 == 0)   // an even month ends a two-month period: it begins none
        return QString();
    // The month is odd here and so 11 at most: 9009 gives 9010, 9011 gives 9012, and the year
    // never has to change.
    return k.left(k.size() - 2) + QStringLiteral("%1").arg(month + 1, 2, 10, QLatin1Char('0'));
}

namespace {

// The rows of a query over the catalogue's tables, each as its columns' texts.
QList<QStringList> textRows(const QString& sql, int columns)
{
    QList<QStringList> rows;
    QSqlQuery q(store::connection().db());
    // A failed query gives an empty list, the same as an empty table.
    if (!q.exec(sql))
        return rows;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < columns; ++i)
            row << q.value(i).toString().trimmed();
        rows.append(row);
    }
    return rows;
}

}  // namespace

QList<QStringList> companyRows()
{
    return textRows(QStringLiteral("SELECT titleno, titlename, prntype FROM %1.company ORDER BY titleno, _rid")
                        .arg(store::Connection::schemaOf(QStringLiteral("ga"))),
                    3);
}

QStringList trackLetters(const QString& taxtype, const QString& periodKey)
{
    QStringList letters;
    QSqlQuery q(store::connection().db());
    q.prepare(QStringLiteral("SELECT recphead FROM %1.rphitem WHERE rtrim(taxtype) = ? AND (? = 0 OR rtrim(monthno) = ?) "
                             "ORDER BY monthno, line_no, _rid")
                  .arg(store::Connection::schemaOf(QStringLiteral("tax"))));
    q.addBindValue(taxtype.trimmed());
    // Only a null key binds 0 and lets all periods through; an empty key that is not null still
    // filters by month.
    q.addBindValue(periodKey.isNull() ? 0 : 1);
    q.addBindValue(periodKey.trimmed());
    if (!q.exec())
        return letters;
    while (q.next())
        letters << q.value(0).toString().trimmed();
    return letters;
}

QList<QStringList> saleTypeRows()
{
    return textRows(QStringLiteral("SELECT typeno, tname FROM %1.saletype ORDER BY typeno, _rid")
                        .arg(store::Connection::schemaOf(QStringLiteral("tax"))),
                    2);
}

bool findCompany(const QString& titleno, QString& busitypeno, QString* titlename)
{
    // Both columns travel in one value joined by a tab and are split again below. When no row is
    // found the parts are empty, so the outputs are cleared and not left as they were.
    const QVariant row = store::connection().scalar(
        QStringLiteral("SELECT busitypeno || char(9) || titlename FROM %1.company WHERE titleno = ? LIMIT 1")
            .arg(store::Connection::schemaOf(QStringLiteral("ga"))),
        {titleno.trimmed()});
    const QStringList parts = row.toString().split(QLatin1Char('\t'));
    busitypeno = parts.value(0).trimmed();
    if (titlename)
        *titlename = parts.value(1).trimmed();
    return row.isValid();
}

QDate firstDayOfBeginMonth(const QString& begin)
{
    int year = 0, month = 0;
    if (!splitMonth(begin, year, month))
        return QDate();
    // Year 1 of the Republic is 1912, hence the 1911.
    return QDate(year + 1911, month, 1);
}

QString rangeSerial(const QString& mode, const QString& prefix, const QDate& created, bool take)
{
    const QString how = take ? QStringLiteral("1") : QStringLiteral("0");
    if (mode == QLatin1String("0"))
        return core::getbotno(QStringLiteral("seqno"), QStringLiteral("recpseqno"), prefix.left(1), how);
    // Only the first character decides from here on. Anything but a digit from 2 up, the typed
    // mode 1 included, gives empty text before the date is looked at.
    if (mode.isEmpty() || !mode.at(0).isDigit() || mode.at(0) < QLatin1Char('2'))
        return QString();
    if (!created.isValid()) {
        ui::msgbox(QStringLiteral("W建檔日期未輸入"));
        return QString();
    }
    const int year = core::getmark(31, 1) == QLatin1String("0") ? created.year() - 1911 : created.year();
    const QString month = QStringLiteral("%1").arg(created.month(), 2, 10, QLatin1Char('0'));
    if (mode.at(0) == QLatin1Char('2')) {
        // For 31 January 2007 the key is 20070131, or 00960131 when parameter 31 is "0"; a serial
        // of two digits is asked for with it.
        const QString key = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) + month
            + QStringLiteral("%1").arg(created.day(), 2, 10, QLatin1Char('0'));
        return core::getbotn(QStringLiteral("oseqno"), QStringLiteral("seqno"), QString(), how, QString(), key, 2,
                             QStringLiteral("0"));
    }
    // The same date gives 0701, or 9601 in Republic years, here with the letter A and a serial of
    // four digits.
    const QString key = QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0')) + month;
    return core::getbotn(QStringLiteral("oseqno"), QStringLiteral("seqno"), QStringLiteral("A"), how, QString(), key, 4,
                         QStringLiteral("1"));
}

QString subRangeSaveRefusal(const QList<SubRange>& rows, const RangeNumbers& range)
{
    for (const SubRange& s : rows) {
        const RangeRow* row = s.taxno == QLatin1String("3") ? &range.three
                            : s.taxno == QLatin1String("2") ? &range.two
                                                             : nullptr;
        if (!row)
            continue;
        const QString first = asText(s.brecpno), last = asText(s.erecpno);
        if (first > last)
            return QStringLiteral("W起迄號碼有誤");
        // An empty range row compares as eight blanks, so a sub-range with numbers is refused
        // against it.
        if (first < asText(row->init) || last > asText(row->final))
            return QStringLiteral("W範圍超過");
    }
    return QString();
}

}  // namespace tav::invoices
