#pragma once
// The builders of the three databases. Each makes its database new and empty in the data
// folder from the catalogue: the database, every table with its tags, every view, each step
// on the status line ("Creating database...", "Creating table OUTRECP...", "Creating view
// OUTRECP_V...", "Finished."). An existing database of that name is replaced once the new
// one is complete; its rows are gone (the caller saves them first). No builder copies data.

#include <QString>
#include <functional>

namespace tav::schema {

using StatusLine = std::function<void(const QString& message)>;

// The builders' status line: a wait window that does not wait.
void DisplayStatus(const QString& lcmessage);

// The database files in a data folder.
QString databaseFile(const QString& dataDir, const QString& database);

bool _indextx(const QString& dataDir, QString* error = nullptr, const StatusLine& status = DisplayStatus);
bool _indexst(const QString& dataDir, QString* error = nullptr, const StatusLine& status = DisplayStatus);
bool _indexga(const QString& dataDir, QString* error = nullptr, const StatusLine& status = DisplayStatus);
// All three, empty, in the order st, ga, tax; stops at the first that fails.
bool _index(const QString& dataDir, QString* error = nullptr, const StatusLine& status = DisplayStatus);

// The installation rows of the code tables appended to the databases of the data folder, in
// one transaction: all of them or, on a failure, none. A table that already holds rows is
// left as it is.
bool loadInstallationRows(const QString& dataDir, QString* error = nullptr);

// What a new site folder needs: the three databases built and the installation rows loaded
// (the callback of core::prepareSite).
bool buildSiteDatabases(QString& error);

}  // namespace tav::schema
