#pragma once
// Document counters: the next number of a document kind, peeked when a document is made
// and taken under the counter table's file lock when it is saved.

#include <QString>

#include <functional>

namespace tav::core {

// One-row counters (`seqno`, `tseqno`): `field` holds a prefix letter and a five-digit
// serial. Mode "1" takes the next number under the file lock and stores it; any other
// mode peeks without a lock. An empty table gets its blank row first. Returns the prefix
// and the next serial ("B00001"); empty text, after a message, when the serial would pass
// 99999 or the table cannot be used.
QString getbotno(const QString& table, const QString& field, const QString& prefix, const QString& mode,
                 const QString& currentNumber = QString());

// Keyed counters (`oseqno`, `tobseqno`, `ibseqno`): one row per key whose field holds the
// key and the serial last taken under it. The next number is the key and the serial plus
// one in `serialDigits` digits; mode "1" takes it under the file lock (a new key adds its
// row), any other mode peeks. `style` is kept for the callers' two layouts ("0" ten
// characters, "1" key plus serial), which this gives alike. Returns `leading` and the
// number; empty text, after a message, when the serial would outgrow its digits (it is
// never carried into the key) or the table cannot be used.
QString getbotn(const QString& table, const QString& field, const QString& leading, const QString& mode,
                const QString& currentNumber, const QString& key, int serialDigits, const QString& style);

// Runs `work` the way every take of a number runs: `table` (of the catalogue) opened shared
// for the call, its file lock held (waited for behind "S目前檔案被鎖定,請重試"), and one
// transaction of the table's database alone around `work`, committed when it returns true.
// False, after a message (countersLastError()), when the lock, the work or the commit fails.
bool underTableLock(const QString& table, const std::function<bool()>& work);

// Why the last counter call gave empty text.
QString countersLastError();

}  // namespace tav::core
