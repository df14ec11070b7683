#pragma once
// Damage that reads and writes meet: SQLite's "damaged" (SQLITE_CORRUPT), "not a database"
// (SQLITE_NOTADB) or an I/O error of the disk (SQLITE_IOERR). SQLite's error log hears every
// such failure in the process, whichever way its statement ran (the store's statements, Qt SQL
// queries of any caller), and tells the listener; the connection finds which of its databases
// it was (database.h).

#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3;

namespace tav::store {

// Whether a failure of this SQLite result code (primary or extended) is damage.
bool isDamageCode(int sqliteCode);

// Called whenever damage is met: from SQLite's error log (inside SQLite, on the thread of the
// failing statement: it may call no SQLite function) and when the connection places damage.
// The windows use it to look, once the event at hand is done, which database it was.
void setDamageListener(std::function<void()> listener);
void tellDamage();

// How many failures SQLite's error log has counted as damage in this process.
quint64 damageLogged();

// The schemas ("main", "st", "ga") whose tables `sql` reads or writes, from SQLite's plan of
// the statement on `db`; empty when it names none of them or does not prepare.
QStringList schemasOfStatement(sqlite3* db, const QString& sql);

// A quick check of one schema of `db` (`PRAGMA <schema>.quick_check(1)`): 0 when it is sound,
// the damage code when it is not (SQLITE_CORRUPT for a finding), -1 when the check could not
// run for another cause (another workstation's lock). `finding` receives SQLite's first finding.
int quickCheck(sqlite3* db, const QString& schema, QString* finding = nullptr);

}  // namespace tav::store
