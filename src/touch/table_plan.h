#pragma once
// The table plan: the form set that holds the table buttons and the command state, and the
// touch of one table (`tablebtn`'s execbtn Click) in set-up and ordering mode.

#include "touch/table_button.h"

#include <QDateTime>
#include <functional>
#include <map>
#include <vector>

namespace tav::touch {

enum TableCommand {
    TABLECMD_ORDER = 0,
    TABLECMD_CLEAR = 1,
    TABLECMD_RESERVE = 2,
    TABLECMD_CHANGE = 3,
    TABLECMD_SPLIT = 4,
    TABLECMD_MERGE = 5,
};

// The table-plan form set as the commands read and write it.
struct TablePlan {
    int pcmdtype = TABLECMD_ORDER;
    bool pTablesize = false, pTablemove = false;
    int pprepkno = 0;
    QString pNowareano;
    bool paddmode = false;
    QString pPklist;
    int poldpkno = 0;
    QString pOldtradeno, pOldtableno;
    QString paddtableno;
    int paddtablepk = 0;
    bool timerRunning = true;              // form1.timer1
    std::map<int, TableButton> buttons;    // tablectn.Tablebtn<key>
    std::vector<Row> tstable_v;            // the plan's rows, read in set-up mode
    QString getkey[12];                    // set-up fields getkey2 .. getkey11

    TableButton* button(int key);
};

// The selection list: ,3,7,12.
bool listed(const QString& list, int key);
void appendKey(QString& list, int key);

// The opening of the ordering form `output4`.
struct OrderingCall {
    QString tableno, time, areano, userno;
    bool addmode = false;
};

// The verification form's answer.
struct Verification {
    QString userno, schno;
};

// The forms and programs that a touch opens, and the clock and workstation it runs under.
struct TablePlanHost {
    std::function<Verification(const QString& form)> verify;    // class2 / class3
    std::function<void(const OrderingCall&)> order;              // output4, waited for
    // sptable: the user divides the table into work rows (the fields of `tstable`; one of them
    // keeps the parent's number). False when the user gives up.
    std::function<bool(const QString& tableno, const QString& areano, int key, std::vector<Row>& pieces)> split;
    std::function<void()> startDisplay;                          // second-screen program, not waited for
    std::function<QDateTime()> now;
    QString workstation;                                         // the computer's network name
    QString secondScreen;                                        // path of Scr2_data.DBF
};

// The form's filling of the plan, and its refresh: one button per table of the area
// `pNowareano` (a piece of a split family at its piece position), shown by the display rule;
// the rows into `tstable_v`. A table already on the plan keeps its mode and its border, and
// the plan its command state (the chosen tables among them).
bool placeTables(TablePlan& plan, OrderingSource& source, const TablePlanSettings& s, const QDateTime& now);

// The touch of the table with key `key` on the plan. False when the entry check refuses it
// or a statement fails; true otherwise.
bool touchTable(TablePlan& plan, int key, OrderingSource& source, const TablePlanSettings& s, const TablePlanHost& host);

// How an attempt to open a table for ordering at a workstation came out.
enum class Claim { Taken, AlreadyOurs, Busy, Failed };
struct ClaimResult {
    Claim claim = Claim::Failed;
    QString opuser;   // the workstation ordering there when Busy
};
// Marks the table as ordered at `workstation` with one conditional update on the mark that was
// read, then reads the mark back, so that of two workstations opening one table at once only
// one gets it. A failed update (its box shown) lets the ordering go on unmarked.
ClaimResult claimTable(OrderingSource& source, const QString& areano, const QString& tableno, const QString& workstation);

}  // namespace tav::touch
