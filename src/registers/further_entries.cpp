#include "registers/further_entries.h"

#include "core/param_catalogue.h"
#include "platform/store/bind_kept.h"
#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/database.h"
#include "platform/store/failure_cause.h"
#include "platform/store/field_value.h"
#include "platform/store/round.h"
#include "platform/store/staged_rows.h"
#include "platform/store/transaction.h"
#include "registers/entry_save_steps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

namespace tav::registers {

namespace {

// The fields a further entry's line is given, by the bring-in and by the save; the others
// stay as the table's defaults store them.
using Given = brought::Field;
using namespace brought;
constexpr int GivenCount = brought::FieldCount;

// A brought line's values in the form its fields keep them (a field the view lacks: none).
using KeptValues = std::array<QVariant, GivenCount>;

bool updatable(const store::ViewDef& v, const QString& field) { return store::updatesField(v.updatableFields, field); }

// The line view's fields as a further entry's lines are kept and written.
class LineForm {
public:
    explicit LineForm(const store::ViewDef& view) : m_view(view)
    {
        for (int g = 0; g < GivenCount; ++g) {
            m_fields[g] = store::findField(view.columns, fieldName(Given(g)));
            m_written[g] = m_fields[g] && updatable(view, m_fields[g]->name);
        }
        m_billno = store::findField(view.columns, QStringLiteral("billno"));
        m_wakerno = store::findField(view.columns, QStringLiteral("wakerno"));
    }

    // The values as the line cursor would keep them; false when one does not fit its field.
    bool keep(const BroughtLine& b, KeptValues& out) const
    {
        for (int g = 0; g < GivenCount; ++g) {
            if (!m_fields[g]) {
                out[g] = QVariant();
                continue;
            }
            if (!store::normaliseValue(*m_fields[g], brought::value(b, Given(g)), out[g]))
                return false;
        }
        return true;
    }

    // The line as the rules read it from the cursor.
    RegisterLine ruleLine(const KeptValues& v) const
    {
        const auto text = [&](Given g) { return m_fields[g] ? v[g].toString().trimmed() : QString(); };
        const auto number = [&](Given g) { return m_fields[g] ? v[g].toDouble() : 0.0; };
        RegisterLine l;
        l.line_no = number(LineNo);
        l.recpfmt = text(RecpFmt);
        l.recpdate = m_fields[RecpDate] ? v[RecpDate].toDate() : QDate();
        l.recphead = text(RecpHead);
        l.recpno3 = text(RecpNo3);
        l.amount = number(Amount);
        l.tax = number(Tax);
        l.idno = text(IdNo);
        l.taxno = text(TaxNo);
        l.smoke = int(number(Smoke));
        return l;
    }

