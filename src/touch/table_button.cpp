/*
 * Turns a table's row into the texts, colour, time bar and lights its button shows.
 * tablePlanSettings gathers the parameters once, and the other functions take them as an argument.
 * showRow sets what depends on the state and the bill, showTime what depends on the clock;
 * showTime needs the button's width to be set already, because the bar is a share of it.
 */
#include "touch/table_button.h"

#include "core/globals.h"
#include "core/params.h"
#include "platform/store/round.h"

#include <cmath>

namespace tav::touch {

QString stateDining() { return QStringLiteral("用餐中"); }
QString statePaid() { return QStringLiteral("已結帳"); }
QString stateReserved() { return QStringLiteral("保留中"); }

TablePlanSettings tablePlanSettings()
{
    // Cuts a fixed position and length out of a numbered parameter string. A blank or non-numeric
    // piece becomes 0 in the numeric settings below.
    const auto mark = [](const char* string, int position, int length) {
        return core::getNmark(QLatin1String(string), position, length).trimmed();
    };
    const auto colour = [](const char* name) { return static_cast<int>(core::globals().number(QLatin1String(name))); };
    TablePlanSettings s;
    s.poleDisplay = mark("3", 91, 1);
    s.servicePct = mark("7", 258, 5).toDouble();
    s.openForm = mark("7", 323, 1);
    s.showAmount = mark("7", 340, 1) == QLatin1String("1");
    s.compact = mark("7", 350, 1) == QLatin1String("0");
    s.warnPct = mark("8", 358, 2).toInt();
    s.warnPct2 = mark("8", 360, 2).toInt();
    s.verifyOpening = mark("8", 369, 1) == QLatin1String("0");
    const core::Value decimals = core::globals().get(QStringLiteral("camodec"));
    // The global may hold text or a number: non-blank text is parsed, otherwise the numeric value
    // is taken.
    s.camodec = decimals.toText().trimmed().isEmpty() ? static_cast<int>(decimals.toNumber()) : decimals.toText().trimmed().toInt();
    s.emptyColour = colour("_xEmptyColor");
    s.useColour = colour("_xUseColor");
    s.payColour = colour("_xPayColor");
    s.saveColour = colour("_xSavecolor");
    return s;
}

int stateColour(const QString& state, double own, const TablePlanSettings& s)
{
    if (state == stateDining())
        return s.useColour;
    if (state == statePaid())
        return s.payColour;
    if (state == stateReserved())
        return s.saveColour;
    // Reached by a table in none of the three states; its own colour wins over the general empty
    // colour when above 0.
    return own > 0 ? static_cast<int>(own) : s.emptyColour;
}

QString guestsText(double people, double amount, const QString& state, const TablePlanSettings& s)
{
    QString t = QString::number(static_cast<qlonglong>(people)) + QStringLiteral("人");
    if (s.showAmount && amount != 0) {
        double shown = amount;
        // An unpaid table shows the amount with the service percentage added: 1000 at 10 percent
        // with camodec 0 reads $1100. A paid table shows the stored amount as it is.
        if (state != statePaid() && s.servicePct != 0)
            shown = store::round(amount * (1 + s.servicePct * 0.01), s.camodec);
        t += QLatin1Char('$') + QString::number(shown, 'f', s.camodec);
    }
    return t;
}

double elapsedShare(const QString& intime, double usetime, const QDateTime& now)
{
    // Also keeps the division below from a zero divisor.
    if (usetime <= 0)
        return 0;
    // Hours are the first two characters and minutes the fourth and fifth. A text that makes no
    // valid time counts as midnight.
    const QTime at(intime.left(2).toInt(), intime.mid(3, 2).toInt(), 0);
    QDateTime opened(now.date(), at.isValid() ? at : QTime(0, 0));
    // Opened at 23:30 and seen at 00:15, the table would lie ahead of now; moved back a day it has
    // run 45 minutes.
    if (opened > now)
        opened = opened.addDays(-1);
    const qint64 minutes = opened.secsTo(now) / 60;
    // Cut, not rounded, to four decimals: 50 of 120 minutes gives 0.4166.
    return std::trunc(std::abs(static_cast<double>(minutes) / usetime) * 10000.0) / 10000.0;
}

void showShare(TableButton& b, double share, const TablePlanSettings& s)
{
    b.timebarWidth = b.width * share;
    // A first threshold of 0 means the default of 80 percent, while a second threshold of 0
    // switches the second light off. Both lights need a share strictly above their threshold.
    const double first = s.warnPct == 0 ? 0.8 : s.warnPct * 0.01;
    b.notelight = share > first;
    b.notelight2 = s.warnPct2 != 0 && share > s.warnPct2 * 0.01;
}

void showRow(TableButton& b, const Row& row, const TablePlanSettings& s)
{
    b.pnowcond = text(row, "nowcond").trimmed();
    b.tbnowcond = b.pnowcond;
    b.tbintime = text(row, "intime").trimmed();
    b.tbinpno = guestsText(number(row, "inpeople"), number(row, "tamount"), b.pnowcond, s);
    if (number(row, "prncond") == 1)
        b.prnlight = true;
    b.fill = stateColour(b.pnowcond, number(row, "tbcolor"), s);
}

double showTime(TableButton& b, const Row& row, const TablePlanSettings& s, const QDateTime& now)
{
    const QString intime = text(row, "intime").trimmed();
    // Without an open time the bar and the lights keep their previous values.
    if (intime.isEmpty())
        return 0;
    const double usetime = number(row, "usetime");
    double share = 0;
    if (usetime > 0) {
        share = elapsedShare(intime, usetime, now);
        showShare(b, share, s);
    }
    // Set both ways, so the light can also go off here, whereas showRow only turns it on.
    b.prnlight = number(row, "prncond") == 1;
    return share;
}

void applyTableFont(TableButton& b, const QString& fontText)
{
    const QString t = fontText.trimmed();
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma < 0)
        return;
    const QString name = t.left(comma);
    const qsizetype second = t.indexOf(QLatin1Char(','), comma + 1);
    if (name.trimmed().isEmpty())
        return;
    b.fontName = name;
    // "Font,12," has its commas at 4 and 7, so the two characters from position 5 give size 12.
    if (second >= 0)
        b.fontSize = t.mid(comma + 1, second - comma - 1).trimmed().toDouble();
}

}  // namespace tav::touch
