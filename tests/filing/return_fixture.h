#pragma once
// A site with small output and input registers and saved returns, written through the
// program's connection.

#include "support/temp_site.h"

#include <QString>
#include <gtest/gtest.h>

namespace tav::filing::test {

struct OutLine {
    const char* fmt;
    const char* taxno;
    qint64 amount;
    qint64 tax = 0;
    const char* idno = "12345675";
    int tmark = 0;
    int outtype = 0;
    const char* staxno = "";
};

struct InLine {
    const char* fmt;
    const char* datatype;
    qint64 amount;
    qint64 tax = 0;
    const char* erecpno = "";
};

class ReturnSite : public ::testing::Test {
protected:
    void SetUp() override;
    // One register entry of the company and period holding the lines.
    void addOutput(const QString& titleno, const QString& monthno, const std::vector<OutLine>& lines);
    void addInput(const QString& titleno, const QString& monthno, const std::vector<InLine>& lines);
    // A saved return of the table with its carried credit.
    void addReturn(const QString& table, const QString& appno, const QString& titleno, const QString& year,
                   const QString& month, qint64 ta115);
    static void run(const QString& sql, const QVariantList& params);

    tav::test::TempSite site;
    int entries = 0;
};

}  // namespace tav::filing::test
