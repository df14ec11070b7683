#include "registers/entry_save.h"

#include "core/param_catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/store/failure_cause.h"
#include "platform/store/round.h"
#include "platform/store/staged_rows.h"
#include "platform/store/transaction.h"
#include "registers/entry_save_steps.h"

#include <QHash>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tav::registers {

namespace {

QString text(const store::Cursor& c, const char* field) { return c.value(QLatin1String(field)).toString().trimmed(); }
double number(const store::Cursor& c, const char* field) { return c.value(QLatin1String(field)).toDouble(); }

// The places of the fields the rules read in a line cursor, found once per save (-1: the
// side's lines have no such field).
struct LineFields {
    explicit LineFields(const store::Cursor& c)
        : line_no(c.fieldIndex(QStringLiteral("line_no"))), recpfmt(c.fieldIndex(QStringLiteral("recpfmt"))),
          recpdate(c.fieldIndex(QStringLiteral("recpdate"))), recphead(c.fieldIndex(QStringLiteral("recphead"))),
          recpno3(c.fieldIndex(QStringLiteral("recpno3"))), erecpno(c.fieldIndex(QStringLiteral("erecpno"))),
          amount(c.fieldIndex(QStringLiteral("amount"))), tax(c.fieldIndex(QStringLiteral("tax"))),
          idno(c.fieldIndex(QStringLiteral("idno"))), totbill(c.fieldIndex(QStringLiteral("totbill"))),
          taxno(c.fieldIndex(QStringLiteral("taxno"))), tmark(c.fieldIndex(QStringLiteral("tmark"))),
          recpnoe(c.fieldIndex(QStringLiteral("recpnoe"))), staxno(c.fieldIndex(QStringLiteral("staxno"))),
          smoke(c.fieldIndex(QStringLiteral("smoke"))), seatax(c.fieldIndex(QStringLiteral("seatax"))),
          billno(c.fieldIndex(QStringLiteral("billno"))), recpno(c.fieldIndex(QStringLiteral("recpno"))),
          wakerno(c.fieldIndex(QStringLiteral("wakerno"))), ctmno(c.fieldIndex(QStringLiteral("ctmno"))),
          supno(c.fieldIndex(QStringLiteral("supno")))
    {
    }
    int line_no, recpfmt, recpdate, recphead, recpno3, erecpno, amount, tax, idno, totbill, taxno, tmark, recpnoe, staxno,
        smoke, seatax, billno, recpno, wakerno, ctmno, supno;
};

// Sets a field of the current row unless it holds that value already (a kept value is in its
// field's form, so the same value set again would change nothing).
void setIfOther(store::Cursor& c, int field, const QVariant& value)
{
    if (c.value(field) != value)
        c.replace(field, value);
}

QString text(const store::Cursor& c, int field) { return field < 0 ? QString() : c.value(field).toString().trimmed(); }
double number(const store::Cursor& c, int field) { return field < 0 ? 0 : c.value(field).toDouble(); }

RegisterLine ruleLine(const store::Cursor& c, const LineFields& f)
{
    RegisterLine l;
    l.line_no = number(c, f.line_no);
    l.recpfmt = text(c, f.recpfmt);
    l.recpdate = c.value(f.recpdate).toDate();
    l.recphead = text(c, f.recphead);
    l.recpno3 = text(c, f.recpno3);
    l.erecpno = text(c, f.erecpno);
    l.amount = number(c, f.amount);
    l.tax = number(c, f.tax);
    l.idno = text(c, f.idno);
    l.totbill = number(c, f.totbill);
    l.taxno = text(c, f.taxno);
    l.tmark = int(number(c, f.tmark));
    l.recpnoe = text(c, f.recpnoe);
    l.staxno = text(c, f.staxno);
    l.smoke = int(number(c, f.smoke));
    l.seatax = text(c, f.seatax);
    return l;
}

bool trackInTable(QChar taxtype, const QString& monthno, const QString& recphead)
{
    QString sql = QStringLiteral("SELECT 1 FROM rphitem WHERE recphead = ?");
    QVariantList params{recphead};
    if (!taxtype.isNull()) {
        sql += QStringLiteral(" AND taxtype = ?");
        params << QString(taxtype);
    }
    if (!monthno.isEmpty()) {
        sql += QStringLiteral(" AND monthno = ?");
        params << monthno;
    }
    return store::connection().scalar(sql + QStringLiteral(" LIMIT 1"), params).isValid();
}

// What the track look-up is asked.
struct TrackKey {
    QChar taxtype;
    QString monthno, recphead;
    bool operator==(const TrackKey&) const = default;
};
size_t qHash(const TrackKey& k, size_t seed = 0) { return qHashMulti(seed, k.taxtype, k.monthno, k.recphead); }

// The lines of the entry staged for the facts and the test inside the write.
std::unique_ptr<store::StagedRows> stageFacts(const SideDef& d, const std::vector<RegisterLine>& lines)
{
    auto staged = std::make_unique<store::StagedRows>(QStringLiteral("save_lines"), factColumns());
    staged->addRows(lines.size(), [&](store::Statement& q, std::size_t i) {
        bindFacts(q, d, lines[i]);
        return true;
    });
    return staged;
}

// Gives the lines walked their partner: the output line its customer when the mark says so
// or it has none, the input line its supplier.
void fillPartners(Register side, store::Cursor& it, const LineFields& fields, const std::vector<LineFacts>& facts,
                  std::size_t count)
{
    const bool ctmByIdAlways = core::markIs(core::param::mark2_79_ctmbyid, "0");
    std::size_t place = 0;
    for (bool more = it.goTop(); more && !it.eof() && place < count; more = it.skip(1), ++place) {
        if (side == Register::Input)
            setIfOther(it, fields.supno, facts[place].partner);
        else if (ctmByIdAlways || text(it, fields.ctmno).isEmpty())
            setIfOther(it, fields.ctmno, facts[place].partner);
    }
}

// Drops the lines numbered 0 or without a format, numbers the rest 1 to n and fills the
// fields the save sets. The amount and tax totals come back for the input header.
void cleanLines(Register side, store::Cursor& it, const std::vector<RegisterLine>& lines, const QString& billno,
                const QString& wakerno, double& amountTotal, double& taxTotal)
{
    const LineFields f(it);
    // The rows in the order `lines` was read from them; the dropped ones from the end.
    for (int recno = int(lines.size()); recno >= 1; --recno)
        if (!kept(lines[std::size_t(recno - 1)]) && it.goTo(recno))
            it.remove();
    // The rows left are the kept lines in their order; what the lines hold is not read again.
    std::vector<const RegisterLine*> keptLines;
    keptLines.reserve(lines.size());
    for (const RegisterLine& l : lines)
        if (kept(l))
            keptLines.push_back(&l);
    const int decimals = core::markNumber(core::param::mark203_amtdec);
    std::size_t k = 0;
    for (bool more = it.goTop(); more && !it.eof() && k < keptLines.size(); more = it.skip(1), ++k) {
        const RegisterLine& l = *keptLines[k];
        const int n = int(k + 1);
        if (l.line_no != n)
            it.replace(f.line_no, n);
        setIfOther(it, f.billno, billno);
        setIfOther(it, f.recpno, l.recphead + l.recpno3);
        if (side == Register::Input) {
            setIfOther(it, f.wakerno, wakerno);
        } else if (l.smoke != 1 && l.smoke != 2 && number(it, f.smoke) != 0) {
            it.replace(f.smoke, 0);
        }
        amountTotal += store::round(l.amount, decimals);
        taxTotal += store::round(l.tax, decimals);
    }
}

}  // namespace

