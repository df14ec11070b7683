#pragma once
// A site for the invoice prints: its databases built and open, the windows of the invoice
// documents and of the report output registered, and sales invoices, companies and
// customers written through the store into the schema's tables.

#include "../../core/windows/usermark_site.h"
#include "core/globals.h"
#include "core/report_site.h"
#include "invoices/windows/register_windows.h"
#include "reporting/windows/register_windows.h"

#include <QDate>
#include <QRegularExpression>
#include <QSizeF>

namespace tav::test {

class InvoicePrintSite : public AdminSite {
public:
    InvoicePrintSite()
    {
        invoices::windows::registerWindows(core::windowRegistry());
        reporting::windows::registerWindows(core::windowRegistry());
        exec("INSERT INTO st.ctm (ctmno, ctmname, idno, attention, tel1, payday, paytype) VALUES (?, ?, ?, ?, ?, ?, ?)",
             {QStringLiteral("C001"), QStringLiteral("台北電子"), QStringLiteral("12345675"), QStringLiteral("陳先生"),
              QStringLiteral("02-2345678"), 30, 1});
    }

    static void exec(const char* sql, const QVariantList& params)
    {
        EXPECT_TRUE(store::connection().exec(QString::fromUtf8(sql), params)) << sql << " "
                                                                              << store::connection().lastError().toStdString();
    }
    static QVariant stored(const char* sql, const QVariantList& params = {})
    {
        return store::connection().scalar(QString::fromUtf8(sql), params);
    }

    static void company(const QString& titleno, int chkrpno, int recpform)
    {
        exec("DELETE FROM ga.company WHERE titleno = ?", {titleno});
        exec("INSERT INTO ga.company (titleno, titlename, addresss, idno, chkrpno, recpform) VALUES (?, ?, ?, ?, ?, ?)",
             {titleno, QStringLiteral("大同科技股份有限公司"), QStringLiteral("新北市板橋區文化路一段100號"), QStringLiteral("04595257"),
              chkrpno, recpform});
    }

    // Invoice `recpno` of company `titleno` with `lines` printed lines ("品名1" ...), each
    // with remark "備註<n>", and one goods line of stock document "S0001"; its total `tamount`.
    static void invoice(const QString& recpno, int lines, double tamount = 1234567, const QString& titleno = QStringLiteral("T1"),
                        int recptype = 3, int pmark = 0)
    {
        const QString date = QDate(2024, 3, 5).toString(Qt::ISODate);
        exec("DELETE FROM outrecp WHERE recpno = ?", {recpno});
        exec("DELETE FROM outritem WHERE recpno = ?", {recpno});
        exec("DELETE FROM outritem2 WHERE recpno = ?", {recpno});
        exec("INSERT INTO outrecp (recpno, recpdate, recptype, ctmno, ctmname, addressr, taxmark, titleno, idno, pmark, "
             "outmark, amount, tax, tamount) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, ?, 0, ?, ?, ?)",
             {recpno, date, recptype, QStringLiteral("C001"), QStringLiteral("台北電子股份有限公司"), QStringLiteral("台北市信義路五段7號"),
              titleno, QStringLiteral("12345675"), pmark, std::round(tamount / 1.05), tamount - std::round(tamount / 1.05), tamount});
        for (int i = 1; i <= lines; ++i)
            exec("INSERT INTO outritem2 (recpno, recpdate, line_no, goodname, tradeqty, unit, saleprice, amount, rem, pkno) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {recpno, date, i, QStringLiteral("品名%1").arg(i), i, QStringLiteral("個"), 100, 100 * i, QStringLiteral("備註%1").arg(i), i});
        exec("INSERT INTO outritem (recpno, recpdate, line_no, goodno, tradeno, pkno) VALUES (?, ?, 1, 'G1', 'S0001', 1)",
             {recpno, date});
        core::globals().setText(QStringLiteral("cRecpno"), recpno);
    }

    static int pmark(const QString& recpno) { return stored("SELECT pmark FROM outrecp WHERE recpno = ?", {recpno}).toInt(); }
};

// The PDF's text as laid out, with every blank taken out.
inline QString pdfWords(const QString& path)
{
    return pdfText(path, {QStringLiteral("-layout")})
        .normalized(QString::NormalizationForm_KC)
        .remove(QRegularExpression(QStringLiteral("\\s")));
}

// The capital numerals of each line of the PDF as laid out, the line's other text left out:
// the eight boxes of a total read as one word on their line.
inline QStringList pdfNumeralLines(const QString& path)
{
    static const QString numerals = QStringLiteral("零壹貳參肆伍陸柒捌玖");
    QStringList out;
    for (const QString& line : pdfText(path, {QStringLiteral("-layout")})
                                   .split(QLatin1Char('\n'))) {
        QString kept;
        for (QChar c : line)
            if (numerals.contains(c))
                kept += c;
        if (!kept.isEmpty())
            out << kept;
    }
    return out;
}

// The size of the PDF's first page in millimetres.
inline QSizeF pdfPageSizeMm(const QString& path)
{
    const QString info = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {path}));
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    return {m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72};
}

}  // namespace tav::test
