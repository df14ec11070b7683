#pragma once
// The entries of a brought-in period beyond the first, checked and saved set-based: a run of
// entries at a time, their lines staged in a temporary table, the facts of the run's lines
// read by one statement each over them, and each entry's questions asked in line order as the
// save of the entry on screen asks them; then all of them written in one transaction (per
// entry its serial, its header row, the duplicate test made again and its lines by one
// INSERT ... SELECT), or none. Only the run at hand is held as lines; the rest are staged.
// Every message of an entry names the entry and the invoice it is about
// ("W第 3 筆資料 發票 AB00002100: 項次 ..."), as the entry on screen is another one.

#include "registers/bring_in.h"

#include <QString>
#include <QStringList>

namespace tav::store {
class Cursor;
}

namespace tav::registers {

struct FurtherEntries {
    QStringList saved;    // the numbers of the further entries saved
    int stoppedPart = 0;  // the entry (2 to n) that kept them all from being saved; 0 when none did
    QString stoppedAt;    // the invoice of that entry whose question or refusal did
    QString failure;      // the error text of the read, write or commit that failed; empty when none did
    QString firstUnsaved; // with a failure: the first invoice of the further entries (none of them saved)
};

// Saves the entries of `lines` but the first as new entries of the header row `header` (its
// current row, of the view `headerView`; the lines of the view `itemView`): the company,
// period, date, clerk and conversion marks copied from it. The lines are let go once staged.
FurtherEntries saveFurtherEntries(Register side, const store::Cursor& header, const QString& headerView, const QString& itemView,
                                  BroughtLines lines, const Prompter& prompter);

}  // namespace tav::registers
