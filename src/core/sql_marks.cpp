/*
 * Moves the parameter strings between the globals and the server's sysinit table, one at a time
 * when saving and together when loading. Every statement goes through sqlrun, which has already
 * told the user of a failure when a negative code comes back.
 */
#include "core/sql_marks.h"

#include "core/global_catalogue.h"
#include "core/globals.h"
#include "core/sql_pass.h"

namespace tav::core {

namespace {

constexpr int kStringLength = 500;

// The column of a parameter string: its global's name without "_x".
QString columnOf(const QString& globalName) { return globalName.mid(2); }

}  // namespace

int savesqlmark(const QString& program, const QString& stringName)
{
    const QString name = stringName.trimmed().toLower();
    QString global;
    // " SYSMARK2 " is trimmed and lowered to "sysmark2", which matches the global "_xsysmark2".
    for (const QString& g : parameterStringNames())
        if (columnOf(g) == name)
            global = g;
    if (global.isEmpty())
        return -4;
    // This read decides between updating the program's row and inserting one.
    SqlRows row;
    if (!sqlrun(QStringLiteral("SELECT prgname FROM sysinit WHERE prgname = ?"), {program}, &row))
        return -1;
    // A string of 3 characters gets 497 blanks; one of 600 loses its last 100.
    const QString value = globals().text(global).leftJustified(kStringLength, QLatin1Char(' '), true);
    // The column name comes from the fixed list above, never from the caller's text.
    if (!row.rows.isEmpty()) {
        if (!sqlrun(QStringLiteral("UPDATE sysinit SET %1 = ? WHERE prgname = ?").arg(name), {value, program}))
            return -2;
    } else if (!sqlrun(QStringLiteral("INSERT INTO sysinit (prgname, %1) VALUES (?, ?)").arg(name), {program, value})) {
        return -3;
    }
    return 1;
}

int getsqlmark(const QString& program)
{
    const QStringList globalsNames = parameterStringNames();
    QStringList columns;
    for (const QString& g : globalsNames)
        columns << columnOf(g);
    SqlRows row;
    if (!sqlrun(QStringLiteral("SELECT %1 FROM sysinit WHERE prgname = ?").arg(columns.join(QStringLiteral(", "))),
                {program}, &row))
        return -1;
    if (row.rows.isEmpty())
        return -2;
    // Columns were selected in the order of the names, so one index serves both. A null column
    // loads as 500 blanks.
    for (int i = 0; i < globalsNames.size(); ++i)
        globals().setText(globalsNames[i],
                          row.rows.first().value(i).toString().leftJustified(kStringLength, QLatin1Char(' '), true));
    return 1;
}

}  // namespace tav::core
