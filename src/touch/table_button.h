#pragma once
// One table of the table plan (`tablebtn`) as the table commands leave it: its properties,
// its texts, its fill colour, its time bar and lights, its selection border. The button
// widget paints these values; the commands work on them alone.

#include "touch/ordering_source.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tav::touch {

constexpr int BIND_ALONE = 0, BIND_MERGED = 1, BIND_SPLIT = 2;   // tablebind

// The border of `execbtn`: plain, red (set-up), blue (chosen), green (joining a merge).
enum class Border { Plain, SetUp, Chosen, Joining };

// The state texts of a table.
QString stateDining();     // 用餐中
QString statePaid();       // 已結帳
QString stateReserved();   // 保留中

// What the table plan reads of the globals and the parameters.
struct TablePlanSettings {
    QString poleDisplay;        // mark3_91_poledisplay
    double servicePct = 0;      // mark7_258_servicepct
    QString openForm;           // mark7_323_openform
    bool showAmount = false;    // mark7_340_showamount "1"
    bool compact = false;       // mark7_350_compactbtn "0"
    int warnPct = 0;            // mark8_358_warnpct
    int warnPct2 = 0;           // mark8_360_warnpct2
    bool verifyOpening = false; // mark8_369_noopencheck "0"
    int camodec = 0;
    int emptyColour = 0, useColour = 0, payColour = 0, saveColour = 0;   // _xEmptyColor ...
};
TablePlanSettings tablePlanSettings();

struct TableButton {
    bool visible = true;
    int ppkno = 0;
    int prunmode = 0;
    QString pnowtableno;
    int pusetime = 0;
    QString pbtableno;
    int ptablebind = BIND_ALONE;
    QString pnowcond;

    double top = 0, left = 0, width = 0, height = 0;   // the button, `execbtn` and `tableform`
    int curvature = 0;                                 // tableform's corner curvature (tbtype)
    int fill = 0;                                      // tableform's fill colour
    QString tbname;                                    // number and name
    double nameWidth = 0;
    bool compact = false;                              // name at (5, 3), time at 14, no state
    QString fontName;
    double fontSize = 0;
    QString tbintime = QStringLiteral("NOSHOW");
    QString tbinpno = QStringLiteral("NT$10000");
    QString tbnowcond = QStringLiteral("  ");
    bool nowcondVisible = true, inpnoVisible = true;
    Border border = Border::Plain;
    double timebarWidth = 0;
    bool notelight = false, notelight2 = false, prnlight = false;
};

// The fill colour of a state; `own` is the table's own colour of a free table (0 or less none).
int stateColour(const QString& state, double own, const TablePlanSettings& s);
// The guests text: 4人, or 4人$1100 with the amount shown.
QString guestsText(double people, double amount, const QString& state, const TablePlanSettings& s);
// The elapsed share of the allowed time of a table opened at `intime` (HH:MM) today, or
// yesterday when that moment is still ahead: a table opened before midnight keeps counting.
double elapsedShare(const QString& intime, double usetime, const QDateTime& now);
// Sets the bar and the warning lights for a share against the shape's width.
void showShare(TableButton& b, double share, const TablePlanSettings& s);

// The display rule's texts, bill light and colour: a `tstable` row on its button, with the
// row's own colour for a free table.
void showRow(TableButton& b, const Row& row, const TablePlanSettings& s);
// The display rule's time bar and lights for a row with an open time; the share of the
// allowed time (0 without an open time or an allowed time).
double showTime(TableButton& b, const Row& row, const TablePlanSettings& s, const QDateTime& now);

// The font of `tbname` from a font text: name, comma, size, comma; the size only with the
// second comma; nothing without a comma or with a blank name.
void applyTableFont(TableButton& b, const QString& fontText);

}  // namespace tav::touch
