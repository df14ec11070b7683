#pragma once
// Taking invoice numbers from a bought range (`recpseq`): the next number of a range's
// current-number field, peeked without a lock or taken under the range table's file lock.

#include <QString>

namespace tav::invoices {

// The answer of a take from a range whose current number has reached its end.
inline const QString kNoData = QStringLiteral("NODATA");

// `lctablename` the range table, `lcseqfield` its current-number field (`nowcount3` or
// `nowcount2`), `lcinit` the track field put in front (`rphead3` or `rphead2`), `lctype` "1"
// take or "0" peek, `lcpseqno` unread, `lntmark` 1 (end `final3`) or 2 (end `final2`),
// `crptemp` the range serial. Returns the track followed by the current number plus one in
// the current-number field's width ("AB12345649"). A take writes that number back as the
// current number under the table's file lock, in a transaction of its own, and returns
// kNoData (writing nothing) when the current number has reached the end or no range has the
// serial. A blank current number counts as the range's first number less one. Empty text,
// after a message (numberTakingLastError()), when the table or fields are unknown or the
// table cannot be used.
QString getrecp(const QString& lctablename, const QString& lcseqfield, const QString& lcinit,
                const QString& lctype, const QString& lcpseqno, int lntmark, const QString& crptemp);

// The older number routine, kept for numeric current-number fields though nothing calls it:
// the first range of `lctitleno` whose begin and end months are `lcbmonth` and `lcemonth`,
// its track and current number (the first number while the current one is 0) of copy type
// `lcrecptype` ("3" or "2"); unless `lctype` is "0" that same number is written back as the
// current number under the table's file lock. It hands out no number: false, after a
// message, when the table, the fields or the range cannot be had.
bool getrecno(const QString& lctablename, const QString& lctype, const QString& lctitleno, const QString& lcbmonth,
              const QString& lcemonth, const QString& lcrecptype);

// Why the last getrecp or getrecno failed.
QString numberTakingLastError();

}  // namespace tav::invoices
