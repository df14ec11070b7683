/*
 * Checks the fixed-width records that saved returns are turned into, and the file that carries
 * them. Each test starts with one company on file and adds the returns it needs. Layout tests go
 * through `bytesOf`, which reads the company and builds the records in memory; the refusal and
 * naming tests call `makeReturnMedia`, which also writes to the folder. The table-driven tests
 * replace company and return before each case, so that one record at most is produced.
 */
#include "filing/return_media.h"
#include "media_fixture.h"
#include "platform/store/database.h"
#include "support/boxes.h"

#include <QDir>

namespace tav::filing::test {
namespace {

const std::string Z12 = "00000000000{";
const std::string Z10 = "000000000{";

std::string times(int n, const std::string& s)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

class ReturnMedia : public MediaSite {
protected:
    void SetUp() override
    {
        // The base class has to prepare the site before a company can be added to it.
        MediaSite::SetUp();
        addCompany({});
    }
    // The company and the return R1 (with `ret`'s boxes) the only ones on file.
    void onlyCompanyAndReturn(const QVariantMap& company, const QVariantMap& ret)
    {
        // The cases of a table share one site, so without these deletions a second R1 would join
        // the first. The assertions leave only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(store::connection().exec("DELETE FROM ga.company"));
        ASSERT_TRUE(store::connection().exec("DELETE FROM business"));
        addCompany(company);
        QVariantMap boxes{{"appno", "R1"}};
        boxes.insert(ret);
        addReturn("business", boxes);
    }
    std::string bytesOf(const QString& period)
    {
        QByteArray bytes;
        // A failure is recorded without stopping, and the size check of the caller then fails on
        // the short result.
        EXPECT_TRUE(returnMediaBytes({period, "A01", "media"}, readMediaCompany("A01"), &bytes));
        return bytes.toStdString();
    }
};

TEST_F(ReturnMedia, ARecordFollowsTheLayoutFieldByField)
{
    // The values are chosen to show the kinds of field: totuse as plain digits, on1 positive, on2
    // negative, and irat50 as three digits without a sign. Boxes not given come out as zeros at
    // full width.
    addReturn("business", {{"appno", "R1"}, {"recpdatey", "99"}, {"recpdatem", "02"}, {"totuse", 123}, {"on1", 123},
                           {"on2", -10}, {"irat50", 5}, {"ip79", 7}, {"ta108", 1050}});
    // The fields in the template's order, written from the layout.
    const std::string expected =
        "3" "00" "98765432" "12345675" "9902" "1" "351234567" "00000" "0" "000000" "0000000123"
        "00000000012C" + times(5, Z12)                      // value1, value5 ... value21
        + "000000001}" + times(5, Z10)                      // value2, value6 ... value22
        + Z12 + Z12 + "000000000000"                        // ta000, value7, space12
        + times(9, Z12)                                     // value15 ... value24
        + Z12 + Z10 + Z12 + Z10 + Z12 + Z10 + Z12 + Z10 + Z12 + Z10 + Z12   // value52 ... value62
        + Z12 + Z10 + Z12 + Z10                             // value63 ... value66
        + times(3, Z12) + times(10, Z12) + times(10, Z10) + times(2, Z12)   // value25 ... value49
        + "005" + Z10                                       // value50, value51
        + times(4, Z12) + "000000000G" + Z10 + Z10          // value78, 80, 73, 74, 79, 81, 75
        + "0000000000" "0000000000" + Z10 + Z10 + "0000000000"   // space10, space10_1, value76, value101, space10_2
        + times(5, Z10) + "000000105{" + times(7, Z10)      // value103 ... value115
        + std::string(23, '0') + "1" "0" "1" "000000" "\r\n";
    const std::string bytes = bytesOf("9902");
    EXPECT_EQ(bytes, expected);
    // The record has 1080 characters and a two-character line end.
    ASSERT_EQ(bytes.size(), 1082u);
    // A few fields by their positions, counted from 1.
    auto at = [&](int from, int to) { return bytes.substr(from - 1, to - from + 1); };
    EXPECT_EQ(at(46, 55), "0000000123");
    EXPECT_EQ(at(56, 67), "00000000012C");
    EXPECT_EQ(at(128, 137), "000000001}");
    EXPECT_EQ(at(778, 780), "005");
    EXPECT_EQ(at(839, 848), "000000000G");
    EXPECT_EQ(at(969, 978), "000000105{");
    EXPECT_EQ(at(1072, 1080), "101000000");
}

// The 401 return is saved first, so the order of saving cannot explain the result. The period 1150
// covers months 01 to 09 of year 115, because only the first digit of the month is compared.
TEST_F(ReturnMedia, The403RecordsComeBeforeThe401Records)
{
    addReturn("busi401", {{"appno", "B"}, {"on1", 2}});
    addReturn("business", {{"appno", "A"}, {"on1", 1}});
    addReturn("business", {{"appno", "C"}, {"on1", 3}, {"recpdatey", "114"}});   // another period
    addReturn("business", {{"appno", "D"}, {"on1", 4}, {"titleno", "A02"}});     // another company
    const std::string bytes = bytesOf("1150");
    ASSERT_EQ(bytes.size(), 2u * 1082);
    // Offset 55 is position 56, where on1 stands; its last character, A for 1 or B for 2, tells
    // which return the record came from.
    EXPECT_EQ(bytes.substr(0, 1) + bytes.substr(55, 12), "300000000000A");
    EXPECT_EQ(bytes.substr(1082, 1) + bytes.substr(1082 + 55, 12), "100000000000B");
}

struct CompanyCase {
    const char* what;
    QVariantMap company;
    QVariantMap ret;
    QString period;
    // Each pair gives a position and the text expected from there on; the text's length sets how
    // much is compared.
    std::vector<std::pair<int, std::string>> positions;   // from 1
};

TEST_F(ReturnMedia, CompanyFieldsRatioAndPeriodTakeTheirPlaces)
{
    // A two-character area keeps its last character, a short period is filled with spaces to four
    // places, and a ten-character tax number loses its last one, so the fields behind it do not
    // shift.
    const CompanyCase cases[] = {
        {"consolidated payment 1", {{"tpayno", "1"}}, {}, "1150", {{24, "5"}, {39, "1"}}},
        {"consolidated payment 2", {{"tpayno", "2"}}, {}, "1150", {{24, "1"}, {39, "2"}}},
        {"a two-character area", {{"areano", "12"}}, {}, "1150", {{1074, "2"}}},
        {"monthly filing", {{"busitypeno", "2"}}, {}, "1150", {{1072, "2"}}},
        {"a ratio of 100", {}, {{"irat50", 100}}, "1150", {{778, "100"}}},
        {"a period of two digits", {}, {}, "11", {{20, "11  "}}},
        {"a blank return file number", {{"ap401no", ""}}, {}, "1150",
         {{2, "00        12345675"}, {34, "00000"}, {40, "000000"}, {212, std::string(12, '0')},
          {869, std::string(20, '0')}, {909, std::string(10, '0')}, {1049, std::string(23, '0')},
          {1073, "0"}, {1075, "000000"}}},
        {"a tax number of ten characters cut to nine", {{"taxno", "3512345678"}}, {}, "1150", {{25, "351234567"}, {34, "0"}}},
    };
    for (const CompanyCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(onlyCompanyAndReturn(c.company, c.ret));
        const std::string bytes = bytesOf(c.period);
        ASSERT_EQ(bytes.size(), 1082u);
        for (const auto& [from, text] : c.positions)
            EXPECT_EQ(bytes.substr(from - 1, text.size()), text) << "at " << from;
    }
}

// Year and month are joined and compared with the typed period over the shorter of the two
// lengths. 1150 against 11512 compares 1150 with 1151 and fails, while 99 accepts any month of
// that year. An empty side would match everything over a length of 0, so it is ruled out
// separately.
TEST(ReturnPeriod, MatchesOverTheShorterLengthAndNeverWhenEmpty)
{
    struct Case {
        const char* typed;
        const char* year;
        const char* month;
        bool match;
    } cases[] = {
        {"9902", "99", "02", true},  {"9904", "99", "02", false}, {"99", "99", "04", true},
        {"1150", "115", "02", true}, {"1150", "115", "12", false},
        {"1150", "115", "04", true},   // four characters hold no more of a three-digit year's period {"9902", " 99 ", "02", true},
        {"9902", "", "", false},     {"9902", "  ", " ", false},   {"", "99", "02", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(returnPeriodMatches(c.typed, c.year, c.month), c.match) << c.typed << " / " << c.year << c.month;
}

struct Refusal {
    const char* what;
    QVariantMap company;
    QVariantMap ret;
    const char* message;
};

TEST_F(ReturnMedia, RefusalsLeaveNoFileAndTheOlderOneUntouched)
{
    // The ratio and the invoice count are plain digits with no place for a sign, so negatives are
    // refused there although on2 may be negative. The amount 12345678901 has eleven digits for a
    // ten-place field. The business number becomes the file name, hence the refusal of / and :.
    const Refusal cases[] = {
        {"a negative ratio", {}, {{"irat50", -4}}, "申請書 R1 的 irat50 為負數"},
        {"a box wider than its field", {}, {{"on2", 12345678901.0}}, "申請書 R1 的 on2 超過 10 位數"},
        {"a negative invoice count", {}, {{"totuse", -1}}, "申請書 R1 的 totuse 為負數"},
        {"a return without a period", {}, {{"recpdatey", ""}, {"recpdatem", ""}}, "沒有申報資料"},
        {"a company without a tax number", {{"taxno", ""}}, {}, "找不到公司稅籍、統一編號"},
        {"a company without a tax area", {{"areano", ""}}, {}, "找不到公司稅籍、統一編號"},
        {"a business number with a separator", {{"idno", "a/b"}}, {}, "不能作為檔名"},
        {"a business number of a colon", {{"idno", ":"}}, {}, "統一編號[ : ]不能作為檔名：公司資料建立系統的「統一編號」應為 8 位數字"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(onlyCompanyAndReturn(c.company, c.ret));
        // An older file of the same name is put back for each case, so a refusal that came after
        // opening the target would destroy its content and be noticed.
        place("12345675.TET", "older");
        tav::test::Boxes boxes;
        boxes.expect(c.message);
        EXPECT_TRUE(makeReturnMedia({"1150", "A01", "media"}).isEmpty());
        EXPECT_EQ(read("12345675.TET"), "older");
        // Hidden files are counted too, so a half-written temporary file left behind would raise
        // the count above 1.
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

TEST_F(ReturnMedia, TheFileIsNamedAfterTheBusinessNumberInCapitals)
{
    addReturn("business", {{"appno", "R1"}});
    tav::test::Boxes boxes;
    boxes.expect("沒有發現此目錄", 6).expect("進銷項媒體製作成功，路徑檔名[ " + folder() + "/12345675.TET ]");
    // The return value is the bare file name, while the message shown to the clerk holds the whole
    // path.
    EXPECT_EQ(makeReturnMedia({"1150", "A01", "media"}), "12345675.TET");
    const QByteArray file = read("12345675.TET");
    EXPECT_EQ(file.size(), 1082);
    EXPECT_EQ(file.right(2), "\r\n");
}

}  // namespace
}  // namespace tav::filing::test
