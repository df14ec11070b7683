#pragma once
// The printed lines of a sales invoice built from its goods lines ("讀入資料") by parameter
// 214: "0" one total line, "1" one line per goods line, else one line per goods code.

#include "invoices/line_rules.h"

#include <QString>
#include <functional>
#include <vector>

namespace tav::invoices {

struct GoodsLine {
    QString goodno;
    QString goodname;
    double tradeqty = 0;
    QString unit;
    double saleprice = 0;
};

struct PrintedLine {
    double line_no = 0;
    QString goodname;
    double tradeqty = 0;
    QString unit;
    double saleprice = 0;
    double amount = 0;
};

// What the names of built lines carry: "代貨號", "代品名", "代規格" (`ttype`, `ttype2`, `ttype3`).
struct NameParts {
    bool code = false;
    bool name = false;
    bool spec = false;
};

// The goods master's name and 規格 (size or model) of a code; false when the code is not there.
using GoodsLookup = std::function<bool(const QString& goodno, QString& goodname, QString& spec)>;

struct BuiltLines {
    std::vector<PrintedLine> lines;
    double amount = 0;
};

// `mode` parameter 214, `totalName` parameter 237.
BuiltLines buildPrintedLines(const std::vector<GoodsLine>& goods, const QString& mode, const QString& totalName,
                             const NameParts& parts, const GoodsLookup& lookup, const Decimals& d);

// The name of a built line: the ticked parts appended in order, each time to the text so
// far without its leading and trailing blanks, cut to 40 positions; the goods line's own
// name when no part is ticked.
QString builtName(const GoodsLine& g, const NameParts& parts, const GoodsLookup& lookup);

// The goods master of the site's stock data (`st.goods`).
GoodsLookup stockGoodsLookup();

}  // namespace tav::invoices
