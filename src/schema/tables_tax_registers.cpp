// Tables of tax: the output and input VAT registers, the import work rows, the code tables,
// sale types, clerks and the address tree.
#include "schema/table_notation.h"
#include "schema/tables_tax_parts.h"

#include <string>

namespace tav::schema::parts {

using namespace notation;

namespace {

// The output register line up to its note `mnote`: also the whole of the import work row.
constexpr const char* kOutputLineFields =
    "billno C(10), recpno C(10), line_no N(5,1), recpfmt C(2), recpdate D, datatype C(1), "
    "recphead C(2), recpno2 N(8), recpno3 C(8), erecpno C(10), tamount N(12), amount N(12), "
    "tax N(10), idno C(8), totbill N(2), taxno C(1), tmark N(1), tradeno C(10), rem C(40) zh, "
    "recptype N(1), ctmno C(10), logno C(20), smktype N(1), spcrate N(10,4), taxmark N(1), "
    "wakerno C(10), recpnoe C(8), staxno C(1), smoke N(1), ttype C(2), rapdate D, rckdate D, "
    "rnote C(20) zh, mnote C(20) zh";

// The zero-rate export details that follow on the output register line.
constexpr const char* kZeroRateDetailFields =
    "goodname C(20) zh, goodqty N(10), outtype N(1), noutna C(30) zh, noutno C(30), "
    "youtna C(30) zh, youtno C(20), enddate D, tale N(5,1)";

// Input-side and output-side format codes share one structure.
constexpr const char* kFormatCodeFields = "line_no N(5,1), recpfmt C(2), rem C(100) zh";

}  // namespace

// tranout holds exactly the leading fields of trecitem, with the same names, types and order,
// because both come from kOutputLineFields; a change there reaches both. elsritem looks alike but
// is written out, since it has supno for ctmno, totbill N(8) for N(2), and seatax in place of the
// later output fields, so a common change must be made there by hand. The tag names elsritemn and
// rpfmtn each occur in two tables, so a tag has to be looked up together with its table.
std::vector<store::TableDef> taxRegisterTables()
{
    // The first list ends in mnote C(20) zh without a comma, so the separator is added here;
    // otherwise the text would run on as zhgoodname. The joined text needs a named string because
    // c_str() points into it and must stay valid while the list below is built.
    const std::string outputLine = std::string(kOutputLineFields) + ", " + kZeroRateDetailFields;
    // The key recphead + recpno3 is 2 + 8 = 10 characters, as wide as recpno, and trecitemo adds
    // the two of recpfmt to make 12. It uses the text field recpno3 because the numeric recpno2
    // cannot keep leading zeros: 00000123 would become 123. Types differ between some lookups and
    // lines: tmark is N(1) on the register lines but C(1) in tmarkdbf, and taxno is a number in
    // taxmark but text in tax, so comparing them needs a conversion. taxmark and addr have no
    // tags, so no index gives their rows an order.
    return {
        table("tax", "trecp",
              "billno C(10), monthno C(10), datadate D, recpdate D, titleno C(10), wakerno C(10), chktran I, "
              "chktax I",
              {tag("trecpn", "billno"), tag("trecpd", "recpdate")}),
        table("tax", "trecitem", outputLine.c_str(),
              {tag("trecitemn", "billno"), tag("trecitemhr", "recphead + recpno3"),
               tag("trecitemo", "recphead + recpno3 + recpfmt")}),
        table("tax", "tranout", kOutputLineFields, {tag("elsritemn", "line_no")}),
        table("tax", "elsrecp",
              "billno C(10), monthno C(10), datadate D, recpdate D, titleno C(10), wakerno C(10), "
              "taxamt N(14,4), inpamt N(14,4)",
              {tag("elsrecpn", "billno"), tag("elsrecpd", "recpdate")}),
        table("tax", "elsritem",
              "billno C(10), recpno C(10), line_no N(5,1), recpfmt C(2), recpdate D, datatype C(1), "
              "recphead C(2), recpno2 N(8), recpno3 C(8), erecpno C(10), tamount N(12), amount N(12), "
              "tax N(10), idno C(8), totbill N(8), taxno C(1), tmark N(1), tradeno C(10), rem C(40) zh, "
              "recptype N(1), supno C(10), logno C(20), smktype N(1), spcrate N(10,4), taxmark N(1), "
              "wakerno C(10), seatax C(14)",
              {tag("elsritemn", "line_no"), tag("elsritemhr", "recphead + recpno3")}),
        table("tax", "rpfmt", kFormatCodeFields, {tag("rpfmtn", "line_no")}),
        table("tax", "rpfmt2", kFormatCodeFields, {tag("rpfmtn", "line_no")}),
        table("tax", "tax",
              "line_no N(5,1), taxno C(1), taxname C(20) zh",
              {tag("taxn", "line_no")}),
        table("tax", "stax",
              "line_no N(5,1), staxno C(1), staxname C(80) zh",
              {tag("staxn", "line_no")}),
        table("tax", "taxmark", "taxno N(1), taxname C(10) zh"),
        table("tax", "datype",
              "line_no N(5,1), datatype C(1), rem C(50) zh",
              {tag("datypen", "line_no")}),
        table("tax", "tmarkdbf",
              "line_no N(5,1), tmark C(1), rem C(100) zh",
              {tag("tmarkn", "line_no")}),
        table("tax", "busitype",
              "busitypeno C(1), busitypena C(20) zh",
              {tag("busitypen", "busitypeno")}),
        table("tax", "tpay",
              "tpayno C(1), tpayname C(30) zh",
              {tag("tpayn", "tpayno")}),
        table("tax", "taxarea",
              "areano C(10), areaname C(20) zh",
              {tag("taxarean", "areano")}),
        table("tax", "saletype",
              "typeno C(2), tname C(10) zh",
              {tag("saletypen", "typeno")}),
        table("tax", "waker",
              "wakerno C(10), wakename C(10) zh",
              {tag("wakern", "wakerno")}),
        table("tax", "addr",
              "serno C(6), fatherno C(6), name C(16) zh, areano C(5), type C(4), scoop C(100) zh"),
    };
}

}  // namespace tav::schema::parts
