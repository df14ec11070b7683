#pragma once
// A site with what the sales invoice needs: a company with an invoice layout, a bought
// range, customers, goods and shipments of the stock data; shared by the tests of the
// document engine, the sales invoice and their child processes.

#include "../core/set_mark.h"
#include "core/init.h"
#include "platform/store/database.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

namespace tav::test {

inline bool sqlExec(const QString& sql, const QVariantList& params = {})
{
    const bool ok = store::connection().exec(sql, params);
    EXPECT_TRUE(ok) << sql.toStdString() << ": " << store::connection().lastError().toStdString();
    return ok;
}

inline QVariant sqlValue(const QString& sql, const QVariantList& params = {})
{
    return store::connection().scalar(sql, params);
}

// Company C1 with invoice layout 1; range R1 of AB 00000100..00000149 with current
// 00000099 (two-copy CD 00000000..00000049); customer K1; goods A01 and A02.
inline void seedSales()
{
    sqlExec(QStringLiteral("INSERT INTO ga.company (titleno, titlename, recpform) VALUES ('C1', '公司', 1)"));
    sqlExec(QStringLiteral(
        "INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3, nowcount3, rphead2, init2, "
        "final2, nowcount2) VALUES ('R1', 'C1', '11503', '11504', 'AB', '00000100', '00000149', '00000099', 'CD', "
        "'00000000', '00000049', '')"));
    sqlExec(QStringLiteral("INSERT INTO st.ctm (ctmno, ctmname, addressr, idno) VALUES ('K1', '客戶一', '台北', '12345676')"));
    sqlExec(QStringLiteral("INSERT INTO st.goods (goodno, goodname, spec, unit) VALUES ('A01', '螺絲', 'M3', '支'), "
                           "('A02', '螺帽', 'M4', '個')"));
}

// A shipment of customer `ctmno` with `lines` lines of goods A01, quantity 2 and price 10.5.
inline void addShipment(const QString& tradeno, int lines, int taxmark = 1, const QString& ctmno = QStringLiteral("K1"),
                        const QDate& date = QDate(2026, 4, 1), const QString& deptno = QString(),
                        const QString& kind = QString())
{
    sqlExec(QStringLiteral("INSERT INTO st.outp (tradeno, ctmno, tradedate, taxmark, deptno, tkindname) VALUES (?, ?, ?, ?, ?, ?)"),
            {tradeno, ctmno, date, taxmark, deptno.isNull() ? QStringLiteral("") : deptno, kind.isNull() ? QStringLiteral("") : kind});
    for (int i = 1; i <= lines; ++i)
        sqlExec(QStringLiteral("INSERT INTO st.opitem (tradeno, line_no, goodno, tradeqty, saleprice) VALUES (?, ?, 'A01', 2, 10.5)"),
                {tradeno, i});
}

inline QString stockHolder(const QString& tradeno, int line)
{
    return sqlValue(QStringLiteral("SELECT recpno FROM st.opitem WHERE tradeno = ? AND line_no = ?"), {tradeno, line})
        .toString()
        .trimmed();
}

}  // namespace tav::test
