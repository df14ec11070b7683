#pragma once
// Table opening and locks of the runtime library, on a data session's selected table.
//
// A lock request that meets another workstation's lock is polled for a moment, then the
// user is told ("S目前檔案被鎖定,請重試" / "S目前記錄被鎖定,請重試") and the request made
// again after OK, without limit: the caller goes on with the lock held.

#include "platform/store/data_session.h"

#include <QString>
#include <chrono>

namespace tav::core {

// The retry of a lock request that meets another workstation's lock: polled every
// kLockPoll (waiters take turns, so none starves; the first in turn polls more often), and
// after each second of refusals `message` ("S目前檔案被鎖定,請重試") is shown and the
// request made again, without limit.
inline constexpr std::chrono::milliseconds kLockPoll{2};
store::KeepTrying lockRetry(const QString& message);

// Opens the table `ctablename` (a table of the catalogue by name, or a work table by its
// temporary file name) shared, under its own name as alias, and selects it. False, with
// the store's error in session.lastError(), when it is missing or held exclusively elsewhere.
bool openfile(store::DataSession& session, const QString& ctablename);

// Opens `ctablename` exclusively. When the caller's session already holds an alias of that
// name, "W檔案使用中(<name>)" is shown and nothing is opened. False as well while any other
// open of the table exists, in this program or at another workstation.
bool openonly(store::DataSession& session, const QString& ctablename);

// Locks the selected table whole / its current row, retrying as above. False only when the
// selected cursor has no table lock (a work table or a query) or the lock file fails.
bool lockfdb(store::DataSession& session);
bool lockrdb(store::DataSession& session);
// Appends a blank row to the selected table (written at once), makes it current and locks it.
bool appenddb(store::DataSession& session);
// Releases every record and file lock of this workstation on the selected table.
void unlockdb(store::DataSession& session);

// Closes the alias `name` when it is open in the session, drops the work table and erases
// every file of the temporary file name `name` with any extension.
void erasetemp(store::DataSession& session, const QString& name);
// alias "0": closes the alias named by `file`; "1": closes it and erases the files of
// `file`; any other: closes `alias` and erases the files of `file`.
void deltemp(store::DataSession& session, const QString& file, const QString& alias);

// Does nothing: the load step of the pick, browse and print windows.
void nothing();
// Enter (13) in COND_NEW (1) or COND_EDIT (3) moves on like the down arrow.
void appendkey(int keycode, int condflag);

}  // namespace tav::core
