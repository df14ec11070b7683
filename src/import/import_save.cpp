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

// The lines as the rules see them (texts trimmed).
std::vector<RegisterLine> ruleLines(const QList<WorkLine>& lines)
{
    std::vector<RegisterLine> out;
    out.reserve(size_t(lines.size()));
    for (const WorkLine& w : lines) {
        RegisterLine& l = out.emplace_back();
        l.line_no = w.value(WorkField::LineNo).toDouble();
        l.recpfmt = w.text(WorkField::Recpfmt);
        l.recpdate = w.value(WorkField::Recpdate).toDate();
        l.recphead = w.text(WorkField::Recphead);
        l.recpno3 = w.text(WorkField::Recpno3);
        l.erecpno = w.text(WorkField::Erecpno);
        l.amount = w.value(WorkField::Amount).toDouble();
        l.tax = w.value(WorkField::Tax).toDouble();
        l.idno = w.text(WorkField::Idno);
        l.totbill = w.value(WorkField::Totbill).toDouble();
        l.taxno = w.text(WorkField::Taxno);
        l.tmark = int(w.value(WorkField::Tmark).toDouble());
        l.recpnoe = w.text(WorkField::Recpnoe);
        l.staxno = w.text(WorkField::Staxno);
        l.smoke = int(w.value(WorkField::Smoke).toDouble());
    }
    return out;
}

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

// The rows one statement of appendLines() writes: fewer statements to run and end.
constexpr int kRowsPerInsert = 20;

