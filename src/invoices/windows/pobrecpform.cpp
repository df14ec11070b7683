/*
 * Prints the allowance certificate for one return document, on the sales or the purchase side as
 * fixed at construction. The document number comes from a global and is locked in its box. The
 * header row comes from the session of a calling window that holds the view, or from a view opened
 * and positioned here. Preparing a run turns that row and the company's record into report
 * variables, then fills a work table for the same number.
 */
#include "invoices/windows/pobrecpform.h"

#include "core/dates.h"
#include "core/globals.h"
#include "invoices/windows/print_caller.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"

#include <QSqlQuery>

namespace tav::invoices::windows {

namespace {

// False for a null cursor as well as for one standing before the first or after the last row, so
// callers may read values once this is true.
bool onRow(const store::Cursor* c) { return c && !c->eof() && !c->bof(); }

QString trimmedText(const QVariant& v) { return v.toString().trimmed(); }

framework::PrintDeclaration declaration(CertificateSide side)
{
    // Both sides print on the same report; only the window name and the caption differ.
    const bool sales = side == CertificateSide::Sales;
    framework::PrintDeclaration d;
    d.name = sales ? QStringLiteral("pobrecpform") : QStringLiteral("pipbrecpform");
    d.caption = sales ? QStringLiteral("銷退折讓資料列印") : QStringLiteral("進退發票資料列印");
    d.report = QStringLiteral("rpdisrecp");
    d.criteria = {{.kind = framework::ControlKind::getkey, .name = QStringLiteral("billno"),
                   .label = QStringLiteral("序        號"), .width = 10, .place = {.row = 0, .column = 0}}};
    return d;
}

// The company's name, address and business number; empty texts when it is missing.
QStringList companyParty(const QString& titleno)
{
    // Three entries exist from the start because the caller reads positions 0 to 2 with at(),
    // which needs them present even when no company is found.
    QStringList party{QString(), QString(), QString()};
    QSqlQuery& q = store::connection().prepared(QStringLiteral("SELECT titlename, addresss, idno FROM ga.company WHERE titleno = ?"));
    q.addBindValue(titleno);
    if (q.exec() && q.next())
        party = {trimmedText(q.value(0)), trimmedText(q.value(1)), trimmedText(q.value(2))};
    // The values have been copied into the list by now, so the result set can be released.
    q.finish();
    return party;
}

}  // namespace

Pobrecpform::Pobrecpform(CertificateSide side)
    : PrintWindow(declaration(side)),
      m_side(side),
      m_header(side == CertificateSide::Sales ? QStringLiteral("obrecp_v") : QStringLiteral("ipbrecp_v"))
{
    // The number must be in the box before the seek below, which reads it back through billno().
    // Disabling the box keeps the number in step with the document the header was positioned on.
    criteria()->setValue(QStringLiteral("billno"), core::globals().text(QStringLiteral("cBillno")));
    criteria()->control(QStringLiteral("billno"))->setEnabled(false);
    // With a caller, its session is shared and the header stays on the row the caller has chosen,
    // so no seek is made. Without one, the view is opened here and moved to the number.
    if (framework::stdforms* caller = callerHolding(m_header, this)) {
        shareSession(caller->session());
        m_fromCaller = true;
    } else if (store::Cursor* header = session().openView(m_header)) {
        header->seek({{QStringLiteral("billno")}}, {billno()});
    }
}

QString Pobrecpform::billno() const { return criteria()->value(QStringLiteral("billno")).toString().trimmed(); }

bool Pobrecpform::prepareRun(framework::PrintRun& run, QVariantMap& v)
{
    store::DataSession& s = session();
    store::Cursor* header = s.cursor(m_header);
    // The row counts only if it carries the number shown. Both sides are trimmed, so a stored
    // "A001" padded with blanks still matches "A001".
    const bool onDocument = onRow(header) && trimmedText(header->value(QStringLiteral("billno"))) == billno();
    // Off the document each field reads as an empty QVariant, so texts come out blank and amounts
    // as 0 instead of showing another document's figures.
    auto field = [&](const char* name) { return onDocument ? header->value(QString::fromLatin1(name)) : QVariant(); };
    const bool sales = m_side == CertificateSide::Sales;
    const QDate date = field("datadate").toDate();
    const core::Value d = core::Value::date(date);
    v.insert(QStringLiteral("cBillno"), billno());
    v.insert(QStringLiteral("dDate"), date);
    v.insert(QStringLiteral("lcYear"), core::getdate(QStringLiteral("D"), d, "0", "0", "0", "Y").toText());
    v.insert(QStringLiteral("lcMon"), core::getdate(QStringLiteral("D"), d, "0", "0", "0", "M").toText());
    v.insert(QStringLiteral("lcDay"), core::getdate(QStringLiteral("D"), d, "0", "0", "0", "D").toText());
    const QString titleno = trimmedText(field("titleno"));
    const QStringList company = companyParty(titleno);
    // Uses the same order as companyParty: name, address, business number. Either list can
    // therefore stand as issuer or receiver below. On the sales side the company issues and the
    // customer receives; on the purchase side the supplier issues and the company receives.
    const QStringList other{trimmedText(field(sales ? "ctmname" : "supname")), trimmedText(field("addressr")),
                            trimmedText(field("idno"))};
    // The issuer of the invoices, and the party that returns or receives the allowance.
    const QStringList& issuer = sales ? company : other;
    const QStringList& receiver = sales ? other : company;
    v.insert(QStringLiteral("cTname"), issuer.at(0));
    v.insert(QStringLiteral("cTaddr"), issuer.at(1));
    v.insert(QStringLiteral("cTidno"), issuer.at(2));
    v.insert(QStringLiteral("cCtmname"), receiver.at(0));
    v.insert(QStringLiteral("cAddresss"), receiver.at(1));
    v.insert(QStringLiteral("cIdno"), receiver.at(2));
    // Only the code that fits the side is passed: cCtmno for sales, cSupno for purchases.
    if (sales)
        v.insert(QStringLiteral("cCtmno"), trimmedText(field("ctmno")));
    else
        v.insert(QStringLiteral("cSupno"), trimmedText(field("supno")));
    v.insert(QStringLiteral("nAmount"), field("amount").toDouble());
    v.insert(QStringLiteral("nTax"), field("tax").toDouble());
    v.insert(QStringLiteral("nTamount"), field("tamount").toDouble());
    v.insert(QStringLiteral("cTitleno"), titleno);
    v.insert(QStringLiteral("nTotpage"), -1.0);

    const QString work = run.workTable(certificateFields());
    if (work.isEmpty())
        return false;
    QString error;
    // The fill gets the number from the box, the same one the header row was checked against, so
    // lines and header figures belong to one document.
    if (!fillCertificate(s, work, m_side, billno(), &error)) {
        ui::msgbox(QStringLiteral("W折讓資料整理失敗,請重試!") + error);
        return false;
    }
    s.select(work);
    return true;
}

}  // namespace tav::invoices::windows
