// A stored date written in SQL as the program writes it, in every date style.

#include "registers/date_text_sql.h"

#include "../core/set_mark.h"
#include "core/init.h"
#include "platform/store/database.h"
#include "support/temp_site.h"

#include <gtest/gtest.h>

using namespace tav;

TEST(DateTextSqlTest, EveryDateStyleWritesAsTheProgramDoes)
{
    test::TempSite site;
    ASSERT_TRUE(site.openData());
    // Covers a one-digit month and day, a year before 2011 (99 when counted from 1911), the first
    // day of year 1, and an invalid date.
    const QList<QDate> dates{QDate(2026, 2, 5), QDate(2010, 12, 31), QDate(1912, 1, 1), QDate()};
    for (const char* style : {"0", "1", "2", "3"}) {
        test::setMark(31, QString::fromLatin1(style));
        // dateText and dateTextSql take no style argument, so the mark is set and Init run again
        // before the dates of each style.
        core::Init(2);
        for (const QDate& d : dates) {
            const QString stored = d.isValid() ? d.toString(Qt::ISODate) : QString(QLatin1String(""));
            // The one-row WITH gives the expression a column d to read, so the database formats
            // the bound text without needing a table.
            const QString sql = QStringLiteral("WITH t(d) AS (SELECT ?) SELECT ") + registers::dateTextSql(QStringLiteral("d")) +
                                QStringLiteral(" FROM t");
            const QString text = store::connection().scalar(sql, {stored}).toString();
            EXPECT_EQ(text, core::dateText(d)) << style << " " << stored.toStdString();
        }
    }
}