// Appends lines `first` to `last` (not included) to `trecitem` as the entry `billno`,
// numbered from 1, each field checked by its type first: prepared statements of
// kRowsPerInsert rows and of one for the rows of a new entry, a field the line does not
// carry bound blank (and left bound while the next lines lack it too).
bool appendLines(const QList<WorkLine>& lines, qsizetype first, qsizetype last, const QString& billno, QString& error)
{
    const store::TableDef* def = store::findTable(QStringLiteral("trecitem"));
    if (!def)
        return false;
    QStringList names;
    std::vector<int> places;   // each field's place in a work line; -1: kept by name
    for (const store::FieldDef& f : def->fields) {
        names << f.name;
        places.push_back(WorkLine::placeOf(f.name));
    }
    const int width = int(names.size());
    const int billnoAt = int(names.indexOf(QStringLiteral("billno")));
    const int lineNoAt = int(names.indexOf(QStringLiteral("line_no")));
    struct Insert {
        store::Statement q;
        int rows = 0;
        std::vector<bool> blankBound;   // by place
    };
    const auto insertOf = [&](int rows) {
        const QString row = QLatin1Char('(') + QStringList(width, QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
        Insert in{store::connection().statement(QStringLiteral("INSERT INTO trecitem (%1) VALUES %2")
                                                    .arg(names.join(QStringLiteral(", ")), QStringList(rows, row).join(QStringLiteral(", ")))),
                  rows, std::vector<bool>(size_t(rows * width), false)};
        for (int r = 0; r < rows && billnoAt >= 0; ++r)
            in.q.bindValue(r * width + billnoAt, QVariant(billno));
        return in;
    };
    std::optional<Insert> many;
    if (last - first >= kRowsPerInsert)
        many = insertOf(kRowsPerInsert);
    Insert one = insertOf(1);
    for (qsizetype i = first; i < last;) {
        Insert& in = last - i >= kRowsPerInsert ? *many : one;
        for (int r = 0; r < in.rows; ++r, ++i) {
            const WorkLine& w = lines[i];
            for (int n = 0; n < width; ++n) {
                const store::FieldDef& f = def->fields[size_t(n)];
                const int place = r * width + n;
                if (n == billnoAt)
                    continue;
                if (n == lineNoAt) {
                    in.q.bindInt(place, qint64(i - first + 1));
                    continue;
                }
                const QVariant* given = places[size_t(n)] >= 0 ? &w.value(WorkField(places[size_t(n)])) : w.other(f.name);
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
        }
        if (!in.q.exec()) {
            error = in.q.lastError();
            return false;
        }
    }
    return true;
}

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

// The checks of the lines before anything is written: duplicates in the list, the bought
// range and the line rules. False when the save stops.
bool checkLines(const std::vector<RegisterLine>& rule, const QString& titleno, const QString& filingKind,
                const registers::Prompter& say)
{
    registers::RuleContext context;
    context.side = Register::Output;
    context.salesImport = true;
    context.trackExists = registers::rememberedTracks();
    // For each line that shares its track, number and format with another, the line it is
    // named beside: the group's second for its first, the group's first for the others.
    constexpr size_t kAlone = size_t(-1);
    std::vector<size_t> beside(rule.size(), kAlone);
    {
        QHash<registers::InvoiceKey, size_t> firstOf;
        firstOf.reserve(qsizetype(rule.size()));
        for (size_t i = 0; i < rule.size(); ++i) {
            if (!keyed(rule[i]))
                continue;
            const registers::InvoiceKey key = registers::invoiceKey(rule[i]);
            const auto found = firstOf.constFind(key);
            if (found == firstOf.constEnd()) {
                firstOf.insert(key, i);
                continue;
            }
            if (beside[*found] == kAlone)
                beside[*found] = i;
            beside[i] = *found;
        }
    }
    // The bought-range test of every line by one statement, asked about in line order.
    QString rangeError;
    const std::optional<std::vector<bool>> inRange = registers::inBoughtRanges(titleno, filingKind, rule, &rangeError);
    if (!inRange) {
        say(store::withCause(QStringLiteral("S存檔不成功!請重存!"), rangeError));
        return false;
    }
    for (size_t i = 0; i < rule.size(); ++i) {
        const RegisterLine& l = rule[i];
        if (beside[i] != kAlone) {
            say(registers::sameInvoiceMessage(l, rule[beside[i]]));
            return false;
        }
        if (!(*inRange)[i] &&
            say(registers::notBoughtQuestion(l)) != kYes)
            return false;
        if (registers::checkLine(l, context, say).stopped)
            return false;
    }
    return true;
}

// The entry that holds one of the lines' invoice numbers, other than `own`; the message.
// Many lines are tested by one read of the saved lines of their tracks and number range.
QString heldElsewhere(const std::vector<RegisterLine>& rule, const QString& own)
{
    std::vector<const RegisterLine*> keyedLines;
    for (const RegisterLine& l : rule)
        if (keyed(l))
            keyedLines.push_back(&l);
    if (keyedLines.empty())
        return QString();
    if (keyedLines.size() < 50) {
        for (const RegisterLine* l : keyedLines)
            if (const QString holder = registers::otherEntryHolding(Register::Output, *l, own); !holder.isEmpty())
                return duplicateMessage(holder, *l);
        return QString();
    }
    QString lowHead = keyedLines[0]->recphead, highHead = lowHead, lowNumber = keyedLines[0]->recpno3, highNumber = lowNumber;
    for (const RegisterLine* l : keyedLines) {
        lowHead = std::min(lowHead, l->recphead);
        highHead = std::max(highHead, l->recphead);
        lowNumber = std::min(lowNumber, l->recpno3);
        highNumber = std::max(highNumber, l->recpno3);
    }
    QString sql = QStringLiteral("SELECT recphead, recpno3, recpfmt, billno FROM trecitem WHERE recphead BETWEEN ? AND ? "
                                 "AND recpfmt IN ('31', '32', '35') AND billno <> ?");
    QVariantList params{lowHead, highHead, own.isNull() ? QStringLiteral("") : own};
    if (lowHead == highHead) {
        sql += QStringLiteral(" AND recpno3 BETWEEN ? AND ?");
        params << lowNumber << highNumber;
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
    for (const RegisterLine* l : keyedLines) {
        const auto it = holders.constFind(l->recphead + QLatin1Char('|') + l->recpno3 + QLatin1Char('|') + l->recpfmt);
        if (it != holders.constEnd())
            return duplicateMessage(*it, *l);
    }
    return QString();
}

}  // namespace

ImportSave saveImport(const ImportHeader& header, QList<WorkLine>& lines, const registers::Prompter& say)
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
    for (WorkLine& w : lines) {
        if (header.defaultTaxType || header.olderFile)
            w[WorkField::Taxno] = header.taxno.trimmed();
        if (header.defaultFormat || header.olderFile)
            w[WorkField::Recpfmt] = header.recpfmt.trimmed();
    }
    // The lines as the rules read them, kept beside the work lines while the save goes.
    std::vector<RegisterLine> rule = ruleLines(lines);
    // Each line's invoice number is its track and number (a loaded line's mostly is already).
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const RegisterLine& l = rule[size_t(i)];
        const QVariant& was = std::as_const(lines[i]).value(WorkField::Recpno);
        const QString* text = was.typeId() == QMetaType::QString ? static_cast<const QString*>(was.constData()) : nullptr;
        if (!text || text->size() != l.recphead.size() + l.recpno3.size() || !text->startsWith(l.recphead) || !text->endsWith(l.recpno3))
            lines[i][WorkField::Recpno] = l.recphead + l.recpno3;
    }
    if (!header.olderFile)
        for (const RegisterLine& l : rule) {
            if (l.taxno.isEmpty()) {
                say(QStringLiteral("W項次 [ %1 ] 的課稅別沒有輸入；課稅別應為 1、2、3、F 或 D，"
                                   "或勾選「預設稅別」並選擇課稅別").arg(lineNoText(l.line_no)));
                return out;
            }
            if (l.recpfmt.isEmpty()) {
                say(QStringLiteral("W項次 [ %1 ] 的格式沒有輸入；格式應為 31 到 38 的格式代號，"
                                   "或勾選「預設格式」並選擇格式").arg(lineNoText(l.line_no)));
                return out;
            }
        }
    const QDate closing = registers::closingDateOf(Register::Output, titleno);
    if (registers::isClosedPeriod(closing, monthno, core::dateStyle())) {
        say(QStringLiteral("W此公司的關帳日期為%1，請修正申報日期").arg(core::dateText(closing)));
        out.periodCleared = true;
        return out;
    }
    QString filingKind =
        store::connection().scalar(QStringLiteral("SELECT busitypeno FROM ga.company WHERE titleno = ? LIMIT 1"), {titleno}).toString().trimmed();
    if (filingKind.isEmpty())
        filingKind = QStringLiteral("1");
    if (!checkLines(rule, titleno, filingKind, say))
        return out;

    // Lines still numbered 0 are not saved.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (rule[size_t(i)].line_no != 0) {
            if (kept != i) {
                lines[kept] = std::move(lines[i]);
                rule[size_t(kept)] = std::move(rule[size_t(i)]);
            }
            ++kept;
        }
    lines.erase(lines.begin() + kept, lines.end());
    rule.resize(size_t(kept));
    const bool serialNumbering = core::markIs(core::param::mark306_outregmode, "0");
    store::DataSession session;
    store::Cursor* lockedHeader = nullptr;
    if (merge) {
        const QString held = heldElsewhere(rule, oldBillno);
        if (!held.isEmpty()) {
            say(held);
            return out;
        }
        const qsizetype saved =
            store::connection().scalar(QStringLiteral("SELECT count(*) FROM trecitem WHERE billno = ?"), {oldBillno}).toLongLong();
        if (saved + lines.size() > registers::kMaxEntryLines) {
            say(tooManyLines(int(saved + lines.size())));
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
        if (lines.size() > registers::kMaxEntryLines && !serialNumbering) {
            say(tooManyLines(int(lines.size())));
            return out;
        }
    }

    // One transaction that asks nothing: test again, number, write.
    QString refusal;
    bool checkRefused = false;   // a test inside the write refused (Stopped); else a failed write
    QStringList written;
    QList<WorkLine> result = merge ? lines : QList<WorkLine>();   // a merge's lines as written
    QList<std::pair<qsizetype, QString>> entries;   // a new import's entries: first line, serial
    {
        store::Transaction tx({QStringLiteral("tax")});
        bool ok = tx.ok();
        if (!ok)
            refusal = failedSave(tx.lastError());
        if (ok)
            refusal = heldElsewhere(rule, merge ? oldBillno : QString());
        checkRefused = !refusal.isEmpty();
        ok = ok && refusal.isEmpty();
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
        for (qsizetype first = 0; ok && !merge && (first < lines.size() || first == 0); first += registers::kMaxEntryLines) {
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
            const qsizetype last = std::min<qsizetype>(lines.size(), first + registers::kMaxEntryLines);
            entries.append({first, serial});
            ok = h && h->appendRow({}) && h->replace(QStringLiteral("billno"), serial) &&
                 h->replace(QStringLiteral("datadate"), header.datadate) && h->replace(QStringLiteral("titleno"), titleno) &&
                 h->replace(QStringLiteral("monthno"), monthno) && h->update(true);
            if (h && !ok)
                why = h->lastError();
            ok = ok && appendLines(lines, first, last, serial, why);
            if (!ok)
                refusal = failedSave(why);
            written << serial;
            if (lines.isEmpty())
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
    if (merge) {
        lines = result;
    } else {
        // The work list shows each line's entry and number as written.
        for (const auto& [first, serial] : entries)
            for (qsizetype i = first; i < std::min<qsizetype>(lines.size(), first + registers::kMaxEntryLines); ++i) {
                lines[i][WorkField::Billno] = serial;
                lines[i][WorkField::LineNo] = int(i - first + 1);
            }
    }
    out.billnos = written;
    say(QStringLiteral("S存檔成功!!!"));
    return out;
}

}  // namespace tav::import
