#include "import/import_save.h"

#include "core/dates.h"
#include "core/init.h"
#include "core/locking.h"
#include "core/param_catalogue.h"
#include "platform/store/bind_kept.h"
#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/store/failure_cause.h"
#include "platform/store/field_value.h"
#include "platform/store/transaction.h"
#include "registers/bought_ranges.h"
#include "registers/closing.h"
#include "registers/entry_save_steps.h"

#include <QHash>
#include <algorithm>
#include <optional>
#include <vector>

namespace tav::import {

using registers::Register;
using registers::RegisterLine;
using registers::SaveResult;

namespace {

constexpr int kYes = 6;

using registers::lineNoText;

// The lines are walked in batches of this many.
constexpr qsizetype kBatch = 4096;

// Gives a line what the save gives every line before its checks: the window's tax type and
// format where they are the defaults, and its track and number as its invoice number (a loaded
// line's mostly is already).
void prepareLine(const ImportHeader& header, WorkLine& w)
{
    if (header.defaultTaxType || header.olderFile)
        w[WorkField::Taxno] = header.taxno.trimmed();
    if (header.defaultFormat || header.olderFile)
        w[WorkField::Recpfmt] = header.recpfmt.trimmed();
    const QString head = w.text(WorkField::Recphead);
    const QString number = w.text(WorkField::Recpno3);
    const QVariant& was = std::as_const(w).value(WorkField::Recpno);
    const QString* text = was.typeId() == QMetaType::QString ? static_cast<const QString*>(was.constData()) : nullptr;
    if (!text || text->size() != head.size() + number.size() || !text->startsWith(head) || !text->endsWith(number))
        w[WorkField::Recpno] = head + number;
}

// A packed line as the rules see it once prepared (prepareLine()), read straight from its row:
// its texts trimmed and its numbers and date as its values read, a field it lacks blank; a
// text the same as `like`'s shared with it, as the lines of a file mostly are.
RegisterLine packedRuleLine(registers::PackedRows::Reader row, const ImportHeader& header, const RegisterLine& like)
{
    RegisterLine l;
    const auto text = [&row](QString& out, const QString& same) {
        if (!row.nextIsText()) {
            out = row.value().toString().trimmed();
            return;
        }
        // `same` is trimmed already: a text found the same as it needs no trimming.
        out = same;
        const QChar* before = out.constData();
        row.text(out);
        if (out.constData() != before || same.isNull())
            out = out.trimmed();
    };
    const auto number = [&row] { return row.nextIsNumber() ? row.number() : row.value().toDouble(); };
    WorkLine::eachPackedField(row, [&](WorkField f) {
        switch (f) {
        case WorkField::LineNo: l.line_no = number(); break;
        case WorkField::Recpfmt: text(l.recpfmt, like.recpfmt); break;
        case WorkField::Recpdate: l.recpdate = row.nextIsDate() ? row.date() : row.value().toDate(); break;
        case WorkField::Recphead: text(l.recphead, like.recphead); break;
        case WorkField::Recpno3: text(l.recpno3, like.recpno3); break;
        case WorkField::Erecpno: text(l.erecpno, like.erecpno); break;
        case WorkField::Amount: l.amount = number(); break;
        case WorkField::Tax: l.tax = number(); break;
        case WorkField::Idno: text(l.idno, like.idno); break;
        case WorkField::Totbill: l.totbill = number(); break;
        case WorkField::Taxno: text(l.taxno, like.taxno); break;
        case WorkField::Tmark: l.tmark = int(number()); break;
        case WorkField::Recpnoe: text(l.recpnoe, like.recpnoe); break;
        case WorkField::Staxno: text(l.staxno, like.staxno); break;
        case WorkField::Smoke: l.smoke = int(number()); break;
        default: row.skip();
        }
    });
    if (header.defaultTaxType || header.olderFile)
        l.taxno = header.taxno.trimmed();
    if (header.defaultFormat || header.olderFile)
        l.recpfmt = header.recpfmt.trimmed();
    return l;
}

// Walks the lines in their order from the place `from` on, each as the rules see it once
// prepared: `visit(place, rule)` for each; a visit that gives false ends the walk.
template <typename Visit>
void eachRule(const PackedLines& lines, const ImportHeader& header, Visit visit, qsizetype from = 0)
{
    RegisterLine before;
    for (qsizetype place = from; place < lines.size(); ++place) {
        before = packedRuleLine(lines.row(place), header, before);
        if (!visit(place, std::as_const(before)))
            return;
    }
}

// The line at `place` as the rules see it once prepared.
RegisterLine ruleLineAt(const PackedLines& lines, const ImportHeader& header, qsizetype place)
{
    return packedRuleLine(lines.row(place), header, RegisterLine());
}

// The kept lines (those not numbered 0) in their order, prepared, taken one at a time.
class KeptLines {
public:
    KeptLines(const PackedLines& lines, const ImportHeader& header) : m_lines(lines), m_header(header) {}
    // The next kept line into `w` (its values kept where the line's are the same); false after the last.
    bool next(WorkLine& w)
    {
        while (m_next < m_lines.size()) {
            registers::PackedRows::Reader row = m_lines.row(m_next++);
            WorkLine::unpackInto(row, w);
            prepareLine(m_header, w);
            if (w.value(WorkField::LineNo).toDouble() != 0)
                return true;
        }
        return false;
    }
    // The next `count` kept lines (fewer at the end) into `out`.
    void take(qsizetype count, QList<WorkLine>& out)
    {
        out.clear();
        WorkLine w;
        while (out.size() < count && next(w))
            out.append(w);
    }

private:
    const PackedLines& m_lines;
    const ImportHeader& m_header;
    qsizetype m_next = 0;
};

// Whether the duplicate tests cover a line, as the output register's save has it.
bool keyed(const RegisterLine& l) { return registers::keyedLine(registers::sideDef(Register::Output), l); }

QString duplicateMessage(const QString& holder, const RegisterLine& l)
{
    return registers::duplicateMessage(registers::sideDef(Register::Output), holder, l);
}

// The save's failure, followed by the cause the store met (the disk full, read-only, locked
// by another workstation, damaged, or the system's error in our words).
QString failedSave(const QString& errorText) { return store::withCause(QStringLiteral("S存檔不成功,請重存!"), errorText); }

// What a lock that was not had met: the lock file's failure, else another workstation's hold
// that the user stopped waiting for.
QString lockFailure(const QString& lockError)
{
    return lockError.isEmpty() ? QStringLiteral("資料被其他工作站鎖定中") : lockError;
}

QString targetGone(const QString& billno) { return QStringLiteral("W原序號[ %1 ]的資料已不在檔內，無法合併").arg(billno); }

QString tooManyLines(int count)
{
    return QStringLiteral("W每筆資料最多 %1 項，目前有 %2 項，請分成多筆資料").arg(registers::kMaxEntryLines).arg(count);
}

// A cursor over the rows of `table` of one entry, table buffered, written back by row id;
// nullptr, with the store's error in `error`, when it cannot be read.
std::unique_ptr<store::Cursor> entryRows(const QString& table, const QString& billno, QString& error)
{
    const store::TableDef* def = store::findTable(table);
    if (!def) {
        error = QStringLiteral("找不到資料表 %1").arg(table);
        return nullptr;
    }
    store::CursorDef c;
    c.alias = table + QStringLiteral("_save");
    c.fields = def->fields;
    c.database = def->database;
    c.table = def->name;
    c.filter = QStringLiteral("billno = ?");
    c.params = {billno};
    c.buffering = store::Buffering::Table;
    c.sendUpdates = true;
    auto cursor = std::make_unique<store::Cursor>(std::move(c));
    if (!cursor->requery()) {
        error = cursor->lastError();
        return nullptr;
    }
    return cursor;
}

// The row ids of an entry's rows in `table` (read whole, no statement left open).
QList<qint64> rowIds(const QString& table, const QString& billno)
{
    QList<qint64> ids;
    store::Statement q = store::connection().statement(QStringLiteral("SELECT _rid FROM %1 WHERE billno = ?").arg(table));
    if (q.bind({billno}) && q.exec())
        while (q.next())
            ids.append(q.value(0).toLongLong());
    return ids;
}

// The rows one statement of EntryLines writes: fewer statements to run and end.
constexpr int kRowsPerInsert = 20;

// The lines of a new entry `billno` appended to `trecitem`, `count` of them given one at a
// time and numbered from 1, each field checked by its type first: prepared statements of
// kRowsPerInsert rows while that many lines remain, then of one; a field the line does not
// carry bound blank, and a place's value bound again only once it changes.
class EntryLines {
public:
    EntryLines(const QString& billno, qsizetype count) : m_count(count)
    {
        m_def = store::findTable(QStringLiteral("trecitem"));
        if (!m_def)
            return;
        for (const store::FieldDef& f : m_def->fields) {
            m_names << f.name;
            m_places.push_back(WorkLine::placeOf(f.name));
        }
        m_billnoAt = int(m_names.indexOf(QStringLiteral("billno")));
        m_lineNoAt = int(m_names.indexOf(QStringLiteral("line_no")));
        if (count >= kRowsPerInsert)
            m_many = insertOf(kRowsPerInsert, billno);
        m_one = insertOf(1, billno);
    }

