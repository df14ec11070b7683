#include "import/stock_exchange.h"

#include "core/locking.h"
#include "core/param_catalogue.h"
#include "import/sale_staging.h"
#include "platform/dbf/table_file.h"
#include "platform/store/catalogue.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/store/failure_cause.h"
#include "platform/store/field_value.h"
#include "platform/store/round.h"
#include "platform/store/transaction.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <map>
#include <set>

namespace tav::import {

namespace {

// How many leading fields of each file the import reads.
constexpr int kHeaderFieldsRead = 24;
constexpr int kLineFieldsRead = 19;

const store::TableDef& tableOf(const char* name) { return *store::findTable(QStringLiteral("st!") + QLatin1String(name)); }

QList<dbf::Field> fileFields(const store::TableDef& t)
{
    QList<dbf::Field> out;
    for (const store::FieldDef& f : t.fields) {
        const char type = char(f.type);
        const int width = type == 'D' ? 8 : type == 'I' ? 4 : type == 'L' ? 1 : type == 'M' ? 4 : f.width;
        out.append({f.name, type, width, f.decimals});
    }
    return out;
}

// Every row of `t` whose trade date lies in the range, all fields, in stored order.
bool writeRange(const store::TableDef& t, const QString& path, const QDate& begin, const QDate& end, QString& message)
{
    dbf::TableData data;
    data.fields = fileFields(t);
    QStringList names;
    for (const store::FieldDef& f : t.fields)
        names << f.name;
    QSqlQuery& q = store::connection().prepared(QStringLiteral("SELECT %1 FROM st.%2 WHERE tradedate <> '' AND tradedate >= ? AND "
                                                               "tradedate <= ? ORDER BY _rid")
                                                    .arg(names.join(QStringLiteral(", ")), t.name));
    q.bindValue(0, begin.toString(Qt::ISODate));
    q.bindValue(1, end.toString(Qt::ISODate));
    if (!q.exec()) {
        message = QStringLiteral("S匯出不成功:") + q.lastError().text();
        return false;
    }
    while (q.next()) {
        dbf::Record r;
        for (int i = 0; i < int(t.fields.size()); ++i)
            r.values.append(store::fetchedValue(t.fields[size_t(i)], q.value(i)));
        data.records.append(r);
    }
    q.finish();
    if (!dbf::writeTable(path, data, &message)) {
        message = QStringLiteral("S匯出不成功:") + message;
        return false;
    }
    return true;
}

int digitOf(const core::Param& p)
{
    const QString c = core::mark(p).left(1);
    return !c.isEmpty() && c[0].isDigit() ? c[0].digitValue() : 0;
}

// A file row's value of a field by name (without regard to case), or an invalid value.
struct FileRows {
    dbf::TableData data;
    std::map<QString, int> column;   // lower-case name -> place
    QVariant value(const dbf::Record& r, const QString& name) const
    {
        const auto it = column.find(name.toLower());
        return it == column.end() ? QVariant() : r.values.value(it->second);
    }
};

QString text(const QVariant& v) { return v.toString().trimmed(); }

QVariant scalarOf(const char* sql, const QVariantList& params) { return store::connection().scalar(QString::fromUtf8(sql), params); }

// The row id of the stored row a file row lands on (0: none, a new row).
qint64 targetRow(bool lines, const QString& tradeno, double lineNo)
{
    return lines ? scalarOf("SELECT _rid FROM st.opitem WHERE tradeno = ? AND line_no = ? ORDER BY _rid LIMIT 1", {tradeno, lineNo}).toLongLong()
                 : scalarOf("SELECT _rid FROM st.outp WHERE tradeno = ? ORDER BY _rid LIMIT 1", {tradeno}).toLongLong();
}

bool numberExists(bool lines, const QString& tradeno)
{
    return scalarOf(lines ? "SELECT 1 FROM st.opitem WHERE tradeno = ? LIMIT 1" : "SELECT 1 FROM st.outp WHERE tradeno = ? LIMIT 1", {tradeno})
        .isValid();
}

// A file's value as the clerk reads it: numbers in plain digits.
QString valueText(const QVariant& v)
{
    if (v.typeId() != QMetaType::Double)
        return v.toString();
    QString t = QString::number(v.toDouble(), 'f', 6);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t;
}

// The first `count` fields of a file row as they are bound to the stored row. False when a
// value does not fit its field: `error` names the field, the value and what the field holds.
bool rowValues(const store::TableDef& t, int count, const FileRows& file, const dbf::Record& r, QVariantList& values, QString& error)
{
    values.clear();
    for (int i = 0; i < count && i < int(t.fields.size()); ++i) {
        const store::FieldDef& f = t.fields[size_t(i)];
        QVariant in = file.value(r, f.name);
        if (!in.isValid())
            in = store::blankValue(f);
        QVariant kept;
        QString why;
        if (!store::normaliseValue(f, in, kept, &why)) {
            error = QStringLiteral("%1，值為[ %2 ]").arg(why, valueText(in));
            return false;
        }
        values << store::boundValue(f, kept);
    }
    return true;
}

// Writes the bound values of the first fields into the stored row `rid` (0: a new row).
bool writeRow(const store::TableDef& t, qint64 rid, QVariantList values, QString& error)
{
    QStringList names;
    for (int i = 0; i < values.size(); ++i)
        names << t.fields[size_t(i)].name;
    QString sql;
    if (rid) {
        QStringList sets;
        for (const QString& n : names)
            sets << n + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE st.%1 SET %2 WHERE _rid = ?").arg(t.name, sets.join(QStringLiteral(", ")));
        values << rid;
    } else {
        sql = QStringLiteral("INSERT INTO st.%1 (%2) VALUES (%3)")
                  .arg(t.name, names.join(QStringLiteral(", ")), QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    }
    if (!store::connection().exec(sql, values)) {
        error = store::connection().lastError();
        return false;
    }
    return true;
}

}  // namespace

QStringList exchangeFileNames(const QDate& end)
{
    const QString stem = end.toString(QStringLiteral("yyMMdd"));
    return {stem + QStringLiteral("A1.DBF"), stem + QStringLiteral("A2.DBF")};
}

QString exchangeFolder(const QString& typed)
{
    QString folder = typed.trimmed();
    if (folder.isEmpty())
        return folder;
    if (folder.compare(QLatin1String("C:\\TEMP\\"), Qt::CaseInsensitive) == 0 || folder.compare(QLatin1String("C:\\TEMP"), Qt::CaseInsensitive) == 0)
        return QDir::tempPath() + QLatin1Char('/');
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool exportSales(const QString& folder, const QDate& begin, const QDate& end, QString& message)
{
    if (folder.trimmed().isEmpty()) {
        message = QStringLiteral("S請輸入匯出路徑");
        return false;
    }
    const QStringList names = exchangeFileNames(end);
    if (!writeRange(tableOf("outp"), folder + names[0], begin, end, message) ||
        !writeRange(tableOf("opitem"), folder + names[1], begin, end, message))
        return false;
    message = QStringLiteral("S匯出成功");
    return true;
}

ExchangeFile exchangeFileOf(const QString& name)
{
    const bool a1 = name.contains(QLatin1String("A1.DBF")), a2 = name.contains(QLatin1String("A2.DBF"));
    return a1 && a2 ? ExchangeFile::Both : a1 ? ExchangeFile::Headers : a2 ? ExchangeFile::Lines : ExchangeFile::Neither;
}

bool repriceLine(QChar rule, bool tiers, int priceDecimals, const QString& ctmno, const QString& goodno, Priced& out)
{
    const QVariant tierValue = scalarOf("SELECT outside FROM st.ctm WHERE ctmno = ? LIMIT 1", {ctmno});
    const int tier = tierValue.toInt();
    const double customerRate = scalarOf("SELECT discrate FROM st.ctm WHERE ctmno = ? LIMIT 1", {ctmno}).toDouble();
    static const char* const tierFields[] = {"listprice", "listprice1", "listprice2", "listprice3", "listprice4", "listprice5"};
    const double listprice = scalarOf("SELECT listprice FROM st.goods WHERE goodno = ? LIMIT 1", {goodno}).toDouble();
    const double tierPrice = tier >= 0 && tier <= 5
                                 ? store::connection().scalar(QStringLiteral("SELECT %1 FROM st.goods WHERE goodno = ? LIMIT 1").arg(QLatin1String(tierFields[tier])), {goodno}).toDouble()
                                 : 0;
    const double goodsRate = scalarOf("SELECT discrate FROM st.goods WHERE goodno = ? LIMIT 1", {goodno}).toDouble();
    const double base = tiers ? tierPrice : listprice;
    out = {};
    switch (rule.unicode()) {
    case '0':
    case '4': out.saleprice = base; return true;
    case '1':
        out.saleprice = tiers ? tierPrice
                              : scalarOf("SELECT saleprice FROM st.opitem WHERE goodno = ? AND ctmno = ? ORDER BY tradedate DESC, _rid DESC LIMIT 1",
                                         {goodno, ctmno})
                                    .toDouble();
        return true;
    case '2':
    case '3': {
        const double rate = rule == QLatin1Char('2') ? customerRate : goodsRate;
        out.saleprice = store::round(base * rate * 0.01, priceDecimals);
        out.withDiscount = true;
        out.saleprice2 = base;
        out.discrate = rate;
        return true;
    }
    default: return false;   // no price changes
    }
}

ExchangeResult importSales(const QString& typedPath, const ExchangeChoices& choices, const std::function<void(const QString&)>& say)
{
    const ExchangeFile kind = exchangeFileOf(typedPath);
    if (kind == ExchangeFile::Neither) {
        say(QStringLiteral("S所選擇匯入的檔案,不是銷貨檔,無法匯入"));
        return ExchangeResult::Refused;
    }
    if (kind == ExchangeFile::Both) {
        say(QStringLiteral("S所選擇匯入的檔名同時含有 A1.DBF 及 A2.DBF,無法判斷是表頭或明細,無法匯入"));
        return ExchangeResult::Refused;
    }
    const bool lines = kind == ExchangeFile::Lines;
    const store::TableDef& table = tableOf(lines ? "opitem" : "outp");
    QString path = typedPath.trimmed();
    if (path.startsWith(QLatin1String("C:\\TEMP\\"), Qt::CaseInsensitive))
        path = QDir::tempPath() + QLatin1Char('/') + path.mid(8);
    path = outsideFile(path.replace(QLatin1Char('\\'), QLatin1Char('/')));

    // The file is read whole into memory, its deleted rows left out.
    FileRows file;
    QString error;
    if (!dbf::readTable(path, file.data, &error)) {
        say(QStringLiteral("S匯入檔無法讀取,無法匯入:") + error);
        return ExchangeResult::Refused;
    }
    for (int i = 0; i < file.data.fields.size(); ++i)
        file.column[file.data.fields[i].name.toLower()] = i;
    for (const char* needed : {"tradeno", lines ? "line_no" : "tradeno"})
        if (!file.column.count(QLatin1String(needed))) {
            say(QStringLiteral("S所選擇匯入的檔案,不是銷貨檔,無法匯入"));
            return ExchangeResult::Refused;
        }
    QList<dbf::Record> rows;
    QList<int> recordNumbers;   // of each row in the file, from 1
    for (int i = 0; i < file.data.records.size(); ++i)
        if (!file.data.records[i].deleted) {
            rows.append(file.data.records[i]);
            recordNumbers.append(i + 1);
        }

    // The same-number question, once, at the first row whose number exists.
    for (const dbf::Record& r : rows) {
        if (!numberExists(lines, text(file.value(r, QStringLiteral("tradeno")))))
            continue;
        const QString answer = choices.inchoice ? choices.inchoice() : QStringLiteral("3");
        if (answer == QLatin1String("2")) {
            QList<dbf::Record> kept;
            QList<int> keptNumbers;
            for (int i = 0; i < rows.size(); ++i)
                if (!numberExists(lines, text(file.value(rows[i], QStringLiteral("tradeno"))))) {
                    kept.append(rows[i]);
                    keptNumbers.append(recordNumbers[i]);
                }
            rows = kept;
            recordNumbers = keptNumbers;
        } else if (answer != QLatin1String("1")) {
            return ExchangeResult::Ended;
        }
        break;
    }
    if (file.data.records.isEmpty())
        return ExchangeResult::Ended;

    // Re-pricing of a lines file, on the copy before it is written.
    std::map<QString, double> totals;   // the noted shipments and their new totals
    if (lines && !rows.isEmpty() && choices.overpri && choices.overpri() == QLatin1String("1")) {
        const QString ruleText = core::mark(core::param::mark271_pricerule);
        const QChar rule = ruleText.isEmpty() ? QChar() : ruleText[0];
        const bool tiers = !core::markIs(core::param::mark274_nowholesale, "0");
        const int priceDecimals = digitOf(core::param::mark251_imppricedec);
        const int amountDecimals = digitOf(core::param::mark252_impamtdec);
        auto set = [&](dbf::Record& r, const char* name, double v) {
            const auto it = file.column.find(QString::fromLatin1(name));
            if (it != file.column.end())
                r.values[it->second] = v;
        };
        for (dbf::Record& r : rows) {
            Priced p;
            if (repriceLine(rule, tiers, priceDecimals, text(file.value(r, QStringLiteral("ctmno"))), text(file.value(r, QStringLiteral("goodno"))), p)) {
                set(r, "saleprice", p.saleprice);
                if (p.withDiscount) {
                    set(r, "saleprice2", p.saleprice2);
                    set(r, "discrate", p.discrate);
                }
            }
            totals[text(file.value(r, QStringLiteral("tradeno")))] = 0;
        }
        for (const dbf::Record& r : rows)
            totals[text(file.value(r, QStringLiteral("tradeno")))] +=
                store::round(file.value(r, QStringLiteral("saleprice")).toDouble() * file.value(r, QStringLiteral("tradeqty")).toDouble(), amountDecimals);
    }

    // Every value is checked against its field before anything is locked or written: a value
    // too wide for its field is the file's, and no second try would mend it.
    std::vector<QVariantList> values(size_t(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        if (!rowValues(table, lines ? kLineFieldsRead : kHeaderFieldsRead, file, rows[i], values[size_t(i)], error)) {
            say(QStringLiteral("S匯入檔第 %1 筆(單號[ %2 ])的資料無法存入：%3，無法匯入；資料未變更")
                    .arg(recordNumbers[i])
                    .arg(text(file.value(rows[i], QStringLiteral("tradeno"))), error));
            return ExchangeResult::Refused;
        }

    // The rows the import rewrites are locked before the transaction (waited for here).
    store::DataSession session;
    if (!session.openTable(table.database + QLatin1Char('!') + table.name, QStringLiteral("target")) ||
        (lines && !session.openTable(QStringLiteral("st!outp"), QStringLiteral("headers")))) {
        say(store::withCause(QStringLiteral("S存檔不成功,請重存!"), session.lastError()));
        return ExchangeResult::Failed;
    }
    const auto lockRow = [&](const QString& alias, qint64 rid) {
        store::LockHandle* lock = session.lock(alias);
        return rid == 0 || (lock && lock->lockRecord(rid, core::lockRetry(QStringLiteral("S目前記錄被鎖定,請重試")), core::kLockPoll));
    };
    std::vector<qint64> targets;
    bool locked = true;
    for (const dbf::Record& r : rows) {
        targets.push_back(targetRow(lines, text(file.value(r, QStringLiteral("tradeno"))), file.value(r, QStringLiteral("line_no")).toDouble()));
        locked = locked && lockRow(QStringLiteral("target"), targets.back());
    }
    std::map<QString, qint64> headers;   // the re-priced shipments' stored headers
    for (const auto& [tradeno, total] : totals) {
        headers[tradeno] = targetRow(false, tradeno, 0);
        locked = locked && lockRow(QStringLiteral("headers"), headers[tradeno]);
    }

    bool ok = locked;
    QString why = locked ? QString() : QStringLiteral("database is locked");
    {
        store::Transaction tx({QStringLiteral("st")});
        ok = ok && tx.ok();
        if (locked && !ok)
            why = tx.lastError();
        for (int i = 0; ok && i < rows.size(); ++i)
            if (!(ok = writeRow(table, targets[size_t(i)], values[size_t(i)], error)))
                why = error;
        for (const auto& [tradeno, total] : totals) {
            if (!ok || headers[tradeno] == 0)
                continue;   // a number without a header changes nothing
            const int taxmark = scalarOf("SELECT taxmark FROM st.outp WHERE _rid = ?", {headers[tradeno]}).toInt();
            const double tax = taxmark == 1 ? store::round(total * 0.05, 0) : 0;
            ok = store::connection().exec(QStringLiteral("UPDATE st.outp SET amount = ?, tax = ?, tamount = ? WHERE _rid = ?"),
                                          {store::round(total, 3), tax, store::round(total + tax, 3), headers[tradeno]});
            if (!ok)
                why = store::connection().lastError();
        }
        if (ok && !(ok = tx.commit()))
            why = tx.lastError();
        if (!ok)
            tx.rollback();
    }
    for (const char* alias : {"target", "headers"})
        if (store::LockHandle* lock = session.lock(QString::fromLatin1(alias)))
            lock->unlockAll();
    if (!ok) {
        say(store::withCause(QStringLiteral("S存檔不成功,請重存!"), why));
        return ExchangeResult::Failed;
    }
    say(QStringLiteral("S匯入存檔成功!"));
    return ExchangeResult::Imported;
}

}  // namespace tav::import
