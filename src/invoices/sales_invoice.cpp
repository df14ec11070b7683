/*
 * Checks a sales invoice, takes its number from a bought range and audits how the save ended.
 * saveSalesInvoice hands these steps to DocumentSave as hooks. With automatic numbering the checks
 * test only the range's settings and the number is taken later, through takeNumber; a typed number
 * is tested in the checks and again through refuseInside. previewInvoiceNumber reserves nothing,
 * so the number finally taken may differ from the one shown. The steps read the invoice from the
 * session's outrecp_v cursor.
 */
#include "invoices/sales_invoice.h"

#include "core/audit_log.h"
#include "core/globals.h"
#include "core/param_catalogue.h"
#include "core/search_path.h"
#include "invoices/number_taking.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QSqlQuery>

namespace tav::invoices {

namespace {

const QString kHeader = QStringLiteral("outrecp_v");
const QString kPrinted = QStringLiteral("outritem2_v");
const QString kSaveButton = QStringLiteral("savebtn");

// Text that is not a whole number counts as 0, so callers test for blanks first where that
// matters.
qint64 digits(const QString& s) { return s.trimmed().toLongLong(); }

QString eight(qint64 n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }

bool issued(const QString& number)
{
    // The test asks only whether a row exists, so the number of a voided invoice still counts as
    // issued.
    return store::connection().scalar(QStringLiteral("SELECT 1 FROM outrecp WHERE recpno = ? LIMIT 1"), {number}).isValid();
}

bool onShipment(const QString& number)
{
    return store::connection().scalar(QStringLiteral("SELECT 1 FROM st.outp WHERE recpno = ? LIMIT 1"), {number}).isValid();
}

// A refusal of the save: shown, audited with status "ABORT" and `audited` (the text
// without its kind letter when empty).
bool refuse(const QString& number, const QString& text, const QString& audited = QString())
{
    // The result is always false, so a check can refuse and leave in one return statement.
    ui::msgbox(text);
    salesAudit(number, kSaveButton, QStringLiteral("ABORT"), audited.isEmpty() ? text.mid(1) : audited);
    return false;
}

// Whether the range may give numbers at all (the save's range check).
bool rangeSettingsHold(const InvoiceTrack& t)
{
    const auto blank = [](const QString& s) { return s.trimmed().isEmpty(); };
    // A blank head, begin or end on the invoice's own track can never give a whole number.
    if (!t.found || blank(t.head) || blank(t.init) || blank(t.final))
        return false;
    // A fixed range has a single track for both copy types, so the other track's fields do not
    // matter.
    if (t.fixed)
        return true;
    const bool anyBlank = blank(t.otherHead) || blank(t.otherInit) || blank(t.otherFinal);
    const bool currentBlank = blank(t.current) || blank(t.otherCurrent);
    const bool reversed = digits(t.init) > digits(t.final)
                          || (!blank(t.otherInit) && !blank(t.otherFinal) && digits(t.otherInit) > digits(t.otherFinal));
    return !(anyBlank && (currentBlank || reversed));
}

}  // namespace

const DocumentDecl& salesInvoiceDocument()
{
    // Built at the first call and kept for the whole run, so the returned reference stays valid.
    static const DocumentDecl d{
        .header = kHeader,
        .numberField = QStringLiteral("recpno"),
        .dateField = QStringLiteral("recpdate"),
        .lines = {{QStringLiteral("outritem_v"), QStringLiteral("imaxnop")}, {kPrinted, QStringLiteral("imaxnor")}},
        .stock = {.table = QStringLiteral("opitem"), .lineView = QStringLiteral("outritem_v"),
                  .storedLines = QStringLiteral("outritem")},
    };
    return d;
}

void salesAudit(const QString& number, const QString& button, const QString& status, const QString& message)
{
    core::insertlog(kSalesCaption, number, button, status, message, QString(), core::programEdition());
}

InvoiceTrack invoiceTrack(const QString& tradeno, int copyType)
{
    InvoiceTrack t;
    QSqlQuery& q = store::connection().prepared(QStringLiteral(
        "SELECT rfixmark, rphead3, init3, final3, nowcount3, rphead2, init2, final2, nowcount2 FROM recpseq "
        "WHERE tradeno = ? ORDER BY _rid LIMIT 1"));
    q.addBindValue(tradeno.trimmed());
    if (q.exec() && q.next()) {
        t.found = true;
        t.fixed = q.value(0).toInt() == 1;
        // Track 2 is used only for copy type 2 on a range that is not fixed; everything else draws
        // on track 1.
        t.which = t.fixed || copyType != 2 ? 1 : 2;
        // Columns 1 to 4 are the three-copy track and 5 to 8 the two-copy one, both as head,
        // first, last, current. The offsets below rely on that order in the SELECT.
        const int own = t.which == 1 ? 1 : 5;
        const int other = t.which == 1 ? 5 : 1;
        t.head = q.value(own).toString();
        t.init = q.value(own + 1).toString();
        t.final = q.value(own + 2).toString();
        t.current = q.value(own + 3).toString();
        t.otherHead = q.value(other).toString();
        t.otherInit = q.value(other + 1).toString();
        t.otherFinal = q.value(other + 2).toString();
        t.otherCurrent = q.value(other + 3).toString();
    }
    // The query object outlives this call, so its result is released whether or not a row was
    // found.
    q.finish();
    return t;
}

QString previewInvoiceNumber(const InvoiceTrack& t)
{
    if (!t.found || t.head.trimmed().isEmpty() || t.init.trimmed().isEmpty() || t.final.trimmed().isEmpty())
        return QString();
    const qint64 end = digits(t.final);
    // A range without a current number starts at its first one; otherwise the number after the
    // current one is tried.
    qint64 next = t.current.trimmed().isEmpty() ? digits(t.init) : digits(t.current) + 1;
    // A current number at or past the last means the range is used up. One just below the first is
    // accepted as a range not yet begun: with first 12345600, current 12345599 gives 12345600.
    if (!t.current.trimmed().isEmpty() && (digits(t.current) >= end || digits(t.current) < digits(t.init) - 1))
        return QString();
    // Numbers already on an invoice are stepped over, at the cost of one query each.
    for (; next <= end; ++next) {
        const QString candidate = t.head.trimmed() + eight(next);
        if (!issued(candidate))
            return candidate;
    }
    return QString();
}

QString issuedNumberText(const QString& number)
{
    return QStringLiteral("W此[ ") + number + QStringLiteral(" ]發票的資料，已存在，請查明");
}

bool typedNumbering()
{
    // Only "0" and a blank leave the number to the range; any other setting means it is typed.
    return !core::markIs(core::param::mark350_manualno, "0") && !core::markIs(core::param::mark350_manualno, " ");
}

// Stops at the first test that fails. It also deletes empty printed lines from the cursor on the
// way, so the document may have changed even when a later test refuses the save.
bool salesSaveChecks(store::DataSession& session, bool isNew)
{
    store::Cursor* h = session.cursor(kHeader);
    store::Cursor* printed = session.cursor(kPrinted);
    // Without the header cursor there is no number to audit, hence the empty one.
    if (!h || !printed)
        return refuse(QString(), QStringLiteral("W") + session.lastError());
    const QString number = h->value(QStringLiteral("recpno")).toString().trimmed();
    salesAudit(number, kSaveButton, QStringLiteral("START"));
    // Only a printed invoice may be ticked as void, so the printed mark has to be set before this
    // save.
    if (h->value(QStringLiteral("outmark")).toInt() == 1 && h->value(QStringLiteral("pmark")).toInt() != 1)
        return refuse(number, QStringLiteral("W發票沒有列印，不用勾選作廢"));

    printed->goTop();
    while (!printed->eof()) {
        const bool empty = printed->value(QStringLiteral("line_no")).toDouble() == 0.0
                           || printed->value(QStringLiteral("goodname")).toString().trimmed().isEmpty();
        const int held = printed->heldCount();
        // The loop goes round without a skip only when the held count really fell. A row that is
        // still held after remove is skipped past, or it would be tested for ever.
        if (empty && printed->remove() && printed->heldCount() < held)
            continue;
        if (!printed->skip(1))
            break;
    }
    // Counted after the empty lines are gone, so an invoice made up only of empty lines is refused
    // as well.
    if (printed->rowCount() == 0)
        return refuse(number, QStringLiteral("S沒有產生發票資料，不能存檔"));

    const QVariant layout = store::connection().scalar(QStringLiteral("SELECT recpform FROM ga.company WHERE titleno = ? LIMIT 1"),
                                                       {h->value(QStringLiteral("titleno")).toString().trimmed()});
    // An unknown company and a layout of 0 are both treated as no layout chosen.
    if (!layout.isValid() || layout.toInt() == 0)
        return refuse(number, QStringLiteral("W公司基本資料內的發票格式沒有選擇，請先選擇"),
                      QStringLiteral("公司基本資料內的發票格式沒有選擇，請先選擇"));

    const int limit = core::markNumber(core::param::mark2_182_maxlines);
    // A limit of 0 means no limit.
    if (limit != 0 && printed->rowCount() > limit)
        return refuse(number, QStringLiteral("W發票行數最多為 ") + QStringLiteral("%1").arg(limit, 3) + QStringLiteral("行，請修改!!"));

    // The tests below concern the number, which a changed invoice already has.
    if (!isNew)
        return true;
    if (typedNumbering()) {
        if (issued(number))
            return refuse(number, issuedNumberText(number));
        return true;
    }
    // Only the settings are judged here and no number is taken, so a save refused at this point
    // uses none up.
    const InvoiceTrack t = invoiceTrack(h->value(QStringLiteral("tradeno")).toString(), h->value(QStringLiteral("recptype")).toInt());
    if (!rangeSettingsHold(t)) {
        salesAudit(number, kSaveButton, QStringLiteral("ABORT"), QStringLiteral("購買發票設定有誤"));
        ui::msgbox(QStringLiteral("S 發票資料設定有誤,請重新確認"));
        return false;
    }
    return true;
}

dbf::AppendOutcome appendInvoiceNumberRow(const QString& path, const QString& number, const QDate& today, const QString& user,
                                          QString* why)
{
    // The file's own record locks are waited for a while, never for ever.
    constexpr qint64 kBusyMs = 10000;
    // Started once before the append, so the ten seconds cover the whole call and not each lock in
    // turn.
    QElapsedTimer waited;
    waited.start();
    return dbf::appendRecord(path,
                             {{QStringLiteral("recpno"), number},
                              {QStringLiteral("tradeno"), QStringLiteral("發票管理")},
                              {QStringLiteral("datadate"), today},
                              {QStringLiteral("dbuser"), user}},
                             why, [&waited](int) { return waited.elapsed() < kBusyMs; });
}

namespace {

// The linked product's invoice-number file takes the number when it can; a file it cannot
// take is said (a structural index once a run, any other failure at each save) and the
// number stays this invoice's.
void recordInLinkedProduct(const QString& number)
{
    // When the file is not found there is nothing to keep in step, and no message is shown.
    const QString file = core::findFile(QStringLiteral("id_recp.dbf"));
    if (file.isEmpty())
        return;
    QString why;
    const dbf::AppendOutcome out =
        appendInvoiceNumberRow(file, number, QDate::currentDate(), core::globals().text(QStringLiteral("_xnowuser")), &why);
    // Lasts for the whole run and is keyed by path. Once a file has been reported, the same
    // outcome falls through both branches silently.
    static QSet<QString> indexSaid;
    if (out == dbf::AppendOutcome::StructuralIndex && !indexSaid.contains(file)) {
        indexSaid.insert(file);
        ui::msgbox(QStringLiteral("W發票號碼檔 id_recp.dbf 有結構索引,本程式無法更新,發票號碼未寫入該檔"));
    } else if (out == dbf::AppendOutcome::Failed) {
        ui::msgbox(QStringLiteral("W發票號碼檔 %1 無法寫入,發票號碼 %2 未寫入該檔(%3)").arg(QDir::toNativeSeparators(file), number, why));
    }
}

}  // namespace

// `number` is written only on success; on each failure the caller's text stays as it was.
bool takeSalesInvoiceNumber(store::DataSession& session, QString& number)
{
    store::Cursor* h = session.cursor(kHeader);
    if (!h)
        return false;
    const QString serial = h->value(QStringLiteral("tradeno")).toString().trimmed();
    const QString shown = h->value(QStringLiteral("recpno")).toString().trimmed();
    // Read once before the loop, which uses it only for the track and its field names, so nothing
    // here relies on its current number after a take.
    const InvoiceTrack t = invoiceTrack(serial, h->value(QStringLiteral("recptype")).toInt());
    const bool linked = core::markIs(core::param::mark213_erpstock, "1");
    while (true) {
        const QString taken = getrecp(QStringLiteral("recpseq"), t.counterField(), t.headField(), QStringLiteral("1"),
                                      QString(), t.which, serial);
        if (taken.isEmpty())
            return false;   // the routine has shown why
        // A used-up range comes back as its own value, apart from empty text, because here the
        // message has to be shown by this method.
        if (taken == kNoData) {
            salesAudit(shown, kSaveButton, QStringLiteral("發票用完EXIT"));
            ui::msgbox(QStringLiteral("S發票號碼已用完,請輸入另一組新的號碼"));
            return false;
        }
        const QString candidate = taken.trimmed();
        // A number can be in use on a shipment without being on an invoice, so both tables are
        // asked. Yes goes round and takes a further number, and the rejected one is not put back
        // here; any other answer ends the save without a number.
        if (onShipment(candidate) || issued(candidate)) {
            if (ui::msgbox(QStringLiteral("Y 發票號碼已使用,是否重抓? (") + candidate + QStringLiteral(")")) == ui::IDYES) {
                salesAudit(shown, kSaveButton, QStringLiteral("LOOP"), QStringLiteral("號碼已用重抓"));
                continue;
            }
            salesAudit(shown, kSaveButton, QStringLiteral("EXIT"), QStringLiteral("號碼已用不重抓"));
            return false;
        }
        // Recorded only once the candidate is accepted, so rejected numbers do not reach the
        // linked file.
        if (linked)
            recordInLinkedProduct(candidate);
        // The date goes to the field of the track used. On a fixed range that is track 1, so a
        // two-copy invoice also sets rpdate3.
        const QString dateField = t.which == 2 ? QStringLiteral("rpdate2") : QStringLiteral("rpdate3");
        store::connection().exec(QStringLiteral("UPDATE recpseq SET %1 = ? WHERE tradeno = ?").arg(dateField),
                                 {h->value(QStringLiteral("recpdate")).toDate(), serial});
        salesAudit(shown, kSaveButton, QStringLiteral("OK"), QStringLiteral("發票本") + serial);
        number = candidate;
        return true;
    }
}

SaveOutcome saveSalesInvoice(store::DataSession& session, bool isNew, DocumentSave& save)
{
    // The hooks refer to this call's parameters, so they must not be used after it returns.
    SaveHooks hooks;
    hooks.checks = [&] { return salesSaveChecks(session, isNew); };
    // Set for a changed invoice too; run is given isNew along with the hooks.
    if (!typedNumbering()) {
        hooks.takeNumber = [&](QString& number) { return takeSalesInvoiceNumber(session, number); };
    } else if (isNew) {
        // Another workstation may have saved the same typed number since the checks read it:
        // tested again where no one else can write it, the typed invoice stays on screen.
        hooks.refuseInside = [](const QString& number) { return issued(number) ? issuedNumberText(number) : QString(); };
    }
    store::Cursor* h = session.cursor(kHeader);
    // A missing header cursor reads as not voided here; salesSaveChecks is what refuses it.
    hooks.voided = h && h->value(QStringLiteral("outmark")).toInt() == 1;
    const SaveOutcome o = save.run(session, isNew, hooks);
    // Saved and failed runs are audited as COMMIT and REVERT, a refused one as ABORT with its
    // message less the kind letter. Any other end writes no audit row here.
    if (o.end == SaveEnd::Saved || o.end == SaveEnd::Failed)
        salesAudit(o.number, kSaveButton, o.end == SaveEnd::Saved ? QStringLiteral("COMMIT") : QStringLiteral("REVERT"));
    else if (o.end == SaveEnd::Refused)
        salesAudit(o.number, kSaveButton, QStringLiteral("ABORT"), o.message.mid(1));
    return o;
}

}  // namespace tav::invoices
