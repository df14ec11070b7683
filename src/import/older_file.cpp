/*
 * Turns an older-format table file into work lines in one pass: the table is read whole, its five
 * columns are checked, then each kept record becomes a line. The first fault ends the load with a
 * message and no lines, so a caller never receives part of a file. Clerk and customer data are
 * filled in only after every record has passed.
 */
#include "import/older_file.h"

#include "core/init.h"
#include "platform/dbf/table_file.h"

#include <QFileInfo>
#include <map>

namespace tav::import {

QString olderFilePath(const QString& folder, const QString& name)
{
    QString f = folder.trimmed();
    // Converted before the ending is tested, so "C:\sales\" gains no second separator. An empty
    // folder gets none, which keeps the path relative.
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return outsideFile(f + name.trimmed() + QStringLiteral(".DBF"));
}

Staging loadOlderFile(const QString& path, const QString& recpfmt, const QString& taxno)
{
    Staging out;
    if (!QFileInfo(path).isFile()) {
        out.error = QStringLiteral("S找不到銷貨資料匯入的檔名");
        return out;
    }
    dbf::TableData file;
    QString why;
    if (!dbf::readTable(path, file, &why)) {
        out.error = QStringLiteral("S匯入檔不是正確的資料表檔案,無法匯入(%1)").arg(why);
        return out;
    }
    // Keys are lower-cased, so a column matches in any case.
    std::map<QString, int> at;
    for (int i = 0; i < file.fields.size(); ++i)
        at[file.fields[i].name.toLower()] = i;
    for (const char* name : {"guinum", "cl_name", "tax", "date", "tax_number"}) {
        const auto it = at.find(QLatin1String(name));
        if (it == at.end() || file.fields[it->second].type != 'C') {
            static const std::map<QString, QString> shown{{"guinum", "guinum"}, {"cl_name", "cl_name"}, {"tax", "tax"},
                                                          {"date", "Date"},     {"tax_number", "tax_Number"}};
            out.error = QStringLiteral("S匯入檔缺少文字欄位[ %1 ],無法匯入").arg(shown.at(QLatin1String(name)));
            return out;
        }
    }
    // Relies on the check above: at[] on a missing name would insert index 0 and silently read the
    // first column.
    auto field = [&](const dbf::Record& r, const char* name) { return r.values.value(at[QLatin1String(name)]).toString(); };
    int n = 0, record = 0;
    for (const dbf::Record& r : file.records) {
        // Counts skipped records too, so messages give the position in the file, while n numbers
        // only kept lines.
        ++record;
        const QString number = field(r, "guinum").trimmed();
        if (r.deleted || number.isEmpty())
            continue;
        double total = 0, tax = 0;
        if (!readWholeNumber(field(r, "tax"), 12, total) || !readWholeNumber(field(r, "date"), 10, tax)) {
            out.error = QStringLiteral("W匯入檔第 %1 筆的金額或稅額有錯，無法匯入；原有資料未變更").arg(record);
            out.lines.clear();
            return out;
        }
        const QString dateText = field(r, "cl_name").trimmed();
        const QDate date = core::textDate(dateText);
        if (!date.isValid()) {
            // The typed text and the example date go in by one arg() call, so a "%3" in the text
            // is not taken for a placeholder.
            out.error = QStringLiteral("W匯入檔第 %1 筆的發票日期(cl_name)%2，無法匯入；發票日期應依系統參數的日期格式輸入(例: %3)；原有資料未變更")
                            .arg(record)
                            .arg(dateText.isEmpty() ? QStringLiteral("沒有輸入") : QStringLiteral("[ %1 ]有錯").arg(dateText),
                                 core::dateText(QDate(2026, 4, 15)));
            out.lines.clear();
            return out;
        }
        const QString id = field(r, "tax_number").left(8).trimmed();
        WorkLine& w = out.lines.emplace_back();
        w[WorkField::LineNo] = ++n;
        w[WorkField::Recpfmt] = recpfmt.trimmed();
        w[WorkField::Recpdate] = date;
        w[WorkField::Recphead] = number.left(2);
        w[WorkField::Recpno3] = number.mid(2, 8);
        // A total of 1050 with tax 50 gives 1000; blank figures read as 0.
        w[WorkField::Amount] = total - tax;
        w[WorkField::Tax] = tax;
        w[WorkField::Idno] = id;
        // Only a line with zero total, zero tax and no buyer ID gets "D".
        w[WorkField::Taxno] = total - tax == 0 && tax == 0 && id.isEmpty() ? QStringLiteral("D") : taxno.trimmed();
    }
    completeLines(out.lines, false);
    return out;
}

}  // namespace tav::import