    // False, with the reason in `error`, when the line could not be written.
    bool add(const WorkLine& w, QString& error)
    {
        if (!m_def)
            return false;
        if (m_row == 0)
            m_in = m_count - m_done >= kRowsPerInsert ? &*m_many : &m_one;
        Insert& in = *m_in;
        const int width = int(m_names.size());
        for (int n = 0; n < width; ++n) {
            const store::FieldDef& f = m_def->fields[size_t(n)];
            const int place = m_row * width + n;
            if (n == m_billnoAt)
                continue;
            if (n == m_lineNoAt) {
                in.q.bindInt(place, qint64(m_done + 1));
                continue;
            }
            const QVariant* given = m_places[size_t(n)] >= 0 ? &w.value(WorkField(m_places[size_t(n)])) : w.other(f.name);
            if (!given || !given->isValid()) {
                if (!in.blankBound[size_t(place)])
                    in.q.bindValue(place, store::boundValue(f, store::blankValue(f)));
                in.blankBound[size_t(place)] = true;
                continue;
            }
            if (store::isKept(f, *given)) {
                store::bindKept(in.q, place, f, *given);
            } else {
                QVariant kept;
                if (!store::normaliseValue(f, *given, kept, &error))
                    return false;
                store::bindKept(in.q, place, f, kept);
            }
            in.blankBound[size_t(place)] = false;
        }
        ++m_done;
        if (++m_row < in.rows)
            return true;
        m_row = 0;
        if (!in.q.exec()) {
            error = in.q.lastError();
            return false;
        }
        return true;
    }

private:
    struct Insert {
        store::Statement q;
        int rows = 0;
        std::vector<bool> blankBound;   // by place
    };
    Insert insertOf(int rows, const QString& billno)
    {
        const int width = int(m_names.size());
        const QString row = QLatin1Char('(') + QStringList(width, QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
        Insert in{store::connection().statement(QStringLiteral("INSERT INTO trecitem (%1) VALUES %2")
                                                    .arg(m_names.join(QStringLiteral(", ")), QStringList(rows, row).join(QStringLiteral(", ")))),
                  rows, std::vector<bool>(size_t(rows * width), false)};
        for (int r = 0; r < rows && m_billnoAt >= 0; ++r)
            in.q.bindValue(r * width + m_billnoAt, QVariant(billno));
        return in;
    }

    const store::TableDef* m_def = nullptr;
    QStringList m_names;
    std::vector<int> m_places;   // each field's place in a work line; -1: kept by name
    int m_billnoAt = -1, m_lineNoAt = -1;
    std::optional<Insert> m_many;
    Insert m_one;
    Insert* m_in = nullptr;   // the statement the lines at hand go into
    int m_row = 0;            // the row of it the next line takes
    qsizetype m_count, m_done = 0;
};

// The merged lines of an entry: its saved lines less those the work lines replace (the first
// saved line of the same track, number and format for each work line with a track), then
// the work lines, numbered in track and number order (no track first; saved before new).
QList<WorkLine> mergedLines(QList<WorkLine> saved, const QList<WorkLine>& work)
{
    auto key = [](const WorkLine& w) {
        return w.text(WorkField::Recphead).leftJustified(2, QLatin1Char(' ')) + w.text(WorkField::Recpno3).leftJustified(8, QLatin1Char(' '));
    };
    std::stable_sort(saved.begin(), saved.end(), [&](const WorkLine& a, const WorkLine& b) { return key(a) < key(b); });
    for (const WorkLine& w : work) {
        if (w.text(WorkField::Recphead).isEmpty())
            continue;
        for (qsizetype i = 0; i < saved.size(); ++i)
            if (key(saved[i]) == key(w) && saved[i].text(WorkField::Recpfmt) == w.text(WorkField::Recpfmt)) {
                saved.removeAt(i);
                break;
            }
    }
    QList<WorkLine> all = saved + work;
    std::stable_sort(all.begin(), all.end(), [&](const WorkLine& a, const WorkLine& b) { return key(a) < key(b); });
    for (qsizetype i = 0; i < all.size(); ++i)
        all[i][WorkField::LineNo] = int(i + 1);
    return all;
}

// A line the duplicate tests cover: the hash of its invoice and its place.
struct Keyed {
    size_t hash;
    qsizetype place;
};

// The first line that shares its track, number and format with another, and the line it is
// named beside (the next of them); nothing when no line does. The lines are grouped by the
// hash of their invoice, every match checked on the lines themselves.
std::optional<std::pair<qsizetype, qsizetype>> firstRepeated(std::vector<Keyed>& keyed, const PackedLines& lines,
                                                             const ImportHeader& header)
{
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.hash != b.hash ? a.hash < b.hash : a.place < b.place; });
    std::optional<std::pair<qsizetype, qsizetype>> out;
    std::vector<registers::InvoiceKey> keys;
    for (std::size_t g = 0; g < keyed.size();) {
        std::size_t end = g + 1;
        while (end < keyed.size() && keyed[end].hash == keyed[g].hash)
            ++end;
        if (end - g > 1) {
            keys.clear();
            for (std::size_t j = g; j < end; ++j)
                keys.push_back(registers::invoiceKey(ruleLineAt(lines, header, keyed[j].place)));
            for (std::size_t j = g; j < end; ++j)
                for (std::size_t m = j + 1; m < end; ++m)
                    if (keys[m - g] == keys[j - g]) {
                        if (!out || keyed[j].place < out->first)
                            out = std::make_pair(keyed[j].place, keyed[m].place);
                        break;
                    }
        }
        g = end;
    }
    return out;
}

// What the first walk over the lines finds for the steps after it: the kept lines (those not
// numbered 0), the lines the duplicate tests cover, and of the kept ones among them what the
// test against the saved entries reads: how many, the first few, the range of their tracks
// and numbers.
struct Survey {
    static constexpr qsizetype kFew = 50;   // fewer are tested one by one
    qsizetype kept = 0;
    std::vector<Keyed> keyed;
    qsizetype keptKeyed = 0;
    std::vector<RegisterLine> few;
    QString lowHead, highHead, lowNumber, highNumber;