    const store::FieldDef* field(Given g) const { return m_fields[g]; }
    bool written(Given g) const { return m_written[g]; }
    const store::FieldDef* billno() const { return m_billno; }
    const store::FieldDef* wakerno() const { return m_wakerno; }
    bool written(const store::FieldDef* f) const { return f && updatable(m_view, f->name); }

private:
    const store::ViewDef& m_view;
    std::array<const store::FieldDef*, GivenCount> m_fields{};
    std::array<bool, GivenCount> m_written{};
    const store::FieldDef* m_billno = nullptr;
    const store::FieldDef* m_wakerno = nullptr;
};

// The staging's columns: the facts', the line's number in its entry (0: dropped), then the
// written fields staged (the entry's number and the clerk come with the write).
QStringList stagedColumns(const LineForm& form)
{
    QStringList out = factColumns();
    out << QStringLiteral("line_no");
    for (int g = 0; g < GivenCount; ++g)
        if (g != LineNo && form.written(Given(g)))
            out << fieldName(Given(g));
    return out;
}

// The facts' columns that hold the same text as a written field (see factColumns()), as SQL
// over the staging `s`; empty for a field they do not hold.
QString factColumn(Given g)
{
    switch (g) {
    case RecpNo: return QStringLiteral("s.head || s.no3");
    case RecpHead: return QStringLiteral("s.head");
    case RecpNo3: return QStringLiteral("s.no3");
    case RecpFmt: return QStringLiteral("s.fmt");
    case IdNo: return QStringLiteral("s.id");
    default: return {};
    }
}

QString factText(Given g, const RegisterLine& rule)
{
    switch (g) {
    case RecpNo: return rule.recphead + rule.recpno3;
    case RecpHead: return rule.recphead;
    case RecpNo3: return rule.recpno3;
    case RecpFmt: return rule.recpfmt;
    case IdNo: return rule.idno.trimmed();
    default: return {};
    }
}

// A kept value bound to the staging: a whole number of a numeric field as an integer (the
// field's NUMERIC affinity stores it as one either way), so that the staging stays small.
void bindStaged(store::Statement& q, int at, const store::FieldDef& f, const QVariant& v)
{
    if (f.type == store::FieldType::Numeric && store::holds<double>(v)) {
        const double d = *static_cast<const double*>(v.constData());
        if (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0) {
            q.bindInt(at, qint64(d));
            return;
        }
    }
    store::bindKept(q, at, f, v);
}

// What the save writes of a line kept: its fields' values, the partner's field left NULL
// where the partner found at the write goes (the output line's customer when the mark says
// so or it has none; the input line's supplier), and NULL where the facts' column holds it.
void bindWritten(store::Statement& q, const LineForm& form, Register side, bool ctmByIdAlways, const KeptValues& v,
                 const RegisterLine& rule, int lineNo)
{
    int place = factColumnCount + 1;
    q.bindInt(place++, lineNo);
    for (int g = 0; g < GivenCount; ++g) {
        if (g == LineNo || !form.written(Given(g)))
            continue;
        const store::FieldDef* f = form.field(Given(g));
        const int at = place++;
        switch (g) {
        case RecpNo: {
            QVariant recpno;
            store::normaliseValue(*f, factText(RecpNo, rule), recpno);
            if (recpno.toString() == factText(RecpNo, rule))
                q.bindNull(at);
            else
                store::bindKept(q, at, *f, recpno);
            break;
        }
        case Smoke:
            if (side == Register::Output && rule.smoke != 1 && rule.smoke != 2 && v[g].toDouble() != 0) {
                QVariant none;
                store::normaliseValue(*f, 0, none);
                bindStaged(q, at, *f, none);
            } else {
                bindStaged(q, at, *f, v[g]);
            }
            break;
        case RecpHead:
        case RecpNo3:
        case RecpFmt:
        case IdNo:
            // The common case, the kept value the same text as the facts' column: not twice.
            if (v[g].toString() == factText(Given(g), rule))
                q.bindNull(at);
            else
                store::bindKept(q, at, *f, v[g]);
            break;
        case CtmNo:
            if (side == Register::Output && (ctmByIdAlways || v[g].toString().trimmed().isEmpty()))
                q.bindNull(at);
            else
                store::bindKept(q, at, *f, v[g]);
            break;
        case SupNo:
            if (side == Register::Input)
                q.bindNull(at);
            else
                store::bindKept(q, at, *f, v[g]);
            break;
        default: bindStaged(q, at, *f, v[g]);
        }
    }
}

// The INSERT ... SELECT of one entry's kept lines from the staging (rows ?2 to ?3): the
// entry's number ?1, the clerk ?4, the partner by business number (?5: a blank number finds
// one) where its field was staged NULL.
QString linesInsert(Register side, const LineForm& form, const QString& table, const QString& staging)
{
    QStringList columns, values;
    const auto add = [&](const QString& column, const QString& value) {
        columns << column;
        values << value;
    };
    if (form.written(form.billno()))
        add(QStringLiteral("billno"), QStringLiteral("?1"));
    if (form.written(form.wakerno()))
        add(QStringLiteral("wakerno"), QStringLiteral("?4"));
    add(QStringLiteral("line_no"), QStringLiteral("s.line_no"));
    for (int g = 0; g < GivenCount; ++g) {
        const QString name = fieldName(Given(g));
        if (g == LineNo || !form.written(Given(g)))
            continue;
        const QString fact = factColumn(Given(g));
        add(name, g == CtmNo || g == SupNo ? QStringLiteral("coalesce(s.%1, d.partner, '')").arg(name)
                  : !fact.isEmpty()        ? QStringLiteral("coalesce(s.%1, %2)").arg(name, fact)
                                           : QStringLiteral("s.") + name);
    }
    return QStringLiteral("WITH d AS MATERIALIZED (SELECT u.id, %1 AS partner FROM (SELECT DISTINCT id FROM %2 "
                          "WHERE k BETWEEN ?2 AND ?3 AND (id <> '' OR ?5)) u) "
                          "INSERT INTO %3 (%4) SELECT %5 FROM %2 s LEFT JOIN d ON d.id = s.id "
                          "WHERE s.k BETWEEN ?2 AND ?3 AND s.line_no > 0 ORDER BY s.k")
        .arg(partnerOf(side, QStringLiteral("u.id")), staging, table, columns.join(QStringLiteral(", ")),
             values.join(QStringLiteral(", ")));
}

// The header row of a further entry: every field of the view written as a new row is, the
// header's own fields copied from `header`, its number and (input) its totals.
bool insertHeader(const store::ViewDef& view, const store::Cursor& header, const QString& billno, Register side,
                  double amountTotal, double taxTotal, QString& error)
{
    static const QStringList copied{"titleno", "monthno", "datadate", "wakerno", "chktran", "chktax"};
    QStringList columns, marks;
    std::vector<std::pair<const store::FieldDef*, QVariant>> values;
    for (const store::FieldDef& f : view.columns) {
        if (!updatable(view, f.name))
            continue;
        QVariant v = store::blankValue(f);
        const QString name = f.name.toLower();
        if (copied.contains(name))
            v = header.value(f.name);
        else if (name == QLatin1String("billno"))
            v = billno;
        else if (side == Register::Input && name == QLatin1String("inpamt"))
            v = amountTotal;
        else if (side == Register::Input && name == QLatin1String("taxamt"))
            v = taxTotal;
        QVariant kept;
        if (!store::normaliseValue(f, v, kept)) {
            error = QStringLiteral("欄位 %1 的數值不正確").arg(f.name);
            return false;
        }
        columns << name;
        marks << QStringLiteral("?");
        values.emplace_back(&f, std::move(kept));
    }
    store::Statement q = store::connection().statement(QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                                                           .arg(store::Connection::schemaOf(view.database), view.table.toLower(),
                                                                columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    for (std::size_t i = 0; i < values.size(); ++i)
        store::bindKept(q, int(i), *values[i].first, values[i].second);
    if (!q.exec()) {
        error = q.lastError();
        return false;
    }
    return true;
}

// A further entry as staged: its first row in the staging and how many, the first invoice
// it writes (that of its first kept line), and the totals of its kept lines.
struct Part {
    std::size_t first = 0, count = 0;
    QString firstInvoice;
    double amountTotal = 0, taxTotal = 0;
};

// A kept line that the duplicate tests cover: the hash of its invoice, its row, its entry.
struct Keyed {
    size_t hash;
    quint32 row;
    quint32 part;
};

// The track, number and format of a staged row (what the duplicate tests compare).
InvoiceKey stagedKey(const store::StagedRows& staged, std::size_t row)
{
    store::Statement q = store::connection().statement(QStringLiteral("SELECT head, no3, fmt FROM %1 WHERE k = ?").arg(staged.table()));
    if (!q.bind({qint64(row)}) || !q.exec() || !q.next())
        return {};
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

// For each kept line the duplicate tests cover that holds the same invoice as a line of an
// earlier entry: its row and that entry (its place among the parts), by row. The lines are
// grouped by the hash of their invoice, every match checked on the staged rows.
std::vector<std::pair<std::size_t, int>> earlierEntryHolding(std::vector<Keyed>& keyed, const store::StagedRows& staged)
{
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.hash != b.hash ? a.hash < b.hash : a.row < b.row; });
    std::vector<std::pair<std::size_t, int>> out;
    std::vector<InvoiceKey> keys;
    for (std::size_t g = 0; g < keyed.size();) {
        std::size_t end = g + 1;
        while (end < keyed.size() && keyed[end].hash == keyed[g].hash)
            ++end;
        if (end - g > 1) {
            keys.clear();
            for (std::size_t j = g; j < end; ++j)
                keys.push_back(stagedKey(staged, keyed[j].row));
            for (std::size_t j = g + 1; j < end; ++j)
                for (std::size_t m = g; m < j; ++m)
                    if (keyed[m].part < keyed[j].part && keys[m - g] == keys[j - g]) {
                        out.emplace_back(keyed[j].row, int(keyed[m].part));
                        break;
                    }
        }
        g = end;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The kept lines the duplicate tests cover whose invoice an entry saved before holds (the
// first such entry by number), by row; one statement over the staging.
std::vector<std::pair<std::size_t, QString>> storedHolders(const SideDef& d, const store::StagedRows& staged, QString& error)
{
    std::vector<std::pair<std::size_t, QString>> out;
    store::Statement q = store::connection().statement(
        QStringLiteral("SELECT k, holder FROM (SELECT s.k, %1 AS holder FROM %2 s WHERE s.tested = 1 AND s.line_no > 0) "
                       "WHERE holder IS NOT NULL ORDER BY k")
            .arg(holderTest(d, {"s.head", "s.no3", "s.fmt"}), staged.table()));
    if (!q.bind({QStringLiteral("")}) || !q.exec()) {
        error = q.lastError();
        return out;
    }
    while (q.next())
        out.emplace_back(std::size_t(q.value(0).toLongLong()), q.value(1).toString());
    if (!q.lastError().isEmpty())
        error = q.lastError();
    return out;
}

// The first of `rows` (ordered by row) from `first` to `first + count - 1`; nullptr when none.
template <typename T>
const std::pair<std::size_t, T>* firstIn(const std::vector<std::pair<std::size_t, T>>& rows, std::size_t first, std::size_t count)
{
    const auto it = std::lower_bound(rows.begin(), rows.end(), first, [](const auto& r, std::size_t row) { return r.first < row; });
    return it != rows.end() && it->first < first + count ? &*it : nullptr;
}

// The first invoice an entry writes (that of its first kept line).
QString firstInvoice(std::span<const RegisterLine> rules)
{
    for (const RegisterLine& l : rules)
        if (kept(l))
            return invoiceOf(l);
    return rules.empty() ? QString() : invoiceOf(rules.front());
}

// The words that head every message of the further entry `number` (2 to n) about `invoice`.
QString entryHeading(std::size_t number, const QString& invoice)
{
    return invoice.isEmpty() ? QStringLiteral("第 %1 筆資料: ").arg(number)
                             : QStringLiteral("第 %1 筆資料 發票 %2: ").arg(QString::number(number), invoice);
}

// `prompter` with every message headed so.
Prompter headedPrompter(const Prompter& prompter, std::size_t number, const QString& invoice)
{
    return [&prompter, heading = entryHeading(number, invoice)](const QString& text) { return prompter(headed(text, heading)); };
}

}  // namespace

FurtherEntries saveFurtherEntries(Register side, const store::Cursor& header, const QString& headerView, const QString& itemView,
                                  BroughtLines lines, const Prompter& prompter)
{
    FurtherEntries out;
    const std::size_t entries = lines.entries();
    if (entries < 2)
        return out;
    const SideDef& d = sideDef(side);
    const store::ViewDef* headerDef = store::findView(headerView);
    const store::ViewDef* lineDef = store::findView(itemView);
    const auto stop = [&out](std::size_t entry, const QString& at = QString()) {
        out.stoppedPart = int(entry + 1);
        out.stoppedAt = at;
        return out;
    };
    std::vector<Part> parts;   // the further entries staged and asked about, in turn
    // A read, write or commit that failed keeps every further entry unsaved, from the first
    // invoice of the second entry on.
    const auto fail = [&](std::size_t entry, const QString& error) {
        stop(entry);
        out.failure = error;
        out.firstUnsaved = parts.empty() ? QString() : parts.front().firstInvoice;
        return out;
    };
    if (!headerDef || !lineDef)
        return stop(1);
    const LineForm form(*lineDef);
    const bool ctmByIdAlways = core::markIs(core::param::mark2_79_ctmbyid, "0");
    const int decimals = core::markNumber(core::param::mark203_amtdec);
    const QString titleno = header.value(QStringLiteral("titleno")).toString().trimmed();
    const QString monthno = header.value(QStringLiteral("monthno")).toString().trimmed();
    RuleContext context;
    context.side = side;
    context.chktran = side == Register::Output && header.value(QStringLiteral("chktran")).toDouble() == 1;
    context.passMark = core::markIs(d.passMark, "1");
    context.trackExists = rememberedTracks();
    const auto staged = std::make_unique<store::StagedRows>(QStringLiteral("further_lines"), stagedColumns(form));
    std::optional<LineFactReader> facts;   // once the header's checks have passed
    std::vector<Keyed> keyed;
    keyed.reserve(lines.size() - kMaxEntryLines);

    // The entries in runs: a run's lines staged in their fields' form as the rules read them,
    // up to one that does not fit its fields (it stops the save before its entry's questions),
    // the kept lines of each entry numbered 1 to n in their order and the others dropped (0);
    // then the run's facts, and each of its entries' questions in turn. The header's checks
    // (the same for every entry) come before the second entry's.
    constexpr std::size_t kRunEntries = 10;
    std::vector<RegisterLine> rules;   // the lines of the run at hand
    for (std::size_t e = 1; e < entries;) {
        rules.clear();
        const std::size_t runFirst = std::size_t(staged->count());
        const std::size_t runBegin = parts.size();
        std::size_t unfit = 0;   // the entry with a line that does not fit; none
        for (; e < entries && parts.size() - runBegin < kRunEntries; ++e) {
            const std::vector<BroughtLine> batch = lines.entry(e);
            Part part;
            part.first = std::size_t(staged->count());
            const std::size_t from = rules.size();
            bool fits = true;
            int number = 0;
            KeptValues v;
            staged->addRows(batch.size(), [&](store::Statement& q, std::size_t i) {
                if (!form.keep(batch[i], v)) {
                    fits = false;
                    return false;
                }
                const RegisterLine& rule = rules.emplace_back(form.ruleLine(v));
                bindFacts(q, d, rule);
                bindWritten(q, form, side, ctmByIdAlways, v, rule, kept(rule) ? ++number : 0);
                return true;
            });
            if (!fits) {
                unfit = e;
                rules.resize(from);
                break;
            }
            const std::span<const RegisterLine> own(rules.data() + from, rules.size() - from);
            part.count = own.size();
            part.firstInvoice = firstInvoice(own);
            for (std::size_t i = 0; i < own.size(); ++i)
                if (kept(own[i])) {
                    part.amountTotal += store::round(own[i].amount, decimals);
                    part.taxTotal += store::round(own[i].tax, decimals);
                    if (keyedLine(d, own[i]))
                        keyed.push_back({qHash(invoiceKey(own[i])), quint32(part.first + i), quint32(parts.size())});
                }
            parts.push_back(std::move(part));
        }
        if (parts.size() == runBegin)
            return stop(unfit);
        audit(side, QString(), QStringLiteral("START"));
        // The header's messages and a failed read stop the run's first entry.
        const Prompter runPrompter = headedPrompter(prompter, runBegin + 2, parts[runBegin].firstInvoice);
        if (!facts) {
            const std::optional<QString> filingKind = checkHeader(side, titleno, monthno, QString(), true, runPrompter);
            if (!filingKind)
                return stop(1);
            facts.emplace(side, *staged, QString(), titleno, *filingKind);
        }
        QString readError;
        const std::vector<LineFacts> found = facts->read(rules, runFirst, readError);
        if (!readError.isEmpty()) {
            runPrompter(failedSave(readError));
            audit(side, QString(), QStringLiteral("EXIT"));
            return fail(runBegin + 1, readError);
        }
        for (std::size_t p = runBegin; p < parts.size(); ++p) {
            if (p > runBegin)
                audit(side, QString(), QStringLiteral("START"));
            const std::size_t at = parts[p].first - runFirst;
            const std::span<const RegisterLine> own(rules.data() + at, parts[p].count);
            const WalkEnd walk = walkLines(d, own, std::span<const LineFacts>(found.data() + at, parts[p].count), context, prompter,
                                           [&](std::size_t place) { return entryHeading(p + 2, invoiceOf(own[place])); });
            if (walk.kind != WalkEnd::Passed) {
                if (walk.kind == WalkEnd::Stopped)
                    audit(side, QString(), QStringLiteral("EXIT"));
                return stop(p + 1, invoiceOf(own[walk.place]));
            }
        }
        if (unfit != 0)
            return stop(unfit);
    }
    rules = {};
    lines = BroughtLines();

    // All of them written in one transaction, or none: per entry the test again, the serial,
    // the header row and the lines.
    QVariant clerk;
    if (form.written(form.wakerno()))
        store::normaliseValue(*form.wakerno(),
                           side == Register::Input ? QVariant(header.value(QStringLiteral("wakerno")).toString().trimmed())
                                                   : store::blankValue(*form.wakerno()),
                           clerk);
    const QString insertSql = linesInsert(side, form, d.lineTable, staged->table());
    store::Transaction tx({QStringLiteral("tax")});
    // The test again, inside the transaction (another workstation may have saved the same
    // invoice since the questions): by one statement the entries saved before, and from the
    // lines' invoices the entries written here before this one.
    QString retestError;
    const std::vector<std::pair<std::size_t, QString>> stored =
        context.passMark || !tx.ok() ? std::vector<std::pair<std::size_t, QString>>() : storedHolders(d, *staged, retestError);
    const std::vector<std::pair<std::size_t, int>> earlier =
        context.passMark ? std::vector<std::pair<std::size_t, int>>() : earlierEntryHolding(keyed, *staged);
    keyed = {};
    QStringList saved;   // the numbers of the entries written, in their order
    for (std::size_t p = 0; p < parts.size() && tx.ok(); ++p) {
        const Part& part = parts[p];
        QString refusal, stoppedAt, billno, failure;
        if (!retestError.isEmpty()) {
            failure = retestError;
            refusal = failedSave(failure);
        }
        // The entry's first line whose invoice another entry holds: saved before, or written
        // here before this one.
        const auto* heldBefore = firstIn(stored, part.first, part.count);
        const auto* heldHere = firstIn(earlier, part.first, part.count);
        if (refusal.isEmpty() && (heldBefore || heldHere)) {
            const bool before = heldBefore && (!heldHere || heldBefore->first <= heldHere->first);
            const std::size_t row = before ? heldBefore->first : heldHere->first;
            const InvoiceKey key = stagedKey(*staged, row);
            RegisterLine l;
            l.recphead = key.recphead;
            l.recpno3 = key.recpno3;
            l.recpfmt = key.recpfmt;
            refusal = duplicateMessage(d, before ? heldBefore->second : saved[heldHere->second], l);
            stoppedAt = invoiceOf(l);
        }
        if (refusal.isEmpty()) {
            QString serialError;
            billno = nextSerial(d, true, &serialError);
            if (billno.isEmpty())
                refusal = serialRefusal(QStringLiteral("S存檔不成功!請檢查及重新輸入!"), serialError);
        }
        if (refusal.isEmpty()) {
            QString error;
            bool ok = insertHeader(*headerDef, header, billno, side, part.amountTotal, part.taxTotal, error);
            if (ok) {
                store::Statement q = store::connection().statement(insertSql);
                QVariant entry;
                if (form.written(form.billno()) && store::normaliseValue(*form.billno(), billno, entry))
                    store::bindKept(q, 0, *form.billno(), entry);
                q.bindInt(1, qint64(part.first));
                q.bindInt(2, qint64(part.first + part.count - 1));
                if (form.written(form.wakerno()))
                    store::bindKept(q, 3, *form.wakerno(), clerk);
                q.bindInt(4, side == Register::Output ? 1 : 0);
                ok = q.exec();
                if (!ok)
                    error = q.lastError();
            }
            if (!ok) {
                failure = error;
                refusal = failedSave(failure);
            }
        }
        if (!refusal.isEmpty()) {
            headedPrompter(prompter, p + 2, stoppedAt.isEmpty() ? part.firstInvoice : stoppedAt)(refusal);
            audit(side, billno, QStringLiteral("END"));
            if (failure.isEmpty())
                stop(p + 1, stoppedAt);
            else
                fail(p + 1, failure);
            break;
        }
        audit(side, billno, QStringLiteral("END"));
        saved << billno;
    }
    if (out.stoppedPart != 0) {
        tx.rollback();
        return out;
    }
    if (!tx.ok() || !tx.commit())
        return fail(1, tx.lastError());
    out.saved = saved;
    return out;
}

}  // namespace tav::registers
