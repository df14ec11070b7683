// The check codes of every method over worked numbers, the refusals of numbers a method
// cannot read, and method 5 through the installation's program.

#include "core/site.h"
#include "invoices/check_code.h"
#include "support/files.h"
#include "support/temp_site.h"

#include <gtest/gtest.h>

using namespace tav;

namespace {

// The checks drive checkCode with a method number and an invoice number and read back either a
// code or a refusal text. Methods 1 to 4 need nothing but the number, so their tests are plain
// tables. Method 5 runs a script at prg/udfchkrecno.js under the current site, so its tests set up
// a TempSite before asking for that path and write the script before the call. Codes are compared
// as text.
QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(CheckCode, MethodsOneToFourOverWorkedNumbers)
{
    // Method n stands at codes[n - 1]. Method 4 may give two digits, but without padding: a result
    // of zero is "0", not "00".
    struct Case {
        const char* recpno;
        const char* codes[4];   // methods 1 to 4
    } cases[] = {
        {"AB12345678", {"5", "7", "1", "92"}},
        {"QW98765432", {"9", "2", "3", "32"}},
        {"ZZ00000000", {"3", "0", "0", "0"}},
        {"CD99999999", {"2", "8", "3", "24"}},
        {"IW10000001", {"2", "1", "8", "0"}},
        {"XY05050505", {"4", "5", "2", "0"}},
        {"MN13572468", {"9", "0", "5", "62"}},
    };
    for (const Case& c : cases)
        for (int method = 1; method <= 4; ++method) {
            const invoices::CheckCode code = invoices::checkCode(method, S(c.recpno));
            EXPECT_TRUE(code.ok()) << c.recpno << " method " << method << ": " << code.refusal.toStdString();
            EXPECT_EQ(code.code, S(c.codes[method - 1])) << c.recpno << " method " << method;
        }
    // The two letters must be capitals: the same number answers 1 with AB and -1 with ab.
    EXPECT_EQ(invoices::chkrecno(S("AB12345678")), 1);
    EXPECT_EQ(invoices::chkrecno(S("ab12345678")), -1);
}

TEST(CheckCode, NumbersAMethodCannotReadAreRefused)
{
    // Methods 0 and 6 lie just outside the range 1 to 5 and are refused though the number is good.
    // Wrong letters are quoted alone, as in [ a1], while a wrong digit or a short number quotes
    // the whole number.
    struct Case {
        int method;
        const char* recpno;
        const char* refusal;
    } cases[] = {
        {0, "AB12345678", "W(檢查碼)資料不完整，不可列印發票"},
        {6, "AB12345678", "W(檢查碼)資料不完整，不可列印發票"},
        {1, "a112345678", "W發票字軌有錯[ a1]請檢查"},
        {1, "A 12345678", "W發票字軌有錯[ A ]請檢查"},
        {3, "1A12345678", "W發票字軌有錯[ 1A]請檢查"},
        {2, "AB1234567X", "W發票號碼有錯[ AB1234567X]請檢查"},
        {4, "AB123", "W發票號碼有錯[ AB123]請檢查"},
    };
    for (const Case& c : cases) {
        const invoices::CheckCode code = invoices::checkCode(c.method, S(c.recpno));
        EXPECT_FALSE(code.ok()) << c.recpno;
        EXPECT_EQ(code.refusal, S(c.refusal)) << c.recpno << " method " << c.method;
        EXPECT_TRUE(code.code.isEmpty());
    }
}

TEST(CheckCode, MethodFiveRunsTheInstallationsRoutineAndRefusesWithoutOne)
{
    test::TempSite site;
    const QString program = core::site().path(S("prg/udfchkrecno.js"));
    // The first call below needs the script to be absent, whatever the site was set up with.
    QFile::remove(program);
    EXPECT_EQ(invoices::checkCode(5, S("AB12345678")).refusal, S("W(檢查碼)自訂函數udfchkrecno不存在，不可列印發票"));

    // In the first case 'A' is character 65, so 65 % 10 gives 5, and the character at index 9 is
    // 8: "58". A returned number is taken as text, a variable of the right name that is no
    // function counts as missing, and a script that does not parse is refused like one that
    // throws.
    struct Case {
        const char* source;
        const char* code;
        const char* refusalStart;
    } cases[] = {
        {"function udfchkrecno(n) { return n.charCodeAt(0) % 10 + '' + n.substr(9, 1); }", "58", ""},
        {"function udfchkrecno(n) { return 7; }", "7", ""},
        {"var udfchkrecno = 3;", "", "W(檢查碼)自訂函數udfchkrecno不存在"},
        {"function udfchkrecno(n) { throw new Error('bad'); }", "", "W(檢查碼)自訂函數udfchkrecno有誤"},
        {"function udfchkrecno(n) { return ''; }", "", "W(檢查碼)自訂函數udfchkrecno沒有傳回檢查碼"},
        {"function udfchkrecno(n) { return n", "", "W(檢查碼)自訂函數udfchkrecno有誤"},
    };
    for (const Case& c : cases) {
        test::writeFile(program, c.source);
        const invoices::CheckCode code = invoices::checkCode(5, S("AB12345678"));
        EXPECT_EQ(code.code, S(c.code)) << c.source;
        // An empty refusalStart marks a case that must succeed. For the others just the beginning
        // is compared, which leaves open what follows it in the message.
        if (*c.refusalStart)
            EXPECT_TRUE(code.refusal.startsWith(S(c.refusalStart))) << c.source << ": " << code.refusal.toStdString();
        else
            EXPECT_TRUE(code.ok()) << c.source << ": " << code.refusal.toStdString();
    }
}

TEST(CheckCode, MethodFivesProgramIsRunOnceWhileItsFileStaysAsItWas)
{
    test::TempSite site;
    const QString program = core::site().path(S("prg/udfchkrecno.js"));
    // The program's own lines count its runs; its function answers that count and the
    // number's last digit, so each invoice still gets its own code.
    const char* source = "var loads = (typeof loads === 'number' ? loads : 0) + 1;\n"
                         "function udfchkrecno(n) { return String(loads) + n.substr(9, 1); }";
    test::writeFile(program, source);
    // Both calls see a count of 1, giving 1 then 8 and 1 then 9. A second run that kept the
    // script's globals would make the next answer 29.
    EXPECT_EQ(invoices::checkCode(5, S("AB12345678")).code, S("18"));
    EXPECT_EQ(invoices::checkCode(5, S("AB12345679")).code, S("19"));
    test::writeFile(program, QByteArray(source) + "\n// changed\n");
    EXPECT_EQ(invoices::checkCode(5, S("AB12345671")).code, S("11"));   // read and run again
}
