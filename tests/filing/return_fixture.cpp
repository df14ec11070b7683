/*
 * Writes the register entries and saved returns that the tests of this folder read back through
 * the program. `SetUp` opens the site's data first, because each insert needs that connection. The
 * add methods then build a head row and its lines and pass them to `run`, which marks the test as
 * failed when the database refuses a statement.
 */
#include "return_fixture.h"

#include "platform/store/database.h"

namespace tav::filing::test {

void ReturnSite::SetUp()
{
    ASSERT_TRUE(site.openData());
}

void ReturnSite::run(const QString& sql, const QVariantList& params)
{
    // A failed assertion leaves only this function; the calling add method goes on with its next
    // insert.
    ASSERT_TRUE(store::connection().exec(sql, params)) << store::connection().lastError().toStdString();
}

void ReturnSite::addOutput(const QString& titleno, const QString& monthno, const std::vector<OutLine>& lines)
{
    // Output and input entries draw on one counter, so the first output is O000000001 and an input
    // after it I000000002.
    const QString bill = QStringLiteral("O%1").arg(++entries, 9, 10, QLatin1Char('0'));
    run(QStringLiteral("INSERT INTO trecp (billno, monthno, titleno) VALUES (?, ?, ?)"), {bill, monthno, titleno});
    int n = 0;
    for (const OutLine& l : lines)
        run(QStringLiteral("INSERT INTO trecitem (billno, line_no, recpfmt, taxno, amount, tax, idno, tmark, outtype, "
                           "staxno) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {bill, ++n, l.fmt, l.taxno, l.amount, l.tax, l.idno, l.tmark, l.outtype, l.staxno});
}

void ReturnSite::addInput(const QString& titleno, const QString& monthno, const std::vector<InLine>& lines)
{
    const QString bill = QStringLiteral("I%1").arg(++entries, 9, 10, QLatin1Char('0'));
    run(QStringLiteral("INSERT INTO elsrecp (billno, monthno, titleno) VALUES (?, ?, ?)"), {bill, monthno, titleno});
    int n = 0;
    for (const InLine& l : lines)
        run(QStringLiteral("INSERT INTO elsritem (billno, line_no, recpfmt, datatype, amount, tax, erecpno) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {bill, ++n, l.fmt, l.datatype, l.amount, l.tax, l.erecpno});
}

void ReturnSite::addReturn(const QString& table, const QString& appno, const QString& titleno, const QString& year,
                           const QString& month, qint64 ta115)
{
    // A table name cannot be a bound parameter, so it is put into the text; the values are bound.
    run(QStringLiteral("INSERT INTO %1 (appno, titleno, recpdatey, recpdatem, ta115) VALUES (?, ?, ?, ?, ?)").arg(table),
        {appno, titleno, year, month, ta115});
}

}  // namespace tav::filing::test
