// Every shipped list and print beside the registers' own, printed to PDF through its real
// print window and read back by position: the master lists, the users' rights, the goods
// invoice issue list, the allowance certificate and the return prints. Each value stands
// under its heading (or on its caption's line, right of it, in the forms), no word is printed
// over another, every date is as the program shows it (here the ROC style, never a Gregorian
// year), and the totals add what they say.

#include "registers/windows/lists_site.h"

#include "core/globals.h"
#include "core/init.h"
#include "core/value.h"
#include "core/windows/pusermark.h"
#include "filing/windows/pbusi.h"
#include "framework/bars/prtseter.h"
#include "invoices/windows/pgoutrecp.h"
#include "invoices/windows/pobrecpform.h"
#include "master/windows/master_lists.h"
#include "support/boxes.h"
#include "support/list_check.h"

#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <memory>

using namespace tav;

namespace {

using test::Cells;
using test::Line;

QString S(const char* s) { return QString::fromUtf8(s); }

// A printed form's expectation: words that stand in this order on one line, a caption and
// the value printed right of it.
using WordRun = QStringList;

struct LayoutCase {
    const char* name;
    std::function<std::unique_ptr<framework::PrintWindow>()> open;
    QString keyHeading;    // a list: the heading of the lines' keys; a form: empty
    QList<Line> lines;
    Cells totals;          // the cells of the totals line; none when empty
    QString totalsMark;    // the first word of the totals line
    QList<WordRun> runs;   // a form's captions with their values
    bool captioned = false;   // a form whose every value has its caption on its line
};

// A word that is a value alone: a number, a tick or a dash.
bool valueWord(const QString& word)
{
    static const QRegularExpression value(QStringLiteral("^[-\\d,.V*]+$"));
    return value.match(word).hasMatch();
}

// The lines of the PDF, each as its words left to right.
QList<QStringList> wordLines(const QString& pdf)
{
    QList<QStringList> lines;
    for (const QList<test::PrintedWord>& line : test::printedLines(test::printedWords(pdf))) {
        lines.append(QStringList());
        for (const test::PrintedWord& w : line)
            lines.last() << w.text;
    }
    return lines;
}

bool hasRun(const QList<QStringList>& lines, const WordRun& run)
{
    for (const QStringList& line : lines)
        for (qsizetype i = 0; i + run.size() <= line.size(); ++i)
            if (line.mid(i, run.size()) == run)
                return true;
    return false;
}

class ShippedLayouts : public test::ListsSite {
protected:
    void SetUp() override
    {
        ListsSite::SetUp();
        core::Init(2);   // the program's dates in the ROC style
        exec(S("INSERT INTO ga.company (titleno, titlename, idno, taxno, president, addresss, areano, busitypeno, tpayno) "
               "VALUES ('C1', '大安電子', '12345676', '987654321', '王大明', '台北市大安路1號', 'A1', '1', '0')"));
        exec(S("INSERT INTO taxarea (areano, areaname) VALUES ('A1', '臺北國稅局')"));
        exec(S("INSERT INTO st.ctm (ctmno, ctmname, tel1, idno, addressc, addresss) VALUES "
               "('K1', '台北電子股份有限公司', '02-27001234', '12345676', '台北市大安區仁愛路四段123號5樓', '新北市板橋區文化路一段100號'), "
               "('K2', '新竹精密', '03-5550000', '22099131', '新竹市東區光復路', '')"));
        exec(S("INSERT INTO st.sup (supno, supname, tel1, idno, addressc) VALUES ('S1', '大同五金', '02-11112222', '22099131', '台北市中山區')"));
        exec(S("INSERT INTO st.kind (line_no, kindno) VALUES ('1', '五金')"));
        exec(S("INSERT INTO st.goods (goodno, goodname, spec, kindno, unit, listprice) VALUES "
               "('G1', '螺絲', 'M3x10', '五金', '支', 1234.5), ('G2', '螺帽', 'M3', '五金', '個', 12), ('G3', '電阻', '1K', '五金', '個', 3)"));
        exec(S("INSERT INTO helpkv (helpno, topic, details) VALUES ('H01', '發票作廢', '作廢步驟說明')"));
        exec(S("INSERT INTO usermark (logno, logname, deptno, tel) VALUES ('U1', '王小明', '會計部', '02-27208889')"));
        exec(S("INSERT INTO useritem (logno, funno, funname, ok0, ok1, ok2, rem) VALUES "
               "('U1', '0101', '發票開立', 1, 1, 0, '只限本部'), ('U1', '0102', '發票作廢', 1, 0, 0, '')"));
        // Two sales invoices, the second voided.
        exec(S("INSERT INTO outrecp (recpno, recpdate, recptype, ctmno, ctmname, idno, titleno, outmark, amount, tax, tamount) VALUES "
               "('AB00000001', '2026-02-05', 3, 'K1', '台北客戶', '12345676', 'C1', 0, 3000, 150, 3150), "
               "('AB00000002', '2026-02-06', 3, 'K1', '台北客戶', '12345676', 'C1', 1, 500, 25, 525)"));
        exec(S("INSERT INTO outritem (recpno, recpdate, line_no, goodno, goodname, tradeqty, unit, saleprice, amount, tax, pkno) VALUES "
               "('AB00000001', '2026-02-05', 1, 'G1', '螺絲', 2, '支', 1000, 2000, 100, 1), "
               "('AB00000001', '2026-02-05', 2, 'G2', '螺帽', 10, '個', 100, 1000, 50, 2), "
               "('AB00000002', '2026-02-06', 1, 'G3', '電阻', 5, '個', 100, 500, 25, 3)"));
        // An allowance on the first invoice, and a purchase return.
        exec(S("INSERT INTO obrecp (billno, datadate, ctmno, ctmname, addressr, idno, recptype, amount, tax, tamount, titleno) VALUES "
               "('B1', '2026-02-20', 'K1', '台北客戶', '台北市大安區仁愛路', '12345676', 3, 1000, 50, 1050, 'C1')"));
        exec(S("INSERT INTO obritem (billno, line_no, recpno, recpdate, goodno, goodname, tradeqty, saleprice, amount, tax) VALUES "
               "('B1', 1, 'AB00000001', '2026-02-05', 'G1', '螺絲', 1, 1000, 1000, 50)"));
        exec(S("INSERT INTO ipbrecp (billno, datadate, supno, supname, addressr, idno, recptype, amount, tax, tamount, titleno) VALUES "
               "('P1', '2026-02-21', 'S1', '大同五金', '台北市中山區', '22099131', 2, 2000, 100, 2100, 'C1')"));
        exec(S("INSERT INTO ipbritem (billno, line_no, recpno, recpdate, goodno, goodname, tradeqty, saleprice, amount, tax) VALUES "
               "('P1', 1, 'CD00000011', '2026-02-11', 'G2', '螺帽', 20, 100, 2000, 100)"));
        // A stored return of each form.
        for (const char* table : {"business", "busi401"})
            exec(S("INSERT INTO %1 (appno, titleno, recpdatey, recpdatem, brecpmoth, erecpmoth, on1, on2, ip28, ip29, ta101, "
                   "ta107, ta111, totuse, deal1, ta000) VALUES ('R1', 'C1', '115', '02', '11501', '11502', 1234567, 61728, 400000, "
                   "20000, 61728, 20000, 41728, 0, 1, 0)")
                     .arg(QLatin1String(table)));
    }

