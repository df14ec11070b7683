#pragma once
// The rows of an allowance certificate: the saved lines of a sales return or allowance
// (`obritem`) or of a purchase return or allowance (`ipbritem`), ordered by the invoice
// each line refers to, four lines to a form.

#include <QString>
#include <QStringList>

namespace tav::store {
class DataSession;
}

namespace tav::invoices {

enum class CertificateSide { Sales, Purchase };

// The lines on one form.
inline constexpr int certificateRows = 4;

// The work table's fields, in order; the last, `recpdatetext`, is the invoice date as the
// program shows it.
const QStringList& certificateFields();

// Fills the work table `alias` (made of certificateFields()) with the saved lines of
// document `billno` of `side`, each joined to its saved header, then the blank rows up to
// a whole form. False with `error` when a row cannot be written.
bool fillCertificate(store::DataSession& session, const QString& alias, CertificateSide side, const QString& billno,
                     QString* error);

}  // namespace tav::invoices
