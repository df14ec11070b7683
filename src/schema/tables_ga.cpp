// The 2 tables of ga in their order of creation: companies and departments, in the
// structure of the linked ledger product.
#include "schema/catalogue_parts.h"
#include "schema/table_notation.h"

namespace tav::schema::parts {

using namespace notation;

std::vector<store::TableDef> gaTables()
{
    return {
        table("ga", "company",
              "titleno C(10), datadate D, titlename C(60) zh, titlepath C(20), prntype N(2), "
              "addresss C(60) zh, tel1 C(20), fax1 C(20), indo C(8), president C(20) zh, taxno C(10), "
              "idno C(14), areano C(10), clsdate D, clsdate1 D, busitypeno C(1), tpayno C(1), chkrpno N(2), "
              "recpform N(2), ap401no C(8)",
              {tag("titlen", "titleno"), tag("companyn", "titleno")}),
        table("ga", "dept",
              "deptno C(2), deptname C(14) zh",
              {tagNotDeleted("deptn", "deptno")}),
    };
}

}  // namespace tav::schema::parts