    // A master list over the whole range, with its criteria set by `criteria`.
    template <class W>
    static std::function<std::unique_ptr<framework::PrintWindow>()> masterList(std::function<void(W&)> criteria = {})
    {
        return [=] {
            auto w = std::make_unique<W>();
            w->show();
            if (criteria)
                criteria(*w);
            return std::unique_ptr<framework::PrintWindow>(std::move(w));
        };
    }
    // The goods invoice issue list over everything, with the invoice totals or without.
    static std::function<std::unique_ptr<framework::PrintWindow>()> issueList(bool totals)
    {
        return [totals] {
            auto w = std::make_unique<invoices::windows::Pgoutrecp>();
            w->show();
            w->criteria()->setValue(QStringLiteral("totals"), totals);
            return std::unique_ptr<framework::PrintWindow>(std::move(w));
        };
    }
    // The return print of `kind` on plain paper or the pre-printed form, or its payment slip.
    static std::function<std::unique_ptr<framework::PrintWindow>()> returnPrint(const filing::windows::PrintKind& kind,
                                                                                 bool preprinted, bool slip = false)
    {
        return [&kind, preprinted, slip] {
            test::setMark(352, preprinted ? QStringLiteral("1") : QStringLiteral("0"));
            for (const auto& [name, value] : {std::pair{"cAppno", "R1"}, {"cTitleno", "C1"}, {"dBrecpmoth", "11501"}, {"dErecpmoth", "11502"}})
                core::globals().setText(QLatin1String(name), QLatin1String(value));
            core::globals().set(QStringLiteral("nTotTax"), core::Value::number(41728));
            auto w = std::make_unique<filing::windows::pbusi>(kind);
            w->show();
            if (slip) {
                w->criteria()->setValue(QStringLiteral("printkind"), 2);
                w->criteria()->setValue(QStringLiteral("account"), QStringLiteral("12345678"));
            }
            return std::unique_ptr<framework::PrintWindow>(std::move(w));
        };
    }
    // The print window `W` made with `args`, after the text globals it reads.
    template <class W, class... Args>
    static std::function<std::unique_ptr<framework::PrintWindow>()> printWindow(QMap<QString, QString> globals, Args... args)
    {
        return [=] {
            for (auto g = globals.begin(); g != globals.end(); ++g)
                core::globals().setText(g.key(), g.value());
            auto w = std::make_unique<W>(args...);
            w->show();
            return std::unique_ptr<framework::PrintWindow>(std::move(w));
        };
    }
};

TEST_F(ShippedLayouts, EveryListAndPrintStandsUnderItsHeadingsWithRocDates)
{
    using invoices::windows::Pobrecpform;
    using master::windows::Pctm;
    using master::windows::Pgoods;
    using master::windows::Phelpkv;
    using master::windows::Psup;
    const Line firstGoods{"G1", {{"發票號碼", "AB00000001"}, {"發票日期", "115.02.05"}, {"客戶代號", "K1"}, {"發票抬頭", "台北客戶"},
                                 {"統一編號", "12345676"}, {"品名", "螺絲"}, {"數量", "2"}, {"單位", "支"}, {"單價", "1000.00"},
                                 {"金額", "2000"}}};
    const Line voidedGoods{"G3", {{"發票號碼", "AB00000002"}, {"發票日期", "115.02.06"}, {"金額", "500"}, {"作廢", "作廢"}}};
    const QList<WordRun> returnRuns{{"所屬年月份", "115年02月", "發票月份始迄", "11501", "~", "11502"},
                                    {"1", "三聯式.電子計算機發票", "銷售額", "1,234,567"},
                                    {"29", "統一發票扣抵聯(進貨及費用)", "稅額", "20,000"},
                                    {"使用發票分數", "0"},
                                    {"利用存款帳戶劃撥", "V"},
                                    {"免開立發票銷售額", "0"}};
    const Cells issuedTotals{{"金額", "3000"}};   // the voided invoice's 500 sold nothing

    const QList<LayoutCase> cases = {
        {"rpctm", masterList<Pctm>(), "客戶代號",
         {{"K1", {{"客戶名稱", "台北電子股份有限公司"}, {"電話", "02-27001234"}, {"統一編號", "12345676"},
                  {"公司地址", "台北市大安區仁愛路四段123號5樓"}}},
          {"K2", {{"客戶名稱", "新竹精密"}, {"統一編號", "22099131"}}}},
         {{"客戶代號", "共 2 筆"}}},
        {"rpctm1", masterList<Pctm>([](Pctm& w) { w.criteria()->setValue(S("style"), 2); }), "客戶代號",
         {{"K1", {{"客戶名稱", "台北電子股份有限公司"}, {"公司地址", "台北市大安區仁愛路四段123號5樓"},
                  {"送貨地址", "新北市板橋區文化路一段100號"}}}},
         {{"客戶代號", "共 2 筆"}}},
        {"rpsup", masterList<Psup>(), "廠商代號",
         {{"S1", {{"廠商名稱", "大同五金"}, {"電話", "02-11112222"}, {"統一編號", "22099131"}, {"公司地址", "台北市中山區"}}}},
         {{"廠商代號", "共 1 筆"}}},
        {"rpgoods", masterList<Pgoods>(), "貨品代號",
         {{"G1", {{"貨品名稱", "螺絲"}, {"規格", "M3x10"}, {"類別", "五金"}, {"單位", "支"}, {"標準售價", "1234.50"}}},
          {"G2", {{"貨品名稱", "螺帽"}, {"標準售價", "12.00"}}}},
         {{"貨品代號", "共 3 筆"}}},
        {"rpumark", printWindow<core::windows::pusermark>({}, S("U1")), "代號",
         {{"0101", {{"功能名稱", "發票開立"}, {"可用", "V"}, {"新增", "V"}, {"查詢", "-"}, {"特別說明", "只限本部"}}},
          {"0102", {{"功能名稱", "發票作廢"}, {"可用", "V"}, {"新增", "-"}}}},
         {{"代號", "共 2"}, {"功能名稱", "項功能"}}},
        {"rpgoutrecp", issueList(false), "貨品代號", {firstGoods, voidedGoods}, issuedTotals},
        {"rpgoutrecp2", issueList(true), "貨品代號", {firstGoods, voidedGoods}, issuedTotals},
        {"rpdisrecp", printWindow<Pobrecpform>({{"cBillno", "B1"}}, invoices::CertificateSide::Sales), "發票號碼",
         {{"AB00000001", {{"聯式", "三"}, {"發票日期", "115.02.05"}, {"品名", "螺絲"}, {"數量", "1.000"}, {"單價", "1,000.00"},
                          {"金額", "1,000"}, {"營業稅額", "50"}}}},
         {{"金額", "1,000"}, {"營業稅額", "50"}}, S("合計")},
        {"rpdisrecp purchase", printWindow<Pobrecpform>({{"cBillno", "P1"}}, invoices::CertificateSide::Purchase), "發票號碼",
         {{"CD00000011", {{"聯式", "二"}, {"發票日期", "115.02.11"}, {"品名", "螺帽"}, {"數量", "20.000"}, {"單價", "100.00"}, {"金額", "2,000"},
                          {"營業稅額", "100"}}}},
         {{"金額", "2,000"}, {"營業稅額", "100"}}, S("合計")},
        {"rphelpkv", printWindow<Phelpkv>({}), {}, {}, {}, {},
         {{"編號:", "H01", "說明主題:", "發票作廢"}, {"作廢步驟說明"}}, true},
        {"rpbusi401", returnPrint(filing::windows::printKind401(), false), {}, {}, {}, {},
         returnRuns + QList<WordRun>{{"111", "本期(月)應繳稅額(1-10)", "41,728"}}, true},
        {"rpbusi403", returnPrint(filing::windows::printKind403(), false), {}, {}, {}, {},
         returnRuns + QList<WordRun>{{"4", "三聯式.電子計算機發票", "免稅銷售額", "0"}, {"111", "本期(月)應繳稅額(6-10)", "41,728"}},
         true},
        {"rpbusi401x", returnPrint(filing::windows::printKind401(), true), {}, {}, {}, {}, {{"115年02月", "11501", "~", "11502", "R1"}}},
        {"rpbusi403x", returnPrint(filing::windows::printKind403(), true), {}, {}, {}, {}, {{"1,234,567", "400,000"}}},
        {"rpbusi401a", returnPrint(filing::windows::printKind401(), false, true), {}, {}, {}, {},
         {{"所屬年月份:", "11501", "~", "11502"}, {"大寫", "*", "*", "*", "*", "*", "肆", "壹", "柒", "貳", "捌"},
          {"劃撥帳號", "1", "2", "3", "4", "5", "6", "7", "8"}},
         true},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::Boxes boxes;
        boxes.allowWaitWindows();
        const std::unique_ptr<framework::PrintWindow> w = c.open();
        const QString out = pdf("layout.pdf");
        QFile::remove(out);
        w->printBar()->prtbtn->click();
        ASSERT_TRUE(QFile::exists(out));
        EXPECT_FALSE(printed(out).contains(QStringLiteral("2026"))) << "a Gregorian date on paper";
        test::expectNoWordsOverlap(out);
        if (!c.keyHeading.isEmpty())
            test::expectPrintedList(out, c.keyHeading, c.lines, c.totals, c.totalsMark.isEmpty() ? S("共") : c.totalsMark);
        const QList<QStringList> lines = wordLines(out);
        for (const WordRun& run : c.runs)
            EXPECT_TRUE(hasRun(lines, run)) << run.join(QLatin1Char(' ')).toStdString();
        for (const QStringList& line : lines)
            EXPECT_FALSE(c.captioned && std::all_of(line.begin(), line.end(), valueWord))
                << line.join(QLatin1Char(' ')).toStdString() << ": values without a caption";
    }
}

}  // namespace
