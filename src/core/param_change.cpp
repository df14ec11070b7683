/*
 * Finds changes by keeping a second copy of each parameter string in a global variable and
 * comparing the two character by character. The copies persist in the shared globals between
 * calls, so INIT has to run before COMP for the report to mean anything. COMP leaves them
 * untouched, and repeated calls therefore all report against the same INIT.
 */
#include "core/param_change.h"

#include "core/param_catalogue.h"
#include "core/global_catalogue.h"
#include "core/globals.h"
#include "core/params.h"
#include "platform/ui/msgbox.h"

namespace tav::core {

namespace {

// "_xsysmark2" -> "_ysysmark2".
QString snapshotName(const QString& stringName) { return QStringLiteral("_y") + stringName.mid(2); }

// The label of a string in the report: "<參 >" for the first, "<參2>" ... "<參0>".
QString label(const QString& stringName)
{
    const QString suffix = stringName.mid(QStringLiteral("_xsysmark").size());
    return QStringLiteral("<參%1>").arg(suffix.isEmpty() ? QStringLiteral(" ") : suffix);
}

// Before "000" and after "01" give "原長:3新長:2,   2:0/1,   3:0/^,": positions count from 1, and "^"
// fills in past the end of the shorter string. Equal strings give an empty text, which the caller
// uses to leave out the label.
QString differences(const QString& before, const QString& after)
{
    QString out;
    if (before.size() != after.size())
        out += QStringLiteral("原長:%1新長:%2,").arg(before.size()).arg(after.size());
    const int n = qMax(before.size(), after.size());
    for (int i = 0; i < n; ++i) {
        const QChar o = i < before.size() ? before.at(i) : QLatin1Char('^');
        const QChar c = i < after.size() ? after.at(i) : QLatin1Char('^');
        if (o != c)
            out += QStringLiteral("%1:%2/%3,").arg(i + 1, 4).arg(o).arg(c);
    }
    return out;
}

}  // namespace

QString chksysMark(const QString& kind)
{
    Globals& g = globals();
    const QString k = kind.trimmed().toUpper();
    if (k == QLatin1String("INIT")) {
        for (const QString& name : parameterStringNames())
            g.setText(snapshotName(name), g.text(name));
        return QStringLiteral("INIT");
    }
    if (k != QLatin1String("COMP"))
        return QStringLiteral("INIT");

    QString report;
    for (const QString& name : parameterStringNames()) {
        const QString part = differences(g.text(snapshotName(name)), g.text(name));
        if (!part.isEmpty())
            report += label(name) + part;
    }
    if (markIs(param::mark107_showchanges, "!")) {
        if (report.isEmpty())
            report = QStringLiteral("參數無異動");
        ui::msgbox(QStringLiteral("S") + report);
    }
    return report;
}

}  // namespace tav::core
