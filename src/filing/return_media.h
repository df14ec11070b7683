#pragma once
// The return media file `<folder>/<business number>.TET`: one 1080-character record for every
// 403 return and then every 401 return of a company whose period agrees with the period
// typed, laid out by the template table `busidbf`, its amounts in signed zoned decimal.

#include "filing/media_file.h"

#include <QByteArray>
#include <QString>

namespace tav::store {
class Cursor;
}

namespace tav::filing {

struct ReturnMediaRequest {
    QString period;    // as typed (four characters); written unchanged
    QString titleno;
    QString folder;
};

// Whether a return's period (its year and month, each trimmed, joined) agrees with the typed
// one over the length of the shorter; a return without a period agrees with none.
bool returnPeriodMatches(const QString& typed, const QString& recpdatey, const QString& recpdatem);

// The records of the company's returns of the period, each ended by CR LF. False after the
// message that stops the run (no return, a box that does not fit its field, naming it).
bool returnMediaBytes(const ReturnMediaRequest& request, const MediaCompany& company, QByteArray* bytes);

// The whole run of the confirm button; the file name written ("12345675.TET"), or empty
// when the run stopped (after its message) and nothing was written.
QString makeReturnMedia(const ReturnMediaRequest& request);

}  // namespace tav::filing