    void add(qsizetype place, const RegisterLine& l)
    {
        if (keyed_(l))
            keyed.push_back({registers::qHash(registers::invoiceKey(l)), place});
        if (l.line_no == 0)
            return;
        ++kept;
        if (!keyed_(l))
            return;
        if (keptKeyed++ == 0) {
            lowHead = highHead = l.recphead;
            lowNumber = highNumber = l.recpno3;
        }
        if (qsizetype(few.size()) < kFew)
            few.push_back(l);
        lowHead = std::min(lowHead, l.recphead);
        highHead = std::max(highHead, l.recphead);
        lowNumber = std::min(lowNumber, l.recpno3);
        highNumber = std::max(highNumber, l.recpno3);
    }

private:
    static bool keyed_(const RegisterLine& l) { return registers::keyedLine(registers::sideDef(Register::Output), l); }
};

// The checks of the lines in line order: the bought range (the company's ranges read once) and
// the line rules, in the import's variant of the output register.
class LineChecks {
public:
    LineChecks(const QString& titleno, const QString& filingKind) : m_filingKind(filingKind)
    {
        m_context.side = Register::Output;
        m_context.salesImport = true;
        m_context.trackExists = registers::rememberedTracks();
        m_ranges = registers::BoughtRanges::read(titleno, &m_rangeError);
    }
    // Whether the ranges were read; else why not.
    bool ready() const { return m_ranges.has_value(); }
    const QString& rangeError() const { return m_rangeError; }

