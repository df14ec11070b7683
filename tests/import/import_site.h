#pragma once
// A site for the import tests: company C1 (two-monthly), the tracks AB (three-copy) and CD
// (two-copy) of period 11504, a bought range R1 of 11503-11504 with a clerk sub-range of AB
// 12345600-12345649 for clerk W1, and customer K1 whose ID is 12345676. Serial numbering
// with the prefix T; the ROC date style.

#include "../core/set_mark.h"
#include "platform/store/database.h"
#include "support/temp_site.h"

#include <QDir>
#include <QString>
#include <gtest/gtest.h>

// Texts shown as text in the failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tav::test {

inline QString S(const char* s) { return QString::fromUtf8(s); }

inline void exec(const QString& sql, const QVariantList& params = {})
{
    ASSERT_TRUE(store::connection().exec(sql, params)) << store::connection().lastError().toStdString();
}

inline QVariant scalar(const QString& sql, const QVariantList& params = {}) { return store::connection().scalar(sql, params); }

inline void seedImportSite()
{
    exec(S("INSERT INTO ga.company (titleno, busitypeno) VALUES ('C1', '1')"));
    exec(S("INSERT INTO rphitem (monthno, taxtype, recphead) VALUES ('11504', '3', 'AB'), ('11504', '2', 'CD')"));
    exec(S("INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3, rphead2, init2, final2) "
           "VALUES ('R1', 'C1', '11503', '11504', 'AB', '12345600', '12345699', 'CD', '00000000', '99999999')"));
    exec(S("INSERT INTO recpitem (tradeno, line_no, taxno, brecpno, erecpno, wakerno, typeno, mnote) "
           "VALUES ('R1', 1, '3', '12345600', '12345649', 'W1', 'T1', '門市')"));
    exec(S("INSERT INTO st.ctm (ctmno, idno, ctmname) VALUES ('K1', '12345676', '甲公司')"));
    setMark(31, S("0"));
    setMark(306, S("0"));
    setMark(307, S("T"));
}

}  // namespace tav::test
