#pragma once
// The maintenance table list: the 60 tables that packing, re-indexing and the refill walk,
// database by database in a fixed order, with the names written as the list writes them
// (ST and GA tables in capitals, TAX tables in small letters). Progress is always counted
// against the whole list; the tables of a database skipped as linked count as done.

#include <QString>
#include <QStringList>
#include <vector>

namespace tav::schema {

struct MaintenanceDatabase {
    QString name;        // "ST", "GA", "TAX": as messages name it
    QString database;    // "st", "ga", "tax": the catalogue's and the file's name
    QStringList tables;  // as the list writes them
};

inline constexpr int kMaintenanceTables = 60;

const std::vector<MaintenanceDatabase>& maintenanceList();

// Whether the local copy of a database is left alone because a linked product supplies
// it: ST and GA with parameter 213 "1", GA with parameter 333 "1".
bool skippedAsLinked(const MaintenanceDatabase& database);

// The databases that a step works on now, in list order.
std::vector<const MaintenanceDatabase*> processedDatabases();

// The percent box: the whole percent of `done` out of 60, right-aligned in four
// characters, then "%" ("  28%", " 100%").
QString progressText(int done);

}  // namespace tav::schema