TrackLookup rememberedTracks()
{
    // The lines of one track mostly follow each other: the last answer is kept beside the others.
    struct Known {
        QHash<TrackKey, bool> tracks;
        std::optional<std::pair<TrackKey, bool>> last;
    };
    auto known = std::make_shared<Known>();
    return [known](QChar taxtype, const QString& monthno, const QString& recphead) {
        TrackKey key{taxtype, monthno, recphead};
        if (known->last && known->last->first == key)
            return known->last->second;
        auto found = known->tracks.constFind(key);
        if (found == known->tracks.cend())
            found = known->tracks.insert(key, trackInTable(taxtype, monthno, recphead));
        known->last = {std::move(key), *found};
        return *found;
    };
}

QString otherEntryHolding(Register side, const RegisterLine& l, const QString& billno)
{
    return store::connection()
        .scalar(QStringLiteral("SELECT ") + holderTest(sideDef(side), {"?2", "?3", "?4"}),
                {given(billno), given(l.recphead), given(l.recpno3), given(l.recpfmt)})
        .toString();
}

QString takeSerial(Register side, QString* error) { return nextSerial(sideDef(side), true, error); }

QString previewSerial(Register side) { return nextSerial(sideDef(side), false); }

EntrySave saveEntry(Register side, store::DataSession& session, const QString& headerAlias, const QString& itemAlias,
                    bool isNew, const Prompter& prompter)
{
    const SideDef& d = sideDef(side);
    EntrySave out;
    store::Cursor* h = session.cursor(headerAlias);
    store::Cursor* it = session.cursor(itemAlias);
    if (!h || !it || h->eof()) {
        out.result = SaveResult::Failed;
        out.message = session.lastError();
        return out;
    }
    auto say = [&](const QString& message) { return prompter(message); };
    QString billno = text(*h, "billno");
    const QString titleno = text(*h, "titleno");
    audit(side, billno, QStringLiteral("START"));

    // Header.
    const bool takeSerial = isNew && core::markIs(d.numbering, "0");
    bool closed = false;
    const std::optional<QString> filingKind = checkHeader(side, titleno, text(*h, "monthno"), billno, takeSerial, prompter, &closed);
    if (!filingKind) {
        if (closed)
            h->replace(QStringLiteral("monthno"), QString());
        return out;
    }

    // The lines as they stand when the save begins.
    std::vector<RegisterLine> lines;
    const LineFields fields(*it);
    for (bool more = it->goTop(); more && !it->eof(); more = it->skip(1))
        lines.push_back(ruleLine(*it, fields));
    // Line numbers hold at most 999 (N(5,1)): more lines with a format cannot be stored.
    int keptCount = 0;
    for (const RegisterLine& l : lines)
        keptCount += l.recpfmt.isEmpty() ? 0 : 1;
    if (keptCount > kMaxEntryLines) {
        say(QStringLiteral("W每筆資料最多 %1 項，目前有 %2 項，請分成多筆資料").arg(kMaxEntryLines).arg(keptCount));
        return out;
    }

    RuleContext context;
    context.side = side;
    context.chktran = side == Register::Output && number(*h, "chktran") == 1;
    context.passMark = core::markIs(d.passMark, "1");
    context.trackExists = rememberedTracks();

    // The lines staged once for the set-based tests: the facts and the test inside the write
    // read the same staging.
    const std::unique_ptr<store::StagedRows> staged = stageFacts(d, lines);
    QString readError;
    const std::vector<LineFacts> facts = readFacts(side, lines, *staged, billno, titleno, *filingKind, readError);
    if (!readError.isEmpty()) {
        out.message = failedSave(readError);
        say(out.message);
        audit(side, billno, QStringLiteral("EXIT"));
        return out;
    }
    const WalkEnd walk = walkLines(d, lines, facts, context, prompter);
    fillPartners(side, *it, fields, facts, walk.partnered);
    if (walk.kind != WalkEnd::Passed) {
        it->goTo(int(walk.place) + 1);   // the line that stopped the save
        if (walk.kind == WalkEnd::Stopped)
            audit(side, billno, QStringLiteral("EXIT"));
        out.stoppedAt = invoiceOf(lines[walk.place]);
        return out;
    }

    // One transaction, without questions: test again, number, clean, write.
    QString refusal;
    bool touched = false;   // the buffers were cleaned for the write
    {
        store::Transaction tx({QStringLiteral("tax")});
        bool ok = tx.ok();
        if (!ok)
            refusal = store::withCause(QStringLiteral("S存檔不成功!請重存!"), tx.lastError());
        if (ok && isNew && !takeSerial &&
            store::connection().scalar(QStringLiteral("SELECT 1 FROM %1 WHERE billno = ? LIMIT 1").arg(d.headerTable), {billno}).isValid()) {
            refusal = QStringLiteral("W此編號已存在檔內");
            ok = false;
        }
        if (ok && !context.passMark) {
            // Of the lines the test covers, those the save keeps.
            QString error;
            const std::vector<QString> holders = holdersOf(d, *staged, 0, lines.size(), takeSerial ? QString() : billno, error);
            if (!error.isEmpty()) {
                refusal = failedSave(error);
                ok = false;
            }
            for (std::size_t i = 0; i < lines.size() && ok; ++i)
                if (kept(lines[i]) && !holders[i].isEmpty()) {
                    refusal = duplicateMessage(d, holders[i], lines[i]);
                    out.stoppedAt = invoiceOf(lines[i]);
                    ok = false;
                }
        }
        if (ok && takeSerial) {
            QString serialError;
            billno = nextSerial(d, true, &serialError);
            if (billno.isEmpty()) {
                refusal = serialRefusal(QStringLiteral("S存檔不成功!請檢查及重新輸入!"), serialError);
                ok = false;
            }
        }
        if (ok) {
            double amountTotal = 0, taxTotal = 0;
            touched = true;
            cleanLines(side, *it, lines, billno, text(*h, "wakerno"), amountTotal, taxTotal);
            h->replace(QStringLiteral("billno"), billno);
            if (side == Register::Input) {
                h->replace(QStringLiteral("inpamt"), amountTotal);
                h->replace(QStringLiteral("taxamt"), taxTotal);
            }
            ok = h->update(true) && it->update(true);
            if (!ok)
                refusal = failedSave(h->lastError() + it->lastError());
        }
        if (ok && !tx.commit()) {
            ok = false;
            refusal = store::withCause(QStringLiteral("S存檔不成功!請重存!"), tx.lastError());
        }
        if (!ok)
            tx.rollback();
        else
            out.result = SaveResult::Saved;
    }
    if (out.result != SaveResult::Saved) {
        // A refusal leaves the entry as typed; a failed write reverts both buffers.
        if (touched) {
            h->revert();
            it->revert();
        }
        out.result = touched ? SaveResult::Failed : SaveResult::Stopped;
        out.message = refusal;
        say(refusal);
    }
    out.billno = billno;
    audit(side, billno, QStringLiteral("END"));
    return out;
}

}  // namespace tav::registers
