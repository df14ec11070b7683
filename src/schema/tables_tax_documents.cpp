// Tables of tax: invoice tracks, bought number ranges, sales and purchase invoices, returns
// and allowances, and the document counters.
#include "schema/table_notation.h"
#include "schema/tables_tax_parts.h"

namespace tav::schema::parts {

using namespace notation;

namespace {

// The lines of sales and of purchase returns and allowances have the same fields.
constexpr const char* kReturnLineFields =
    "billno C(10), datadate D, recpdate D, line_no N(5,1), line2_no N(5), recpno C(10), "
    "goodno C(20), goodname C(40) zh, tradeqty N(13,3), unit C(4) zh, saleprice N(14,4), "
    "amount N(14,4), taxmark N(1), tradeno C(10), tax N(10)";

// The two single-row serial counter tables have the same fields.
constexpr const char* kSerialCounterFields =
    "astseqna C(20), astseqno C(20), astrseqna C(20), astrseqno C(10), astaseqna C(20), "
    "astaseqno C(10), accna C(20), accno C(10), recpseqno C(10), outpseqno C(10), outpbseqno C(10), "
    "inpseqno C(10), inpbseqno C(10)";

// The date-prefix counter tables: one row per prefix.
constexpr const char* kPrefixCounterFields = "seqno C(10)";

}  // namespace

// The entries are grouped by subject and taxTables() puts them in order, so their place here is
// free, but each name must also stand once in kCreationOrder or the program stops. Three field
// lists are shared: obritem and ipbritem use kReturnLineFields, seqno and tseqno use
// kSerialCounterFields, and the four prefix counters use kPrefixCounterFields. A field added to
// one of these strings appears in all its tables; a table that needs a field of its own must first
// get its own list. The sales and purchase headers are written out separately because they differ,
// for example ctmno against supno.
std::vector<store::TableDef> taxDocumentTables()
{
    return {
        table("tax", "rphead",
              "monthno C(10), rpbdate D, rpedate D",
              {tag("rpheadn", "monthno")}),
        table("tax", "rphitem",
              "monthno C(10), rpbdate D, rpedate D, line_no N(5,1), taxtype C(1), recphead C(2), rem C(20) zh",
              {tag("rphitemn", "monthno")}),
        table("tax", "recpseq",
              "tradeno C(10), datadate D, titleno C(10), brecpmoth C(10), erecpmoth C(10), rphead3 C(2), "
              "rphead2 C(2), init3 C(8), init2 C(8), final3 C(8), final2 C(8), nowcount3 C(8), nowcount2 C(8), "
              "monthno C(10), rpdate3 D, rpdate2 D, rfixmark I, clsmark I, machno C(10)",
              {tag("recpseqd", "datadate"), tag("recpseqn", "tradeno"), tag("recpseqm", "monthno")}),
        table("tax", "recpitem",
              "tradeno C(10), line_no N(6,1), taxmark N(1), taxno C(1), brecpno C(8), erecpno C(8), "
              "wakerno C(10), mnote C(20) zh, typeno C(2), titleno C(10), brecpmonth C(6), erecpmonth C(6)",
              {tag("recpitemn", "tradeno + STR(line_no, 6, 1)")}),
        table("tax", "outrecp",
              "recpno C(10), recpdate D, recptype N(1), ctmno C(10), ctmname C(50) zh, addressr C(60) zh, "
              "taxmark N(1), titleno C(10), idno C(9), pmark N(1), outmark N(1), amount N(14,4), tax N(10), "
              "tamount N(14,4), brecpmoth C(10), erecpmoth C(10), monthno C(10), tradeno C(10), ttype I, "
              "ttype2 I, ttype3 I, imaxnop I, imaxnor I",
              {tag("outrecpd", "recpdate"), tag("outrecprt", "recpno + tradeno"),
               primaryKey("outrecpn", "recpno")}),
        table("tax", "outritem",
              "recpno C(10), recpdate D, line_no N(5,1), line2_no N(5), goodno C(20), goodname C(40) zh, "
              "tradeqty N(13,3), unit C(4) zh, saleprice N(14,4), tax N(10), tradeno C(10), amount N(14,4), "
              "pkno I",
              {tag("outritemn", "line_no"), tagNotDeleted("outritempk", "recpno + STR(pkno, 5, 0)")}),
        table("tax", "outritem2",
              "recpno C(10), recpdate D, line_no N(5,1), goodname C(40) zh, tradeqty N(13,3), unit C(4) zh, "
              "saleprice N(14,4), amount N(14,4), rem C(40) zh, pkno I",
              {tag("outritem2n", "line_no"), tagNotDeleted("outrite2pk", "recpno + STR(pkno, 5, 0)")}),
        table("tax", "inprecp",
              "recpno C(10), brecpmoth C(10), erecpmoth C(10), recpdate D, recptype N(1), supno C(10), "
              "supname C(50) zh, addressr C(60) zh, taxmark N(1), titleno C(10), idno C(9), pmark N(1), "
              "outmark N(1), amount N(14,4), tax N(10), tamount N(14,4), monthno C(10)",
              {tag("inprecpd", "recpdate"), tag("inprecpn", "recpno")}),
        table("tax", "inpritem",
              "recpno C(10), recpdate D, line_no N(5,1), line2_no N(5), goodno C(20), goodname C(40) zh, "
              "tradeqty N(13,3), unit C(4) zh, saleprice N(14,4), tax N(10), tradeno C(10), ptradeno C(10), "
              "amount N(14,4)",
              {tag("inpritemn", "line2_no")}),
        table("tax", "obrecp",
              "billno C(10), datadate D, ctmno C(10), ctmname C(50) zh, addressr C(60) zh, idno C(9), "
              "recptype N(1), amount N(14,4), tax N(10), tamount N(14,4), datatype N(1), titleno C(10), "
              "monthno C(10)",
              {tag("obrecpn", "billno"), tag("obrecpd", "datadate")}),
        table("tax", "obritem", kReturnLineFields, {tag("obritemn", "billno")}),
        table("tax", "ipbrecp",
              "billno C(10), datadate D, supno C(10), supname C(50) zh, addressr C(60) zh, idno C(9), "
              "recptype N(1), amount N(14,4), tax N(10), tamount N(14,4), datatype N(1), titleno C(10), "
              "monthno C(10)",
              {tag("ipbrecpn", "billno"), tag("ipbrecpd", "datadate")}),
        table("tax", "ipbritem", kReturnLineFields, {tag("ipbritemn", "line2_no")}),
        table("tax", "seqno", kSerialCounterFields),
        table("tax", "tseqno", kSerialCounterFields),
        table("tax", "oseqno", kPrefixCounterFields),
        table("tax", "tobseqno", kPrefixCounterFields),
        table("tax", "ibseqno", kPrefixCounterFields),
        table("tax", "obseqno", kPrefixCounterFields),
    };
}

}  // namespace tav::schema::parts
