#pragma once
// The data-link switch of `delst`: the data folder copied into `bak` (and into a dated
// folder of its own there), then the local databases that the stock and ledger links
// replace erased, while every database is held exclusively. Nothing is erased unless the
// linked folders hold those databases and every copy was made whole.

#include <QStringList>

namespace tav::master {

// The databases that the links in the parameters replace: "st" and "ga" with the stock
// link, "ga" with the ledger link.
QStringList linkedDatabases();

// Runs the switch, showing every message; true when it is done and the program is to end.
bool switchDataLink();

}  // namespace tav::master
