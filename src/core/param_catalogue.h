#pragma once
// The system parameters by name: every catalogued stretch of the ten parameter strings,
// with the readers and the writer that take a descriptor instead of a bare position.
//
//     if (markIs(param::mark40_login, "1")) ...
//     const int decimals = markNumber(param::mark201_qtydec);

#include <QString>
#include <string_view>
#include <vector>

namespace tav::core {

// One parameter: a fixed stretch of one of the ten strings.
struct Param {
    const char* string;          // "" first string, "2" ... "9", "0" tenth
    int position;                // 1-based
    int length;
    const char* name;            // the system's name, e.g. "mark2_186_outincomplete"
    std::string_view def;        // the value a new site holds (exactly `length` characters, UTF-8)
    const char* editedIn;        // "P1 [02]" page and item of the parameter window, or "console"
};

namespace param_detail {
inline constexpr std::string_view kZeros =
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000";
inline constexpr std::string_view kBlanks =
    "                                                                                                    ";
constexpr std::string_view zeros(int n) { return kZeros.substr(0, std::size_t(n)); }
constexpr std::string_view blanks(int n) { return kBlanks.substr(0, std::size_t(n)); }
}  // namespace param_detail

namespace param {

using param_detail::blanks;
using param_detail::zeros;

#define TAV_PARAM(id, str, pos, len, def, edited) inline constexpr Param id{str, pos, len, #id, def, edited};

// The first string's defaults are those a new office starts with: Republic of China dates,
// no login until users exist, the audit log on, unit prices with two decimals, one invoice
// line per sales line, and blank (not "0") free texts for the zero-rate goods name and the
// import folder and file. The other strings hold their built-in "0".

// First string: environment, framework and output.
TAV_PARAM(mark26_renumber,      "", 26, 1, "0", "console")
TAV_PARAM(mark27_uniqcheck,     "", 27, 1, "0", "console")
TAV_PARAM(mark29_nobrowse,      "", 29, 1, "0", "console")
TAV_PARAM(mark30_clerkset,      "", 30, 1, "0", "console")
TAV_PARAM(mark31_datefmt,       "", 31, 1, "0", "P1 [01]")
TAV_PARAM(mark38_statusbar,     "", 38, 1, "0", "console")
TAV_PARAM(mark39_closeall,      "", 39, 1, "0", "console")
TAV_PARAM(mark40_login,         "", 40, 1, "0", "P1 [02]")
TAV_PARAM(mark61_slowcheck,     "", 61, 1, "0", "console")
TAV_PARAM(mark62_nulldisplay,   "", 62, 1, "0", "console")
TAV_PARAM(mark64_failrestore,   "", 64, 1, "0", "console")
TAV_PARAM(mark80_upperkey,      "", 80, 1, "0", "console")
TAV_PARAM(mark85_pagesetup,     "", 85, 1, "0", "console")
TAV_PARAM(mark104_auditlog,     "", 104, 1, "1", "P1 [14]")
TAV_PARAM(mark105_autoreindex,  "", 105, 1, "0", "console")
TAV_PARAM(mark106_phrasemode,   "", 106, 1, "0", "console")
TAV_PARAM(mark108_noexport,     "", 108, 1, "0", "console")
TAV_PARAM(mark111_noadjust,     "", 111, 1, "0", "console")
TAV_PARAM(mark112_pagecount,    "", 112, 1, "0", "console")
TAV_PARAM(mark113_noask,        "", 113, 1, "0", "console")

// First string: documents, links and numbering.
TAV_PARAM(mark201_qtydec,         "", 201, 1, "0", "P1 [05]")
TAV_PARAM(mark202_pricedec,       "", 202, 1, "2", "P1 [06]")
TAV_PARAM(mark203_amtdec,         "", 203, 1, "0", "P1 [07]")
TAV_PARAM(mark205_zeroname,       "", 205, 8, blanks(8), "P1 [08]")
TAV_PARAM(mark213_erpstock,       "", 213, 1, "0", "P2 [01]")
TAV_PARAM(mark214_salesconv,      "", 214, 1, "1", "P1 [09]")
TAV_PARAM(mark215_taxlock,        "", 215, 1, "0", "P1 [10]")
TAV_PARAM(mark216_showseq,        "", 216, 1, "0", "P2 [06]")
TAV_PARAM(mark217_byclerk,        "", 217, 1, "0", "P1 [13]")
TAV_PARAM(mark237_totalname,      "", 237, 20, zeros(20), "P1 (總計貨品代號)")
TAV_PARAM(mark257_erpstockdir,    "", 257, 15, zeros(15), "P2 (進銷存貨目錄)")
TAV_PARAM(mark300_setnomode,      "", 300, 1, "0", "P3 [03]")
TAV_PARAM(mark301_setnoprefix,    "", 301, 1, "0", "P3 [03]")
TAV_PARAM(mark302_salesretmode,   "", 302, 1, "0", "P3 [01]")
TAV_PARAM(mark303_salesretprefix, "", 303, 1, "0", "P3 [01]")
TAV_PARAM(mark304_purretmode,     "", 304, 1, "0", "P3 [02]")
TAV_PARAM(mark305_purretprefix,   "", 305, 1, "0", "P3 [02]")
TAV_PARAM(mark306_outregmode,     "", 306, 1, "0", "P3 [04]")
TAV_PARAM(mark307_outregprefix,   "", 307, 1, "0", "P3 [04]")
TAV_PARAM(mark308_inregmode,      "", 308, 1, "0", "P3 [05]")
TAV_PARAM(mark309_inregprefix,    "", 309, 1, "0", "P3 [05]")
TAV_PARAM(mark310_importdir,      "", 310, 15, blanks(15), "P1 [11]")
TAV_PARAM(mark325_importfile,     "", 325, 8, blanks(8), "P1 [12]")
TAV_PARAM(mark333_erpgl,          "", 333, 1, "0", "P2 [02]")
TAV_PARAM(mark334_erpgldir,       "", 334, 15, zeros(15), "P2 (會計總帳目錄)")
TAV_PARAM(mark350_manualno,       "", 350, 1, "0", "P2 [03]")
TAV_PARAM(mark351_voidedit,       "", 351, 1, "0", "P2 [04]")
TAV_PARAM(mark352_preprinted,     "", 352, 1, "0", "P2 [05]")
TAV_PARAM(mark366_needno,         "", 366, 1, "0", "console")

// First string: field names of an import layout, shown on the page "匯入格式", never stored.
TAV_PARAM(mark272_impcustname, "", 272, 10, zeros(10), "P5")
TAV_PARAM(mark282_impbuyerid,  "", 282, 10, zeros(10), "P5")
TAV_PARAM(mark353_impinvno,    "", 353, 10, zeros(10), "P5")
TAV_PARAM(mark363_impdate,     "", 363, 10, zeros(10), "P5")
TAV_PARAM(mark373_impamount,   "", 373, 10, zeros(10), "P5")
TAV_PARAM(mark383_imptax,      "", 383, 10, zeros(10), "P5")

// First string: read only by library routines that no window reaches.
TAV_PARAM(mark21_sqldialect,    "", 21, 1, "0", "console")
TAV_PARAM(mark55_listrows,      "", 55, 3, "000", "console")
TAV_PARAM(mark58_exporttype,    "", 58, 1, "0", "console")
TAV_PARAM(mark60_printer,       "", 60, 1, "0", "console")
TAV_PARAM(mark76_softdelete,    "", 76, 1, "0", "console")
TAV_PARAM(mark77_excelhide,     "", 77, 1, "0", "console")
TAV_PARAM(mark78_pagerange,     "", 78, 1, "0", "console")
TAV_PARAM(mark81_commitretry,   "", 81, 3, "000", "console")
TAV_PARAM(mark92_paperset,      "", 92, 1, "0", "console")
TAV_PARAM(mark101_sqlretry,     "", 101, 3, "000", "console")
TAV_PARAM(mark107_showchanges,  "", 107, 1, "0", "console")
TAV_PARAM(mark250_xqtydec,      "", 250, 1, "0", "console")
TAV_PARAM(mark251_xpridec,      "", 251, 1, "0", "console")
TAV_PARAM(mark252_xamtdec,      "", 252, 1, "0", "console")
TAV_PARAM(mark271_xpricesource, "", 271, 1, "0", "console")

// First string: point-of-sale tiles and touch-screen ordering classes.
TAV_PARAM(mark274_nowholesale, "", 274, 1, "0", "console")
TAV_PARAM(mark328_stdcost,     "", 328, 1, " ", "console")

// Second string.
TAV_PARAM(mark2_1_erpstockdir2,     "2", 1, 15, zeros(15), "P2 (進銷存貨目錄)")
TAV_PARAM(mark2_16_erpgldir2,       "2", 16, 15, zeros(15), "P2 (會計總帳目錄)")
TAV_PARAM(mark2_31_datecol,         "2", 31, 3, "000", "P4")
TAV_PARAM(mark2_34_datelen,         "2", 34, 3, "000", "P4")
TAV_PARAM(mark2_37_invnocol,        "2", 37, 3, "000", "P4")
TAV_PARAM(mark2_40_invnolen,        "2", 40, 3, "000", "P4")
TAV_PARAM(mark2_43_othercol,        "2", 43, 3, "000", "P4")
TAV_PARAM(mark2_46_otherlen,        "2", 46, 3, "000", "P4")
TAV_PARAM(mark2_49_salescol,        "2", 49, 3, "000", "P4")
TAV_PARAM(mark2_52_saleslen,        "2", 52, 3, "000", "P4")
TAV_PARAM(mark2_55_taxtypecol,      "2", 55, 3, "000", "P4")
TAV_PARAM(mark2_58_taxtypelen,      "2", 58, 3, "000", "P4")
TAV_PARAM(mark2_61_taxcol,          "2", 61, 3, "000", "P4")
TAV_PARAM(mark2_64_taxlen,          "2", 64, 3, "000", "P4")
TAV_PARAM(mark2_67_buyeridcol,      "2", 67, 3, "000", "P4")
TAV_PARAM(mark2_70_buyeridlen,      "2", 70, 3, "000", "P4")
TAV_PARAM(mark2_73_formatcol,       "2", 73, 3, "000", "P4")
TAV_PARAM(mark2_76_formatlen,       "2", 76, 3, "000", "P4")
TAV_PARAM(mark2_79_ctmbyid,         "2", 79, 1, "0", "P2 [07]")
TAV_PARAM(mark2_80_a4lines,         "2", 80, 2, "00", "P2 [08]")
TAV_PARAM(mark2_82_logopath,        "2", 82, 50, zeros(50), "P2 [09]")
TAV_PARAM(mark2_132_stamppath,      "2", 132, 50, zeros(50), "P2 [10]")
TAV_PARAM(mark2_182_maxlines,       "2", 182, 2, "00", "P2 [11]")
TAV_PARAM(mark2_184_datelock,       "2", 184, 1, "0", "P2 [12]")
TAV_PARAM(mark2_185_inpincomplete,  "2", 185, 1, "0", "P2 [13]")
TAV_PARAM(mark2_186_outincomplete,  "2", 186, 1, "0", "P2 [14]")
TAV_PARAM(mark2_187_customsdefault, "2", 187, 1, "0", "P2 [15]")

// Third to ninth strings: point-of-sale tiles and touch-screen ordering classes.
TAV_PARAM(mark3_91_poledisplay,    "3", 91, 1, "0", "console")
TAV_PARAM(mark3_133_pricesource,   "3", 133, 1, "0", "console")
TAV_PARAM(mark4_79_pricesource,    "4", 79, 1, "0", "console")
TAV_PARAM(mark4_80_poledisplay,    "4", 80, 1, "0", "console")
TAV_PARAM(mark4_81_editonpick,     "4", 81, 1, "0", "console")
TAV_PARAM(mark5_206_pricebarcode,  "5", 206, 1, "0", "console")
TAV_PARAM(mark5_207_bcgoodscol,    "5", 207, 2, "00", "console")
TAV_PARAM(mark5_209_bcgoodslen,    "5", 209, 2, "00", "console")
TAV_PARAM(mark5_211_bcpricecol,    "5", 211, 2, "00", "console")
TAV_PARAM(mark5_213_bcpricelen,    "5", 213, 2, "00", "console")
TAV_PARAM(mark5_215_bcremcol,      "5", 215, 2, "00", "console")
TAV_PARAM(mark5_217_bcremlen,      "5", 217, 2, "00", "console")
TAV_PARAM(mark5_394_taxbyline,     "5", 394, 1, "0", "console")
TAV_PARAM(mark6_55_btncolor,       "6", 55, 1, "0", "console")
TAV_PARAM(mark7_84_bomcheck,       "7", 84, 1, "0", "console")
TAV_PARAM(mark7_255_editonpick,    "7", 255, 1, "0", "console")
TAV_PARAM(mark7_258_servicepct,    "7", 258, 5, "00000", "console")
TAV_PARAM(mark7_323_openform,      "7", 323, 1, "0", "console")
TAV_PARAM(mark7_340_showamount,    "7", 340, 1, "0", "console")
TAV_PARAM(mark7_350_compactbtn,    "7", 350, 1, "0", "console")
TAV_PARAM(mark7_367_polelayout,    "7", 367, 1, "0", "console")
TAV_PARAM(mark8_317_itemdiscount,  "8", 317, 1, "0", "console")
TAV_PARAM(mark8_358_warnpct,       "8", 358, 2, "00", "console")
TAV_PARAM(mark8_360_warnpct2,      "8", 360, 2, "00", "console")
TAV_PARAM(mark8_362_promo1,        "8", 362, 1, "0", "console")
TAV_PARAM(mark8_363_promo2,        "8", 363, 1, "0", "console")
TAV_PARAM(mark8_364_promo3,        "8", 364, 1, "0", "console")
TAV_PARAM(mark8_365_promo4,        "8", 365, 1, "0", "console")
TAV_PARAM(mark8_366_promo5,        "8", 366, 1, "0", "console")
TAV_PARAM(mark8_369_noopencheck,   "8", 369, 1, "0", "console")
TAV_PARAM(mark9_299_timedpromo,    "9", 299, 1, "0", "console")
TAV_PARAM(mark9_300_promo2,        "9", 300, 1, "0", "console")

#undef TAV_PARAM

// The sales-data exchange import knows three of its positions by names of its own.
inline constexpr const Param& mark251_imppricedec = mark251_xpridec;
inline constexpr const Param& mark252_impamtdec = mark252_xamtdec;
inline constexpr const Param& mark271_pricerule = mark271_xpricesource;

}  // namespace param

// Where a parameter belongs, as the catalogue groups them.
enum class ParamGroup {
    Environment,   // first string: environment, framework and output
    Documents,     // first string: documents, links and numbering
    ImportLayout,  // first string: import field names, shown and never stored
    LibraryOnly,   // read only by routines that no window reaches
    PointOfSale,   // read only by the point-of-sale tiles and the touch-screen classes
    Second,        // second string
};

struct ParamInfo {
    const Param* param;
    ParamGroup group;
    QString meaning;             // what the stretch switches
    QString values;              // its values and what each does; other values act as the last case
    const Param* shares = nullptr;   // the parameter whose stretch this one lies in, if any
};

// Every catalogued parameter, in string order (first, second ... ninth, tenth) and by position.
const std::vector<ParamInfo>& paramCatalogue();
// The catalogue's entry of a name (exact, e.g. "mark40_login"); nullptr when unknown.
const ParamInfo* findParam(const QString& name);
// The entries whose stretch covers `position` of the string named `string` ("", "2" ... "0").
std::vector<const ParamInfo*> paramsAt(const QString& string, int position);

// The global variable of a parameter's string: "_xsysmark", "_xsysmark2" ... "_xsysmark0".
QString markStringName(const Param& p);
// A parameter's default as text.
QString markDefault(const Param& p);
// A whole string as a new site holds it: 400 "0" then 100 blanks, every catalogued
// parameter of the string at its default.
QString defaultMarkString(const QString& string);

// The stretch as text (a blank position reads as a blank).
QString mark(const Param& p);
// True when the stretch is exactly `value` (UTF-8).
bool markIs(const Param& p, const char* value);
// The stretch read as a number: leading blanks skipped, then the digits up to the first
// other character; a blank stretch, or one that starts with no digit, reads as 0.
int markNumber(const Param& p);
// Writes `value`, padded with blanks or cut to the stretch's length, into the global
// string, which stays 500 characters long. False, changing nothing, when the stretch lies
// outside 1..500 or the string is none of the ten.
bool setMark(const Param& p, const QString& value);

}  // namespace tav::core
