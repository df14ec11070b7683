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

// The facts' column that holds the same text as a written field (see factColumns()).
QString factColumn(Given g)
{
    switch (g) {
    case RecpHead: return QStringLiteral("head");
    case RecpNo3: return QStringLiteral("no3");
    case RecpFmt: return QStringLiteral("fmt");
    case IdNo: return QStringLiteral("id");
    default: return {};
    }
}

QString factText(Given g, const RegisterLine& rule)
{
    switch (g) {
    case RecpHead: return rule.recphead;
    case RecpNo3: return rule.recpno3;
    case RecpFmt: return rule.recpfmt;
    case IdNo: return rule.idno.trimmed();
    default: return {};
    }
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
            store::normaliseValue(*f, rule.recphead + rule.recpno3, recpno);
            store::bindKept(q, at, *f, recpno);
            break;
        }
        case Smoke:
            if (side == Register::Output && rule.smoke != 1 && rule.smoke != 2 && v[g].toDouble() != 0) {
                QVariant none;
                store::normaliseValue(*f, 0, none);
                store::bindKept(q, at, *f, none);
            } else {
                store::bindKept(q, at, *f, v[g]);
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
        default: store::bindKept(q, at, *f, v[g]);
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
                  : !fact.isEmpty()        ? QStringLiteral("coalesce(s.%1, s.%2)").arg(name, fact)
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

// Where an entry's lines are among all the lines: its first place and how many.
struct Part {
    std::size_t first = 0, count = 0;
};

// For each kept line the duplicate tests cover, the earlier entry (its place in `parts`) that
// holds the same invoice; -1 for none. The lines are grouped by the hash of their invoice,
// every match checked.
std::vector<int> earlierEntryHolding(const SideDef& d, const std::vector<RegisterLine>& rules, const std::vector<Part>& parts)
{
    struct Keyed {
        size_t hash;
        std::size_t line;
        int part;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rules.size());
    for (std::size_t p = 0; p < parts.size(); ++p)
        for (std::size_t i = parts[p].first; i < parts[p].first + parts[p].count; ++i)
            if (kept(rules[i]) && keyedLine(d, rules[i]))
                keyed.push_back({qHash(invoiceKey(rules[i])), i, int(p)});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.line < b.line;
    });
    std::vector<int> out(rules.size(), -1);
    for (std::size_t g = 0; g < keyed.size();) {
        std::size_t end = g + 1;
        while (end < keyed.size() && keyed[end].hash == keyed[g].hash)
            ++end;
        for (std::size_t j = g + 1; j < end; ++j)
            for (std::size_t m = g; m < j; ++m)
                if (keyed[m].part < keyed[j].part && invoiceKey(rules[keyed[m].line]) == invoiceKey(rules[keyed[j].line])) {
                    out[keyed[j].line] = keyed[m].part;
                    break;
                }
        g = end;
    }
    return out;
}