    // Whether the checks of `l` pass without a message, asking nothing.
    bool quiet(const RegisterLine& l)
    {
        if (!inRange(l))
            return false;
        bool shown = false;
        const bool stopped = registers::checkLine(l, m_context, [&shown](const QString&) {
                                 shown = true;
                                 return kYes;
                             }).stopped;
        return !stopped && !shown;
    }
    // The checks of `l` with their messages; false when the save stops.
    bool pass(const RegisterLine& l, const registers::Prompter& say)
    {
        if (!inRange(l) && say(registers::notBoughtQuestion(l)) != kYes)
            return false;
        return !registers::checkLine(l, m_context, say).stopped;
    }

private:
    bool inRange(const RegisterLine& l) { return m_ranges->covers(registers::rangeKey(l, m_filingKind, &m_periods)); }
    QString m_filingKind;
    registers::RuleContext m_context;
    std::optional<registers::BoughtRanges> m_ranges;
    QString m_rangeError;
    registers::PeriodsByDay m_periods;
};

// The checks of the lines before anything is written, in line order: the invoice twice in the
// list, the bought range and the line rules. The lines before `firstHeard` (the first whose
// checks say anything; -1 for none) pass without a word, and the walk begins at it or at the
// first repeated invoice, whichever comes first. False when the save stops.
bool checkLines(Survey& survey, const PackedLines& lines, const ImportHeader& header, LineChecks& checks, qsizetype firstHeard,
                const registers::Prompter& say)
{
    // The first line that shares its track, number and format with another is named beside
    // the next of them.
    const std::optional<std::pair<qsizetype, qsizetype>> repeated = firstRepeated(survey.keyed, lines, header);
    survey.keyed = {};
    if (!checks.ready()) {
        say(store::withCause(QStringLiteral("S存檔不成功!請重存!"), checks.rangeError()));
        return false;
    }
    qsizetype start = firstHeard;
    if (repeated && (start < 0 || repeated->first < start))
        start = repeated->first;
    if (start < 0)
        return true;
    const RegisterLine beside = repeated ? ruleLineAt(lines, header, repeated->second) : RegisterLine();
    bool passed = true;
    eachRule(
        lines, header,
        [&](qsizetype place, const RegisterLine& l) {
            if (repeated && place == repeated->first) {
                say(registers::sameInvoiceMessage(l, beside));
                return passed = false;
            }
            return passed = checks.pass(l, say);
        },
        start);
    return passed;
}

// The entry that holds one of the kept lines' invoice numbers, other than `own`; the message.
// Many lines are tested by one read of the saved lines of their tracks and number range.
QString heldElsewhere(const Survey& survey, const PackedLines& lines, const ImportHeader& header, const QString& own)
{
    if (survey.keptKeyed == 0)
        return QString();
    if (survey.keptKeyed < Survey::kFew) {
        for (const RegisterLine& l : survey.few)
            if (const QString holder = registers::otherEntryHolding(Register::Output, l, own); !holder.isEmpty())
                return duplicateMessage(holder, l);
        return QString();
    }
    QString sql = QStringLiteral("SELECT recphead, recpno3, recpfmt, billno FROM trecitem WHERE recphead BETWEEN ? AND ? "
                                 "AND recpfmt IN ('31', '32', '35') AND billno <> ?");
    QVariantList params{survey.lowHead, survey.highHead, own.isNull() ? QStringLiteral("") : own};
    if (survey.lowHead == survey.highHead) {
        sql += QStringLiteral(" AND recpno3 BETWEEN ? AND ?");
        params << survey.lowNumber << survey.highNumber;
    }
    QHash<QString, QString> holders;   // track, number and format -> the lowest serial holding it
    store::Statement q = store::connection().statement(sql);
    if (q.bind(params) && q.exec())
        while (q.next()) {
            const QString key = q.value(0).toString().trimmed() + QLatin1Char('|') + q.value(1).toString().trimmed() + QLatin1Char('|') +
                                q.value(2).toString().trimmed();
            const QString billno = q.value(3).toString().trimmed();
            auto it = holders.find(key);
            if (it == holders.end())
                holders.insert(key, billno);
            else if (billno < *it)
                *it = billno;
        }
    if (holders.isEmpty())
        return QString();
    QString message;
    eachRule(lines, header, [&](qsizetype, const RegisterLine& l) {
        if (l.line_no == 0 || !keyed(l))
            return true;
        const auto it = holders.constFind(l.recphead + QLatin1Char('|') + l.recpno3 + QLatin1Char('|') + l.recpfmt);
        if (it == holders.constEnd())
            return true;
        message = duplicateMessage(*it, l);
        return false;
    });
    return message;
}

// What a save did to the lines it was given, for a work list to show: every line prepared
// (prepareLine()), the lines numbered 0 left out, and on a new import's success each entry's
// first kept line and serial (its kept lines numbered 1 to n).
struct LineChanges {
    bool prepared = false;
    bool dropped = false;
    QList<std::pair<qsizetype, QString>> entries;
};

ImportSave saveLines(const ImportHeader& header, const PackedLines& lines, const registers::Prompter& say, LineChanges& changes)
{
    ImportSave out;
    const QString titleno = header.titleno.trimmed();
    const QString monthno = header.monthno.trimmed();
    const QString oldBillno = header.oldBillno.trimmed();
    const bool merge = !oldBillno.isEmpty();
    QString billno = header.billno.trimmed();

    if (monthno.isEmpty() || titleno.isEmpty()) {
        say(QStringLiteral("W申報年月或公司代號沒有輸入"));
        return out;
    }
    if (header.olderFile && (header.recpfmt.trimmed().isEmpty() || header.taxno.trimmed().isEmpty())) {
        say(QStringLiteral("W格式或課稅別沒有輸入"));
        return out;
    }
    if (billno.isEmpty() && !merge) {
        say(QStringLiteral("W序號與原序號需要有一個輸入"));
        return out;
    }
    // Every line prepared from here on; a tax type and a format are needed on every line. The
    // same walk tries the checks of each line without a word, to find where they first speak.
    changes.prepared = true;
    QString filingKind =
        store::connection().scalar(QStringLiteral("SELECT busitypeno FROM ga.company WHERE titleno = ? LIMIT 1"), {titleno}).toString().trimmed();
    if (filingKind.isEmpty())
        filingKind = QStringLiteral("1");
    LineChecks checks(titleno, filingKind);
    qsizetype firstHeard = -1;
    Survey survey;
    QString missing;
    eachRule(lines, header, [&](qsizetype place, const RegisterLine& l) {
        if (!header.olderFile && l.taxno.isEmpty()) {
            missing = QStringLiteral("W項次 [ %1 ] 的課稅別沒有輸入；課稅別應為 1、2、3、F 或 D，"
                                     "或勾選「預設稅別」並選擇課稅別").arg(lineNoText(l.line_no));
            return false;
        }
        if (!header.olderFile && l.recpfmt.isEmpty()) {
            missing = QStringLiteral("W項次 [ %1 ] 的格式沒有輸入；格式應為 31 到 38 的格式代號，"
                                     "或勾選「預設格式」並選擇格式").arg(lineNoText(l.line_no));
            return false;
        }
        survey.add(place, l);
        if (firstHeard < 0 && checks.ready() && !checks.quiet(l))
            firstHeard = place;
        return true;
    });
    if (!missing.isEmpty()) {
        say(missing);
        return out;
    }
    const QDate closing = registers::closingDateOf(Register::Output, titleno);
    if (registers::isClosedPeriod(closing, monthno, core::dateStyle())) {
        say(QStringLiteral("W此公司的關帳日期為%1，請修正申報日期").arg(core::dateText(closing)));
        out.periodCleared = true;
        return out;
    }
    if (!checkLines(survey, lines, header, checks, firstHeard, say))
        return out;

    // Lines still numbered 0 are not saved.
    changes.dropped = true;
    const bool serialNumbering = core::markIs(core::param::mark306_outregmode, "0");
    store::DataSession session;
    store::Cursor* lockedHeader = nullptr;
    if (merge) {
        const QString held = heldElsewhere(survey, lines, header, oldBillno);
        if (!held.isEmpty()) {
            say(held);
            return out;
        }
        const qsizetype saved =
            store::connection().scalar(QStringLiteral("SELECT count(*) FROM trecitem WHERE billno = ?"), {oldBillno}).toLongLong();
        if (saved + survey.kept > registers::kMaxEntryLines) {
            say(tooManyLines(int(saved + survey.kept)));
            return out;
        }
        const QVariantList target = {oldBillno};
        if (!store::connection().scalar(QStringLiteral("SELECT 1 FROM trecp WHERE billno = ? LIMIT 1"), target).isValid()) {
            say(targetGone(oldBillno));
            return out;
        }
        const QString tm = store::connection().scalar(QStringLiteral("SELECT monthno FROM trecp WHERE billno = ?"), target).toString().trimmed();
        const QString tt = store::connection().scalar(QStringLiteral("SELECT titleno FROM trecp WHERE billno = ?"), target).toString().trimmed();
        if ((tm != monthno || tt != titleno) && say(QStringLiteral("Y與原申報年月或公司代號不同，是否存檔?")) != kYes)
            return out;
        // The rows the merge rewrites are locked before the transaction, waited for here.
        lockedHeader = session.openTable(QStringLiteral("trecp"), QStringLiteral("trecp_lock"));
        store::Cursor* items = session.openTable(QStringLiteral("trecitem"), QStringLiteral("trecitem_lock"));
        if (!lockedHeader || !items) {
            say(failedSave(session.lastError()));
            return out;
        }
        QString lockError;
        const auto lockRows = [&](const QString& alias, const QString& table) {
            store::LockHandle* lock = session.lock(alias);
            for (const qint64 rid : rowIds(table, oldBillno))
                if (!lock || !lock->lockRecord(rid, core::lockRetry(QStringLiteral("S目前記錄被鎖定,請重試")), core::kLockPoll)) {
                    lockError = lockFailure(lock ? lock->lastError() : session.lastError());
                    return false;
                }
            return true;
        };
        if (!lockRows(QStringLiteral("trecp_lock"), QStringLiteral("trecp")) ||
            !lockRows(QStringLiteral("trecitem_lock"), QStringLiteral("trecitem"))) {
            say(failedSave(lockError));
            return out;
        }
    } else {
        // A new entry's invoice numbers are tested inside the write, which refuses with the
        // same message before anything is written.
        if (survey.kept > registers::kMaxEntryLines && !serialNumbering) {
            say(tooManyLines(int(survey.kept)));
            return out;
        }
    }

    // One transaction that asks nothing: test again, number, write.
    QString refusal;
    bool checkRefused = false;   // a test inside the write refused (Stopped); else a failed write
    QStringList written;
    QList<std::pair<qsizetype, QString>> entries;   // a new import's entries: first kept line, serial
    {
        store::Transaction tx({QStringLiteral("tax")});
        bool ok = tx.ok();
        if (!ok)
            refusal = failedSave(tx.lastError());
        if (ok)
            refusal = heldElsewhere(survey, lines, header, merge ? oldBillno : QString());
        checkRefused = !refusal.isEmpty();
        ok = ok && refusal.isEmpty();
        KeptLines kept(lines, header);
        if (ok && merge) {
            QString why;
            auto h = entryRows(QStringLiteral("trecp"), oldBillno, why);
            auto it = h ? entryRows(QStringLiteral("trecitem"), oldBillno, why) : nullptr;
            if (!h || !it) {
                refusal = failedSave(why);
                ok = false;
            } else if (!h->goTop() || h->eof()) {
                refusal = targetGone(oldBillno);
                checkRefused = true;
                ok = false;
            } else {
                QList<WorkLine> result;   // the merge's lines as written
                kept.take(survey.kept, result);
                for (WorkLine& w : result)
                    w[WorkField::Billno] = oldBillno;
                QList<WorkLine> saved;
                for (bool more = it->goTop(); more && !it->eof(); more = it->skip(1))
                    saved.append(lineOfRow(*it));
                std::vector<QVariantList> rows;
                for (const WorkLine& w : mergedLines(saved, result))
                    rows.push_back(rowOfLine(*it, w));
                if (h->value(QStringLiteral("monthno")).toString().trimmed() != monthno ||
                    h->value(QStringLiteral("titleno")).toString().trimmed() != titleno) {
                    h->replace(QStringLiteral("datadate"), header.datadate);
                    h->replace(QStringLiteral("titleno"), titleno);
                    h->replace(QStringLiteral("monthno"), monthno);
                }
                ok = it->rewriteRows(rows) && h->update(true) && it->update(true);
                if (!ok)
                    refusal = failedSave(h->lastError() + it->lastError());
                written << oldBillno;
            }
        }
        WorkLine line;   // the line at hand, its values kept from the line before where they are the same
        for (qsizetype first = 0; ok && !merge && (first < survey.kept || first == 0); first += registers::kMaxEntryLines) {
            QString serial = billno;
            if (serialNumbering) {
                QString serialError;
                serial = registers::takeSerial(Register::Output, &serialError);
                if (serial.isEmpty()) {
                    refusal = registers::serialRefusal(QStringLiteral("S存檔不成功,請重存!"), serialError);
                    checkRefused = true;
                    ok = false;
                    break;
                }
            } else if (store::connection().scalar(QStringLiteral("SELECT 1 FROM trecp WHERE billno = ? LIMIT 1"), {serial}).isValid()) {
                refusal = QStringLiteral("W此編號已存在檔內");
                checkRefused = true;
                ok = false;
                break;
            }
            QString why;
            auto h = entryRows(QStringLiteral("trecp"), serial, why);
            entries.append({first, serial});
            ok = h && h->appendRow({}) && h->replace(QStringLiteral("billno"), serial) &&
                 h->replace(QStringLiteral("datadate"), header.datadate) && h->replace(QStringLiteral("titleno"), titleno) &&
                 h->replace(QStringLiteral("monthno"), monthno) && h->update(true);
            if (h && !ok)
                why = h->lastError();
            const qsizetype count = std::min<qsizetype>(registers::kMaxEntryLines, survey.kept - first);
            EntryLines entry(serial, count);
            for (qsizetype k = 0; ok && k < count; ++k)
                ok = kept.next(line) && entry.add(line, why);
            if (!ok)
                refusal = failedSave(why);
            written << serial;
            if (survey.kept == 0)
                break;
        }
        if (ok && !tx.commit()) {
            ok = false;
            refusal = failedSave(tx.lastError());
        }
        if (!ok)
            tx.rollback();
        else
            out.result = SaveResult::Saved;
    }
    if (lockedHeader) {
        session.lock(QStringLiteral("trecp_lock"))->unlockAll();
        session.lock(QStringLiteral("trecitem_lock"))->unlockAll();
    }
    if (out.result != SaveResult::Saved) {
        out.result = checkRefused ? SaveResult::Stopped : SaveResult::Failed;
        say(refusal);
        return out;
    }
    changes.entries = entries;
    out.billnos = written;
    say(QStringLiteral("S存檔成功!!!"));
    return out;
}

}  // namespace

