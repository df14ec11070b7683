#pragma once
// The invoice media file `<folder>/<business number>.txt`: one 80-character line (81 with the
// three-digit year) for every register line of a company's entries of a period, output
// register, input register, or both in one file (input lines first, one running number).

#include "filing/media_file.h"

#include <QByteArray>
#include <QString>

namespace tav::filing {

enum class MediaSide { Output, Input, Combined };

struct InvoiceMediaRequest {
    MediaSide side = MediaSide::Output;
    QString period;     // as typed; compared with the entries' period over the shorter length
    QString titleno;    // the company's code
    QString folder;     // as typed
    bool threeDigitYear = true;
};

// The lines of the file, each ended by CR LF, in the order written. False after the message
// that stops the run (no line of the side, a line that cannot be written: naming it).
bool invoiceMediaBytes(const InvoiceMediaRequest& request, const MediaCompany& company, QByteArray* bytes);
// The same lines written into `file` as they are laid out (not put in place): a file of any
// length is never held whole. A write that failed is left in `file` for putMediaFile() to tell.
bool writeInvoiceMedia(const InvoiceMediaRequest& request, const MediaCompany& company, WholeFile& file);

// The whole run of the confirm button: folder, criteria, company, lines, overwrite question,
// the write and its message. The file name written ("12345675.txt"), or empty when the run
// stopped (after its message) and nothing was written.
QString makeInvoiceMedia(const InvoiceMediaRequest& request);

}  // namespace tav::filing