// The first invoice an entry writes (that of its first kept line).
QString firstInvoice(const std::vector<RegisterLine>& rules, const Part& part)
{
    for (std::size_t i = part.first; i < part.first + part.count; ++i)
        if (kept(rules[i]))
            return invoiceOf(rules[i]);
    return part.count > 0 ? invoiceOf(rules[part.first]) : QString();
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
                                  const std::vector<std::span<const BroughtLine>>& entries, const Prompter& prompter)
{
    FurtherEntries out;
    if (entries.size() < 2)
        return out;
    const SideDef& d = sideDef(side);
    const store::ViewDef* headerDef = store::findView(headerView);
    const store::ViewDef* lineDef = store::findView(itemView);
    const auto stop = [&out](std::size_t entry, const QString& at = QString()) {
        out.stoppedPart = int(entry + 1);
        out.stoppedAt = at;
        return out;
    };
    std::vector<Part> parts{{0, 0}};
    std::vector<RegisterLine> rules;
    // A read, write or commit that failed keeps every further entry unsaved, from the first
    // invoice of the second entry on.
    const auto fail = [&](std::size_t entry, const QString& error) {
        stop(entry);
        out.failure = error;
        out.firstUnsaved = firstInvoice(rules, parts.front());
        return out;
    };
    if (!headerDef || !lineDef)
        return stop(1);
    const LineForm form(*lineDef);

    // The lines staged once, in their fields' form, as the rules read them, up to the entry
    // one of whose lines does not fit its fields (it stops the save before its questions).
    // The kept lines of each entry are numbered 1 to n in their order; the others dropped (0).
    const bool ctmByIdAlways = core::markIs(core::param::mark2_79_ctmbyid, "0");
    std::size_t total = 0;
    for (std::size_t e = 1; e < entries.size(); ++e)
        total += entries[e].size();
    rules.reserve(total);
    std::size_t unfit = entries.size();   // the first entry that does not fit; none
    const auto staged = std::make_unique<store::StagedRows>(QStringLiteral("further_lines"), stagedColumns(form));
    {
        std::size_t entry = 1, inEntry = 0;
        int number = 0;
        KeptValues v;
        staged->addRows(total, [&](store::Statement& q, std::size_t) {
            while (inEntry == entries[entry].size()) {
                ++entry;
                inEntry = 0;
                number = 0;
                parts.push_back({rules.size(), 0});
            }
            if (!form.keep(entries[entry][inEntry++], v)) {
                unfit = entry;
                return false;
            }
            const RegisterLine& rule = rules.emplace_back(form.ruleLine(v));
            ++parts.back().count;
            bindFacts(q, d, rule);
            bindWritten(q, form, side, ctmByIdAlways, v, rule, kept(rule) ? ++number : 0);
            return true;
        });
    }
    if (unfit < entries.size())
        parts.pop_back();

    // The header's checks (the same for every entry), then the facts of the lines.
    const QString titleno = header.value(QStringLiteral("titleno")).toString().trimmed();
    const QString monthno = header.value(QStringLiteral("monthno")).toString().trimmed();
    if (parts.empty())
        return stop(unfit);
    audit(side, QString(), QStringLiteral("START"));
    // The header's messages and a failed read stop the second entry first.
    const Prompter secondEntry = headedPrompter(prompter, 2, firstInvoice(rules, parts.front()));
    const std::optional<QString> filingKind = checkHeader(side, titleno, monthno, QString(), true, secondEntry);
    if (!filingKind)
        return stop(1);
    QString readError;
    const std::vector<LineFacts> facts = readFacts(side, rules, *staged, QString(), titleno, *filingKind, readError);
    if (!readError.isEmpty()) {
        secondEntry(failedSave(readError));
        audit(side, QString(), QStringLiteral("EXIT"));
        return fail(1, readError);
    }

    // Every entry's questions, in turn.
    RuleContext context;
    context.side = side;
    context.chktran = side == Register::Output && header.value(QStringLiteral("chktran")).toDouble() == 1;
    context.passMark = core::markIs(d.passMark, "1");
    context.trackExists = rememberedTracks();
    for (std::size_t p = 0; p < parts.size(); ++p) {
        if (p > 0)
            audit(side, QString(), QStringLiteral("START"));
        const std::span<const RegisterLine> lines(rules.data() + parts[p].first, parts[p].count);
        const WalkEnd walk = walkLines(d, lines, std::span<const LineFacts>(facts.data() + parts[p].first, parts[p].count), context,
                                       prompter, [&](std::size_t place) { return entryHeading(p + 2, invoiceOf(lines[place])); });
        if (walk.kind != WalkEnd::Passed) {
            if (walk.kind == WalkEnd::Stopped)
                audit(side, QString(), QStringLiteral("EXIT"));
            return stop(p + 1, invoiceOf(lines[walk.place]));
        }
    }
    if (unfit < entries.size())
        return stop(unfit);

    // All of them written in one transaction, or none: per entry the test again, the serial,
    // the header row and the lines.
    const int decimals = core::markNumber(core::param::mark203_amtdec);
    QVariant clerk;
    if (form.written(form.wakerno()))
        store::normaliseValue(*form.wakerno(),
                           side == Register::Input ? QVariant(header.value(QStringLiteral("wakerno")).toString().trimmed())
                                                   : store::blankValue(*form.wakerno()),
                           clerk);
    const QString insertSql = linesInsert(side, form, d.lineTable, staged->table());
    store::Transaction tx({QStringLiteral("tax")});
    // The test again, inside the transaction (another workstation may have saved the same
    // invoice since the questions): by one statement the entries saved before, and in memory
    // the entries written here before this one.
    QString retestError;
    const std::vector<QString> stored = context.passMark || !tx.ok()
                                            ? std::vector<QString>(rules.size())
                                            : holdersOf(d, *staged, 0, rules.size(), QString(), retestError);
    const std::vector<int> earlier = context.passMark ? std::vector<int>() : earlierEntryHolding(d, rules, parts);
    QStringList saved;   // the numbers of the entries written, in their order
    for (std::size_t p = 0; p < parts.size() && tx.ok(); ++p) {
        const Part& part = parts[p];
        QString refusal, stoppedAt, billno, failure;
        if (!retestError.isEmpty()) {
            failure = retestError;
            refusal = failedSave(failure);
        }
        for (std::size_t i = part.first; i < part.first + part.count && refusal.isEmpty() && !context.passMark; ++i) {
            const RegisterLine& l = rules[i];
            if (!kept(l) || !keyedLine(d, l))
                continue;
            const QString holder = !stored[i].isEmpty() ? stored[i] : earlier[i] >= 0 ? saved[earlier[i]] : QString();
            if (!holder.isEmpty()) {
                refusal = duplicateMessage(d, holder, l);
                stoppedAt = invoiceOf(l);
            }
        }
        if (refusal.isEmpty()) {
            QString serialError;
            billno = nextSerial(d, true, &serialError);
            if (billno.isEmpty())
                refusal = serialRefusal(QStringLiteral("S存檔不成功!請檢查及重新輸入!"), serialError);
        }
        if (refusal.isEmpty()) {
            double amountTotal = 0, taxTotal = 0;
            for (std::size_t i = part.first; i < part.first + part.count; ++i)
                if (kept(rules[i])) {
                    amountTotal += store::round(rules[i].amount, decimals);
                    taxTotal += store::round(rules[i].tax, decimals);
                }
            QString error;
            bool ok = insertHeader(*headerDef, header, billno, side, amountTotal, taxTotal, error);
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
            headedPrompter(prompter, p + 2, stoppedAt.isEmpty() ? firstInvoice(rules, part) : stoppedAt)(refusal);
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