ImportSave saveImport(const ImportHeader& header, const PackedLines& lines, const registers::Prompter& prompter)
{
    LineChanges changes;
    return saveLines(header, lines, prompter, changes);
}

ImportSave saveImport(const ImportHeader& header, QList<WorkLine>& lines, const registers::Prompter& say)
{
    PackedLines packed;
    for (const WorkLine& w : lines)
        packed.append(w);
    LineChanges changes;
    const ImportSave out = saveLines(header, packed, say, changes);
    // The save's changes shown in the list, saved or not.
    if (changes.prepared)
        for (WorkLine& w : lines)
            prepareLine(header, w);
    if (changes.dropped)
        lines.removeIf([](const WorkLine& w) { return w.value(WorkField::LineNo).toDouble() == 0; });
    if (out.result != SaveResult::Saved)
        return out;
    if (!header.oldBillno.trimmed().isEmpty()) {
        for (WorkLine& w : lines)
            w[WorkField::Billno] = header.oldBillno.trimmed();
        return out;
    }
    // Each line shows its entry and number as written.
    for (const auto& [first, serial] : changes.entries)
        for (qsizetype i = first; i < std::min<qsizetype>(lines.size(), first + registers::kMaxEntryLines); ++i) {
            lines[i][WorkField::Billno] = serial;
            lines[i][WorkField::LineNo] = int(i - first + 1);
        }
    return out;
}

}  // namespace tav::import
