#include "registers/date_text_sql.h"

#include "core/init.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

namespace tav::registers {

// The program's text of one date whose parts are all told apart by their digits gives the
// order of the parts, their widths and the marks between them.
QString dateTextSql(const QString& column)
{
    const QString sample = core::dateText(QDate(2999, 11, 22));
    static const QRegularExpression parts(QStringLiteral("(\\d+)|(\\D+)"));
    QStringList sql;
    for (auto m = parts.globalMatch(sample); m.hasNext();) {
        const auto part = m.next();
        const QString digits = part.captured(1);
        if (digits.isEmpty())
            sql << QLatin1Char('\'') + part.captured(2).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
        else if (digits == QLatin1String("22"))
            sql << QStringLiteral("substr(%1, 9, 2)").arg(column);
        else if (digits == QLatin1String("11"))
            sql << QStringLiteral("substr(%1, 6, 2)").arg(column);
        else if (digits == QLatin1String("2999"))
            sql << QStringLiteral("substr(%1, 1, 4)").arg(column);
        else if (digits == QLatin1String("99"))
            sql << QStringLiteral("substr(%1, 3, 2)").arg(column);
        else   // the year of the Republic of China, at least three digits
            sql << QStringLiteral("printf('%03d', CAST(substr(") + column + QStringLiteral(", 1, 4) AS INTEGER) - 1911)");
    }
    return QStringLiteral("CASE WHEN %1 = '' THEN '' ELSE %2 END").arg(column, sql.join(QLatin1String(" || ")));
}

}  // namespace tav::registers
