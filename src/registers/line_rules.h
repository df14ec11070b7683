#pragma once
// The line rules of the VAT registers: one engine for the output lines (formats 31 to 38)
// and the input lines (21 to 29), each side's checks listed per format as data. A line, its
// context and a prompter go in; the messages shown, their answers and whether the line
// failed or stopped the save come out. The engine reads no table itself: the track look-up
// comes with the context.

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace tav::registers {

enum class Register { Output, Input };

// The fields of a register line that the rules read.
struct RegisterLine {
    double line_no = 0;
    QString recpfmt;
    QDate recpdate;
    QString recphead;
    QString recpno3;
    QString erecpno;
    double amount = 0;
    double tax = 0;
    QString idno;
    double totbill = 0;
    QString taxno;
    int tmark = 0;
    QString recpnoe;
    QString staxno;
    int smoke = 0;
    QString seatax;
};

// Whether a track exists: `taxtype` '3' or '2' (a null QChar: any class), `monthno` the
// period (empty: any period), `recphead` the track letters.
using TrackLookup = std::function<bool(QChar taxtype, const QString& monthno, const QString& recphead)>;

struct RuleContext {
    Register side = Register::Output;
    bool chktran = false;    // the output entry turns two-copy documents into three-copy lines
    bool passMark = false;   // failing checks are warnings only
    bool salesImport = false;   // the sales-data import's variant of the output rules
    TrackLookup trackExists;
};

// Shows one message (its first letter the box kind) and gives the msgbox result (6 = Yes).
using Prompter = std::function<int(const QString& text)>;
// The prompter of the windows: the platform's msgbox.
Prompter msgboxPrompter();

struct RuleMessage {
    QString text;
    int answer = 0;
    bool failed = false;
};

struct LineOutcome {
    QList<RuleMessage> messages;
    int failures = 0;
    bool stopped = false;   // a failure without the pass mark: the save stops
};

// Runs the checks of the line's format in their order. A format outside the side's own
// (31-38, 21-29) is refused with a message that names the line, whatever the pass mark;
// a blank format has no checks (the save drops such lines).
LineOutcome checkLine(const RegisterLine& line, const RuleContext& context, const Prompter& prompter);

// Whether `format` is one of the side's codes.
bool isOwnFormat(Register side, const QString& format);

// "W項次 [ <n> ] " with the line number right-aligned in ten positions (kind 'W' or 'Y').
QString linePrefix(QChar kind, double lineNo);

// 5% of the amount in whole units, halves away from zero.
double fivePercent(double amount);

}  // namespace tav::registers
