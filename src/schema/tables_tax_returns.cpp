// Tables of tax: the 403 and 401 returns, the return media template, users and their
// rights, help texts and phrases.
#include "schema/table_notation.h"
#include "schema/tables_tax_parts.h"

namespace tav::schema::parts {

using namespace notation;

namespace {

// The 403 and the 401 return have the same 107 fields: the return's items by number,
// amounts twelve wide and tax ten wide. After them, private columns of the program's own:
// what the last load added to the customs-certificate boxes `ip78` to `ip81` from the
// registers, so that a later load replaces that part and keeps what was typed.
constexpr const char* kReturnFields =
    "appno C(10), titleno C(10), titlename C(40) zh, datadate D, recpdatem C(2), recpdatey C(4), "
    "brecpmoth C(10), erecpmoth C(10), on1 N(12), on2 N(10), on3 N(10), on4 N(12), on5 N(12), "
    "on6 N(10), on7 N(12), on8 N(12), on9 N(12), on10 N(10), on11 N(10), on12 N(12), on13 N(12), "
    "on14 N(10), on15 N(12), on16 N(12), on17 N(12), on18 N(10), on19 N(12), on20 N(12), on21 N(12), "
    "on22 N(10), on23 N(12), on24 N(12), os52 N(12), os53 N(10), os54 N(12), os55 N(10), os56 N(12), "
    "os57 N(10), os58 N(12), os59 N(10), os60 N(12), os61 N(10), os62 N(12), os63 N(12), os64 N(10), "
    "os65 N(12), os66 N(10), ip28 N(12), ip29 N(10), ip30 N(12), ip31 N(10), ip32 N(12), ip33 N(10), "
    "ip34 N(12), ip35 N(10), ip36 N(12), ip37 N(10), ip38 N(12), ip39 N(10), ip40 N(12), ip41 N(10), "
    "ip42 N(12), ip43 N(10), ip44 N(12), ip45 N(10), ip46 N(12), ip47 N(10), ip48 N(12), ip49 N(12), "
    "ip78 N(12), ip79 N(12), ip80 N(12), ip81 N(12), fo67 N(12), fo68 N(10), fo69 N(10), fo70 N(12), "
    "fo71 N(10), fo72 N(10), fo73 N(12), fo74 N(12), fo75 N(10), fo76 N(10), ta101 N(10), "
    "ta102 N(10), ta103 N(10), ta104 N(10), ta105 N(10), ta106 N(10), ta107 N(10), ta108 N(10), "
    "ta109 N(10), ta110 N(10), ta111 N(10), ta112 N(10), ta113 N(10), ta114 N(10), ta115 N(10), "
    "ot25 N(12), ot26 N(12), ot27 N(12), irat50 N(3), iptax51 N(10), deal1 N(1), deal2 N(1), "
    "ta000 N(12), totuse N(10), _ip78 N(12), _ip79 N(12), _ip80 N(12), _ip81 N(12)";

}  // namespace

// business and busi401 are made from one string, so they stay alike down to the private columns at
// its end, and code that handles one return by field name works on the other. Both also use the
// tag name appnon, which therefore identifies an index only together with its table. The N(12) and
// N(10) items have no decimals: they hold whole amounts up to 999,999,999,999 and 9,999,999,999,
// while invoice amounts in tax are N(14,4) and lose their fraction when stored here. Each table
// name must also stand in kCreationOrder.
std::vector<store::TableDef> taxReturnTables()
{
    // All columns of busidbf are text, and their order and widths fix each value's position in the
    // row: busino, space2 and space8 take 1 + 2 + 8 = 11 characters, so idno fills 12 to 19.
    // Adding, widening or moving a column shifts everything after it. Repeated space columns get a
    // suffix, as in space10_1, because field names must be unique in a table. Widths do not always
    // follow the return: value1 is 12 like on1, but value79 and value81 are 10 where ip79 and ip81
    // are 12. usermark and useritem share logno C(20) and logid C(20), so their rows can be
    // matched without padding.
    return {
        table("tax", "business", kReturnFields, {tag("appnon", "appno")}),
        table("tax", "busi401", kReturnFields, {tag("appnon", "appno")}),
        table("tax", "busidbf",
              "busino C(1), space2 C(2), space8 C(8), idno C(8), monthno C(4), line_no C(1), taxno C(9), "
              "space5 C(5), tpayno C(1), space6 C(6), totuse C(10), value1 C(12), value5 C(12), value9 C(12), "
              "value13 C(12), value17 C(12), value21 C(12), value2 C(10), value6 C(10), value10 C(10), "
              "value14 C(10), value18 C(10), value22 C(10), ta000 C(12), value7 C(12), space12 C(12), "
              "value15 C(12), value19 C(12), value23 C(12), value4 C(12), value8 C(12), value12 C(12), "
              "value16 C(12), value20 C(12), value24 C(12), value52 C(12), value53 C(10), value54 C(12), "
              "value55 C(10), value56 C(12), value57 C(10), value58 C(12), value59 C(10), value60 C(12), "
              "value61 C(10), value62 C(12), value63 C(12), value64 C(10), value65 C(12), value66 C(10), "
              "value25 C(12), value26 C(12), value27 C(12), value28 C(12), value30 C(12), value32 C(12), "
              "value34 C(12), value36 C(12), value38 C(12), value40 C(12), value42 C(12), value44 C(12), "
              "value46 C(12), value29 C(10), value31 C(10), value33 C(10), value35 C(10), value37 C(10), "
              "value39 C(10), value41 C(10), value43 C(10), value45 C(10), value47 C(10), value48 C(12), "
              "value49 C(12), value50 C(3), value51 C(10), value78 C(12), value80 C(12), value73 C(12), "
              "value74 C(12), value79 C(10), value81 C(10), value75 C(10), space10 C(10), space10_1 C(10), "
              "value76 C(10), value101 C(10), space10_2 C(10), value103 C(10), value104 C(10), value105 C(10), "
              "value106 C(10), value107 C(10), value108 C(10), value109 C(10), value110 C(10), value111 C(10), "
              "value112 C(10), value113 C(10), value114 C(10), value115 C(10), space23 C(23), buyno C(1), "
              "space1 C(1), cityno C(1), space6_1 C(6)"),
        table("tax", "usermark",
              "logno C(20), logname C(20) zh, logid C(20), deptno C(10), logname2 C(20) zh, logname3 C(20) zh, "
              "logname4 C(20) zh, logname5 C(20) zh, rem C(120) zh, address C(40) zh, tel C(15)"),
        table("tax", "useritem",
              "logno C(20), logid C(20), funno C(5), funname C(30) zh, ok0 L, ok1 L, ok2 L, ok3 L, ok4 L, "
              "ok5 L, ok6 L, ok7 L, ok8 L, ok9 L, usright C(10), menucol N(2), menurow N(2), rem C(25) zh"),
        table("tax", "helpkv",
              "context N(6,1), topic C(40) zh, details M, helpno C(10)",
              {tag("helpkvn", "helpno")}),
        table("tax", "phrase",
              "phraseno C(5), phrasename C(40) zh"),
    };
}

}  // namespace tav::schema::parts
