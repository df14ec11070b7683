// The view catalogue against the views as the system defines them: names, kinds, source
// tables, keys, updatable fields, updates sent, row filters, orders and declared columns.
#include "platform/store/catalogue.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/store/field_value.h"
#include "schema/builders.h"
#include "schema/catalogue.h"
#include "schema/store_catalogue.h"
#include "support/temp_site.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>
#include <QSet>

namespace tav::schema {
namespace {

using store::FieldType;
using store::ViewKind;

// Declared columns as the definitions write them: "recpno C(10), recpdate D, amount N(14,4)".
struct Column {
    // Compared as written, letter case included.
    QString name;
    // The type letter, one of C, N, D, I, L or M.
    char type;
    // Zero where the text gives no width, as for D, I, L and M.
    int width;
    // Zero both for N(8) and for N(8,0), which makes the two spellings equal.
    int decimals;
};

// Turns a column list into structured columns in the order of the text. The pattern is searched
// for, not matched against the whole text, so whatever does not fit it is passed over without an
// error. A mistyped column therefore goes missing from the result and is noticed when the lists
// are compared.
std::vector<Column> parseColumns(const char* text)
{
    // Name, one blank, type letter, then an optional width with optional decimals. "amount
    // N(14,4)" gives amount, N, 14 and 4, while "recpdate D" leaves the last two groups unset. The
    // expression is static so that it is compiled once for all the views.
    static const QRegularExpression re(QStringLiteral(R"((\w+) ([CNDILM])(?:\((\d+)(?:,(\d+))?\))?)"));
    std::vector<Column> out;
    auto it = re.globalMatch(QString::fromUtf8(text));
    while (it.hasNext()) {
        const auto m = it.next();
        // A group that took no part in the match is a null string, and toInt makes 0 of it. That
        // is how the missing width of a date and the missing decimals of C(10) become zero.
        out.push_back({m.captured(1), m.captured(2).at(0).toLatin1(), m.captured(3).toInt(), m.captured(4).toInt()});
    }
    return out;
}

// Writes columns in one normal spelling, so that two lists can be compared as text and a failure
// shows both in full. Decimals of zero are dropped: "recpno2 N(8,0)" and "recpno2 N(8)" both come
// out as "recpno2 N(8)".
QString describe(const std::vector<Column>& cols)
{
    QStringList parts;
    for (const Column& c : cols) {
        QString t = QString(QLatin1Char(c.type));
        // Sizes are printed for character and numeric columns alone, the two types whose width is
        // part of the declaration.
        if (c.type == 'C' || c.type == 'N')
            t += c.decimals ? QStringLiteral("(%1,%2)").arg(c.width).arg(c.decimals) : QStringLiteral("(%1)").arg(c.width);
        parts << c.name + QLatin1Char(' ') + t;
    }
    return parts.join(QStringLiteral(", "));
}

// Brings the catalogue's fields into the same spelling as the parsed lists by way of Column. Type,
// width, decimals, name and order are covered; nullability and collation are not, and are compared
// field by field in columnsAreTheTableFields.
QString describe(const std::vector<store::FieldDef>& fields)
{
    std::vector<Column> cols;
    for (const store::FieldDef& f : fields) {
        const bool sized = f.type == FieldType::Char || f.type == FieldType::Numeric;
        // The cast yields the right letter only while the FieldType values are the character codes
        // C, N, D, I, L and M. Sizes the catalogue may keep for the other types are replaced by
        // zero, which is what parseColumns gives for them.
        cols.push_back({f.name, static_cast<char>(f.type), sized ? f.width : 0, sized ? f.decimals : 0});
    }
    return describe(cols);
}

// Column lists of the tables and views, as their definitions give them.
constexpr const char* recpseqCols =
    "tradeno C(10), datadate D, titleno C(10), brecpmoth C(10), erecpmoth C(10), rphead3 C(2), rphead2 C(2), "
    "init3 C(8), init2 C(8), final3 C(8), final2 C(8), nowcount3 C(8), nowcount2 C(8), monthno C(10), "
    "rpdate3 D, rpdate2 D, rfixmark I, clsmark I, machno C(10)";
// The same columns as recpseqCols except that brecpmoth and erecpmoth are C(6) instead of C(10). A
// change to the table's fields has to be made in both lists.
constexpr const char* recpseqSvCols =
    "tradeno C(10), datadate D, titleno C(10), brecpmoth C(6), erecpmoth C(6), rphead3 C(2), rphead2 C(2), "
    "init3 C(8), init2 C(8), final3 C(8), final2 C(8), nowcount3 C(8), nowcount2 C(8), monthno C(10), "
    "rpdate3 D, rpdate2 D, rfixmark I, clsmark I, machno C(10)";
// Shared by outrecp_v and outrecp_sv, so one edit changes what both views are expected to show.
constexpr const char* outrecpCols =
    "recpno C(10), recpdate D, recptype N(1), ctmno C(10), ctmname C(50), addressr C(60), taxmark N(1), "
    "titleno C(10), idno C(9), pmark N(1), outmark N(1), amount N(14,4), tax N(10), tamount N(14,4), "
    "brecpmoth C(10), erecpmoth C(10), monthno C(10), tradeno C(10), ttype I, ttype2 I, ttype3 I, imaxnop I, imaxnor I";
// pkno, the last column, is the second half of the view's key. line_no gives the order but does
// not identify the row.
constexpr const char* outritemCols =
    "recpno C(10), recpdate D, line_no N(5,1), line2_no N(5), goodno C(20), goodname C(40), tradeqty N(13,3), "
    "unit C(4), saleprice N(14,4), tax N(10), tradeno C(10), amount N(14,4), pkno I";
// Not a subset of outritemCols: it lacks line2_no, goodno, tax and tradeno but has rem. goodname
// therefore stands at another position, and tests look it up by name.
constexpr const char* outritem2Cols =
    "recpno C(10), recpdate D, line_no N(5,1), goodname C(40), tradeqty N(13,3), unit C(4), saleprice N(14,4), "
    "amount N(14,4), rem C(40), pkno I";
constexpr const char* inprecpCols =
    "recpno C(10), brecpmoth C(10), erecpmoth C(10), recpdate D, recptype N(1), supno C(10), supname C(50), "
    "addressr C(60), taxmark N(1), titleno C(10), idno C(9), pmark N(1), outmark N(1), amount N(14,4), tax N(10), "
    "tamount N(14,4), monthno C(10)";
// There is no pkno here, so these lines are identified by recpno and line_no, unlike the outritem
// ones.
constexpr const char* inpritemCols =
    "recpno C(10), recpdate D, line_no N(5,1), line2_no N(5), goodno C(20), goodname C(40), tradeqty N(13,3), "
    "unit C(4), saleprice N(14,4), tax N(10), tradeno C(10), ptradeno C(10), amount N(14,4)";
constexpr const char* obrecpCols =
    "billno C(10), datadate D, ctmno C(10), ctmname C(50), addressr C(60), idno C(9), recptype N(1), "
    "amount N(14,4), tax N(10), tamount N(14,4), datatype N(1), titleno C(10), monthno C(10)";
// Matches obrecpCols column for column, with supno and supname in the place of ctmno and ctmname.
constexpr const char* ipbrecpCols =
    "billno C(10), datadate D, supno C(10), supname C(50), addressr C(60), idno C(9), recptype N(1), "
    "amount N(14,4), tax N(10), tamount N(14,4), datatype N(1), titleno C(10), monthno C(10)";
// The lines of both kinds of return keep the goods' whole name, C(40).
constexpr const char* returnLineCols =
    "billno C(10), datadate D, recpdate D, line_no N(5,1), line2_no N(5), recpno C(10), goodno C(20), "
    "goodname C(40), tradeqty N(13,3), unit C(4), saleprice N(14,4), amount N(14,4), taxmark N(1), "
    "tradeno C(10), tax N(10)";
constexpr const char* elsrecpCols =
    "billno C(10), monthno C(10), datadate D, recpdate D, titleno C(10), wakerno C(10), taxamt N(14,4), inpamt N(14,4)";
// totbill is N(8,0) and the partner is supno, where the similar tranout list has N(2,0) and ctmno.
// The two lists cannot share one text.
constexpr const char* elsritemCols =
    "billno C(10), recpno C(10), line_no N(5,1), recpfmt C(2), recpdate D, datatype C(1), recphead C(2), "
    "recpno2 N(8,0), recpno3 C(8), erecpno C(10), tamount N(12,0), amount N(12,0), tax N(10,0), idno C(8), "
    "totbill N(8,0), taxno C(1), tmark N(1,0), tradeno C(10), rem C(40), recptype N(1,0), supno C(10), "
    "logno C(20), smktype N(1,0), spcrate N(10,4), taxmark N(1,0), wakerno C(10), seatax C(14)";
// The ten logicals ok0 to ok9 are passed over by changeable(), which settles on logid for this
// view.
constexpr const char* useritemCols =
    "logno C(20), logid C(20), funno C(5), funname C(30), ok0 L, ok1 L, ok2 L, ok3 L, ok4 L, ok5 L, ok6 L, "
    "ok7 L, ok8 L, ok9 L, usright C(10), menucol N(2,0), menurow N(2,0), rem C(25)";
// The full row as usermark_v shows it. usermark_sv declares just the first four of these columns
// and spells them out in its own entry.
constexpr const char* usermarkCols =
    "logno C(20), logname C(20), logid C(20), deptno C(10), logname2 C(20), logname3 C(20), logname4 C(20), "
    "logname5 C(20), rem C(120), address C(40), tel C(15)";
constexpr const char* rpheadCols = "monthno C(10), rpbdate D, rpedate D";
constexpr const char* rphitemCols =
    "monthno C(10), rpbdate D, rpedate D, line_no N(5,1), taxtype C(1), recphead C(2), rem C(20)";
constexpr const char* trecpCols =
    "billno C(10), monthno C(10), datadate D, recpdate D, titleno C(10), wakerno C(10), chktran I, chktax I";
// A macro and not a constant, because the compiler joins string literals only, not pointers to
// them. It lets trecitemCols extend the tranout columns without a second copy that could drift
// apart. It is undefined again once both lists are made.
#define TAV_TRANOUT_COLS                                                                                       \
    "billno C(10), recpno C(10), line_no N(5,1), recpfmt C(2), recpdate D, datatype C(1), recphead C(2), "      \
    "recpno2 N(8,0), recpno3 C(8), erecpno C(10), tamount N(12,0), amount N(12,0), tax N(10,0), idno C(8), "    \
    "totbill N(2,0), taxno C(1), tmark N(1,0), tradeno C(10), rem C(40), recptype N(1,0), ctmno C(10), "        \
    "logno C(20), smktype N(1,0), spcrate N(10,4), taxmark N(1,0), wakerno C(10), recpnoe C(8), staxno C(1), " \
    "smoke N(1,0), ttype C(2), rapdate D, rckdate D, rnote C(20), mnote C(20)"
constexpr const char* tranoutCols = TAV_TRANOUT_COLS;
// The added text starts with a comma and a blank, since the macro ends right after its last
// column.
constexpr const char* trecitemCols = TAV_TRANOUT_COLS
    ", goodname C(20), goodqty N(10,0), outtype N(1,0), noutna C(30), noutno C(30), youtna C(30), youtno C(20), "
    "enddate D, tale N(5,1)";
#undef TAV_TRANOUT_COLS
constexpr const char* wakerCols = "wakerno C(10), wakename C(10)";
constexpr const char* saletypeCols = "typeno C(2), tname C(10)";
// The months are C(6) and are called brecpmonth and erecpmonth here, while recpseq has brecpmoth
// and erecpmoth of C(10). Both spellings are real field names.
constexpr const char* recpitemCols =
    "tradeno C(10), line_no N(6,1), taxmark N(1,0), taxno C(1), brecpno C(8), erecpno C(8), wakerno C(10), "
    "mnote C(20), typeno C(2), titleno C(10), brecpmonth C(6), erecpmonth C(6)";
constexpr const char* addrCols = "serno C(6), fatherno C(6), name C(16), areano C(5), type C(4), scoop C(100)";
// details is a memo, so it carries no width and its sample value is a short text instead of a bare
// digit.
constexpr const char* helpkvCols = "context N(6,1), topic C(40), details M, helpno C(10)";
constexpr const char* phraseCols = "phraseno C(5), phrasename C(40)";
// The 107 fields of a 403 or 401 return, and its private columns: the header views carry
// them too, so that Undo reverts them with the row.
constexpr const char* returnRowCols =
    "appno C(10), titleno C(10), titlename C(40), datadate D, recpdatem C(2), recpdatey C(4), "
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

// Holds every field of the goods table in table order, the memos rem, desc11 and desc12 included.
// pkqty has four decimals where the other N(13) quantities have three.
constexpr const char* goodsCols =
    "goodno C(20), goodname C(40), spec C(40), quantity N(13,3), safeqty N(13,3), stocks C(15), "
    "listprice N(14,4), cur_c C(3), cost N(14,4), cur_s C(3), unit C(4), unitf C(4), supno C(10), "
    "kindno C(10), initqty N(13,3), pquan N(10,4), pquan1 N(10,4), punit1 C(4), pquan2 N(10,4), punit2 C(4), "
    "desc1 C(250), desc2 C(250), lastout D, lastin D, rem M, nw N(8,3), gw N(8,3), gwunit C(4), gweight N(8,3), "
    "meas N(8,3), photopath C(30), discrate N(10,4), listprice1 N(14,4), listprice2 N(14,4), listprice3 N(14,4), "
    "listprice4 N(14,4), listprice5 N(14,4), sgoodno C(30), gbarcode C(25), poday N(10), poqty N(13,3), "
    "lowqty N(13,3), upqty N(13,3), lastpri N(14,4), lastcost N(14,4), artcost N(14,4), mancost N(14,4), "
    "manucost N(14,4), oemcost N(14,4), levelman N(14,4), levelmau N(14,4), leveloem N(14,4), model C(10), "
    "size1 C(10), mark1 C(10), cur_li C(3), cur_lc C(3), totcost N(14,4), totlevel N(14,4), grate N(10,4), "
    "packing C(40), dts C(12), datadate D, measunit N(10,4), scost N(14,4), pkqty N(13,4), stopmark N(1), "
    "desc11 M, desc12 M, packing2 C(40), pdcost N(14,3), pdcost1 N(14,3)";
constexpr const char* kindCols = "kindno C(10), line_no C(2)";
constexpr const char* salesCols = "salesno C(10), salesname C(10)";
// Stops at prepay although the table goes on with discrate, udcname1 to udcname5 and taxmark. The
// view is expected to leave these out, so fields added at the end of the table do not belong here
// by themselves.
constexpr const char* supSvCols =
    "supno C(10), supname C(50), shortname C(10), tel1 C(20), tel2 C(20), fax1 C(20), fax2 C(20), mobtel C(20), "
    "email C(50), addresss C(50), addressc C(50), addressr C(50), attention C(20), attention2 C(20), "
    "attention3 C(20), attention4 C(20), president C(20), payment C(40), idno C(8), credit N(10), debt N(14,3), "
    "rem C(200), initdebt N(14,3), areano C(10), salesno C(10), paytype N(1), payday N(3), debtday N(2), "
    "sterm C(60), shipment C(60), lcbank C(200), ttbank C(200), mainprd C(250), countryno C(10), for1 C(200), "
    "esupname C(50), abbrname C(10), addr1 C(30), addr2 C(30), addr3 C(30), addr4 C(30), curtype C(3), "
    "datadate D, dts C(12), rem1 C(50), rem2 C(50), prepay N(14,4)";
// Stops at ctmkname. The table's later fields, udcname1 to udcname5, photo01 to photo04 and
// ctmnote, are not part of the view.
constexpr const char* ctmSvCols =
    "ctmno C(10), ctmname C(50), shortname C(10), tel1 C(20), tel2 C(20), fax1 C(20), fax2 C(20), mobtel C(20), "
    "email C(50), addresss C(60), addresss2 C(60), addresss3 C(60), addressc C(60), addressr C(60), "
    "attention C(30), attention2 C(30), attention3 C(30), attention4 C(30), attention5 C(30), attention6 C(30), "
    "attention7 C(30), attention8 C(30), attention9 C(30), attention10 C(30), president C(30), payment C(40), "
    "paytype N(1), payday N(3), idno C(8), debtday N(2), credit N(10), usecredit N(10), debt N(14,3), rem M, "
    "initdebt N(14,3), discrate N(10,4), areano C(10), salesno C(10), outside N(1), placeno C(10), datadate D, "
    "kindno C(10), ctmkindno N(1), ectmname C(50), abbrname C(10), contact1 C(20), contact2 C(20), "
    "contact3 C(20), sendtel1 C(20), sendtel2 C(20), sendtel3 C(20), addr1 C(30), addr2 C(30), addr3 C(30), "
    "addr4 C(30), basevalue N(10), startdate D, curtype C(3), tbkname M, taccount C(20), cur_p C(3), "
    "prepay N(14,4), dts C(12), website C(50), gradeno C(10), markno C(10), comeinno C(10), okrate N(14,4), "
    "countryno C(10), seqno C(4), atel2 C(20), atel3 C(20), atel4 C(20), atel5 C(20), atel6 C(20), atel7 C(20), "
    "atel8 C(20), atel9 C(20), atel10 C(20), aemail2 C(50), aemail3 C(50), aemail4 C(50), aemail5 C(50), "
    "aemail6 C(50), aemail7 C(50), aemail8 C(50), aemail9 C(50), aemail10 C(50), taxmark N(1), ctmtype N(1), "
    "birthdate D, sex N(1), enddate D, smark N(1), srem C(40), cidno C(10), tax N(10), ctmkname C(20)";
constexpr const char* inpCols =
    "tradeno C(10), pono C(10), supno C(10), tradedate D, recpno C(10), addresss C(50), taxmark N(1), "
    "amount N(14,4), tax N(10), salesno C(10), stno C(10), moneypay N(14,4), discount N(14,4), tpay N(14,4), "
    "tdis N(14,4), clsmark C(1), tamount N(14,4), unpay N(14,4), remark C(50), monthsec C(4), sendtype C(12), "
    "exrate N(10,4), curtype C(3), accno C(10), carcost N(12,2), toolcost N(12,2), elsecost N(12,2), "
    "payamo N(14,4), payment C(60), invono C(10), discrate N(10,4), postage N(10,2), commission N(14,4), "
    "profit N(14,4), sgateno C(10), billno C(15), ctmno C(10)";
constexpr const char* inpbackCols =
    "tradeno C(10), otradeno C(10), pono C(10), supno C(10), tradedate D, recpno C(10), addresss C(50), "
    "taxmark N(1), amount N(14,4), tax N(10), salesno C(10), stno C(10), moneypay N(14,4), discount N(14,4), "
    "tpay N(14,4), tdis N(14,4), clsmark C(1), tamount N(14,4), unpay N(14,4), remark C(50), monthsec C(4), "
    "sendtype C(12), exrate N(10,4), curtype C(3), paymark N(1), accno C(10)";
// Amounts have three decimals here and four in inpCols, apart from oamount with four. unpay is
// N(13,3), one position narrower than its neighbours.
constexpr const char* outpCols =
    "tradeno C(10), salcno C(10), ctmno C(10), tradedate D, recpno C(10), addresss C(50), taxmark N(1), "
    "amount N(14,3), tax N(10), salesno C(10), stno C(10), moneypay N(14,3), discount N(14,3), tpay N(14,3), "
    "tdis N(14,3), clsmark C(1), tamount N(14,3), unpay N(13,3), remark C(50), monthsec C(4), sendtype C(12), "
    "signo C(2), sender C(10), discrate N(10,4), accno C(10), invono C(10), curtype C(3), exrate N(10,4), "
    "oamount N(14,4), payment C(30), rpmonth C(6), deptno C(2), tkindname C(20)";
// Belongs to the view outpback_sv, whose table is called outback without the p.
constexpr const char* outbackCols =
    "tradeno C(10), otradeno C(10), salcno C(10), ctmno C(10), tradedate D, recpno C(10), addresss C(50), "
    "taxmark N(1), amount N(14,3), tax N(10), salesno C(10), stno C(10), moneypay N(14,3), discount N(14,3), "
    "tpay N(14,3), tdis N(14,3), clsmark C(1), tamount N(14,3), unpay N(13,3), remark C(50), monthsec C(4), "
    "sendtype C(12), paymark N(1), accno C(10), curtype C(3), exrate N(10,4)";
constexpr const char* companyCols =
    "titleno C(10), datadate D, titlename C(60), titlepath C(20), prntype N(2,0), addresss C(60), tel1 C(20), "
    "fax1 C(20), indo C(8), president C(20), taxno C(10), idno C(14), areano C(10), clsdate D, clsdate1 D, "
    "busitypeno C(1), tpayno C(1), chkrpno N(2,0), recpform N(2,0), ap401no C(8)";

// One view as defined. `rows`: "" every row, "field" a search from pkeyvalue on,
// "field=view.field" the rows of the header view's current row. `updatable`: "*" every
// column, "" none. Key, order and table lists are separated by blanks.
struct Expected {
    // Also serves as the name of the test case, so it has to be unique in the list and made of
    // letters, digits and underscores.
    const char* name;
    const char* database;
    const char* table;
    // Decides which rows the filled-database test expects: all of them, those from the start value
    // on, or those of one header row.
    ViewKind kind;
    // Filled for each view that sends updates, because the tests find the written row again by its
    // key. Most search views have none.
    const char* keys;
    // Independent of sendUpdates: recpseq_sv, for one, has "*" here and still sends nothing, so a
    // change can be typed into the view but stays there.
    const char* updatable;
    // When false, the table must be unchanged after an update of the view.
    bool sendUpdates;
    const char* rows;
    // Must name at least one column. The tests read the first one to recognise the rows and to
    // learn the seed of the current row.
    const char* order;
    // Written as database!table. It is empty for some of the views that send nothing, such as
    // goods_sv, while others of that sort still name their table.
    const char* updatableTables;
    // Compared with the view's columns by count, order, type and size. Views that show the same
    // row share one constant.
    const char* columns;
};

// GoogleTest finds this by the namespace of Expected and prints the view's name for a parameter.
// Without it a failure would show the struct as raw bytes.
void PrintTo(const Expected& e, std::ostream* os) { *os << e.name; }

// Short names that keep an entry of the list on one line. The kind is not to be read off a view's
// suffix: tranout_sv and rphitem_cv are header entries, so they show every row and take no start
// value.
constexpr ViewKind H = ViewKind::HeaderEntry;
constexpr ViewKind It = ViewKind::ItemEntry;
constexpr ViewKind S = ViewKind::Search;

// In their order of creation, database by database.
const Expected expected[] = {
    // tax
    {"recpseq_sv", "tax", "recpseq", S, "", "*", false, "tradeno", "tradeno", "tax!recpseq", recpseqSvCols},
    {"outrecp_v", "tax", "outrecp", H, "recpno", "*", true, "", "recpno", "tax!outrecp", outrecpCols},
    {"outritem_v", "tax", "outritem", It, "recpno pkno", "*", true, "recpno=outrecp_v.recpno", "line_no", "tax!outritem", outritemCols},
    {"outritem2_v", "tax", "outritem2", It, "recpno pkno", "*", true, "recpno=outrecp_v.recpno", "line_no", "tax!outritem2", outritem2Cols},
    {"outrecp_sv", "tax", "outrecp", S, "", "", false, "recpno", "recpno", "tax!outrecp", outrecpCols},
    {"inprecp_v", "tax", "inprecp", H, "recpno", "*", true, "", "recpno", "tax!inprecp", inprecpCols},
    {"inprecp_sv", "tax", "inprecp", S, "", "*", false, "recpno", "recpno", "tax!inprecp", inprecpCols},
    {"inpritem_v", "tax", "inpritem", It, "recpno line_no", "*", true, "recpno=inprecp_v.recpno", "recpno line_no", "tax!inpritem", inpritemCols},
    {"obrecp_v", "tax", "obrecp", H, "billno", "*", true, "", "billno", "tax!obrecp", obrecpCols},
    {"obritem_v", "tax", "obritem", It, "billno line_no", "*", true, "billno=obrecp_v.billno", "billno line_no", "tax!obritem", returnLineCols},
    {"ipbrecp_v", "tax", "ipbrecp", H, "billno", "*", true, "", "billno", "tax!ipbrecp", ipbrecpCols},
    {"ipbritem_v", "tax", "ipbritem", It, "billno line_no", "*", true, "billno=ipbrecp_v.billno", "billno line_no", "tax!ipbritem", returnLineCols},
    {"ipbrecp_sv", "tax", "ipbrecp", S, "", "", false, "billno", "billno", "", ipbrecpCols},
    {"obrecp_sv", "tax", "obrecp", S, "", "", false, "billno", "billno", "", obrecpCols},
    {"elsrecp_v", "tax", "elsrecp", H, "billno", "*", true, "", "billno", "tax!elsrecp", elsrecpCols},
    {"elsrecp_sv", "tax", "elsrecp", S, "", "", false, "billno", "billno", "tax!elsrecp", elsrecpCols},
    {"business_sv", "tax", "business", S, "", "", false, "appno", "appno", "tax!business",
     "appno C(10), datadate D, titleno C(10), titlename C(40)"},
    {"busi401_sv", "tax", "busi401", S, "", "", false, "appno", "appno", "tax!busi401",
     "appno C(10), datadate D, titleno C(10), titlename C(40), recpdatey C(4), recpdatem C(2), brecpmoth C(10), erecpmoth C(10)"},
    {"elsritem_v", "tax", "elsritem", It, "billno line_no", "*", true, "billno=elsrecp_v.billno", "billno line_no", "tax!elsritem", elsritemCols},
    {"useritem_v", "tax", "useritem", It, "logno funno", "*", true, "logno=usermark_v.logno", "logno funno", "tax!useritem", useritemCols},
    {"usermark_v", "tax", "usermark", H, "logno", "*", true, "", "logno", "tax!usermark", usermarkCols},
    {"rphead_v", "tax", "rphead", H, "monthno", "*", true, "", "monthno", "tax!rphead", rpheadCols},
    {"rphitem_v", "tax", "rphitem", It, "monthno line_no", "*", true, "monthno=rphead_v.monthno", "monthno", "tax!rphitem", rphitemCols},
    {"trecp_v", "tax", "trecp", H, "billno", "*", true, "", "billno", "tax!trecp", trecpCols},
    {"trecp_sv", "tax", "trecp", S, "", "*", false, "billno", "billno", "tax!trecp", trecpCols},
    {"trecitem_v", "tax", "trecitem", It, "billno line_no", "*", true, "billno=trecp_v.billno", "billno line_no", "tax!trecitem", trecitemCols},
    {"tranout_sv", "tax", "tranout", H, "", "", false, "", "billno line_no", "tax!tranout", tranoutCols},
    {"waker_sv", "tax", "waker", S, "wakerno", "*", true, "wakerno", "wakerno", "tax!waker", wakerCols},
    {"waker_v", "tax", "waker", H, "wakerno", "*", true, "", "wakerno", "tax!waker", wakerCols},
    {"saletype_sv", "tax", "saletype", S, "", "", false, "typeno", "typeno", "tax!saletype", saletypeCols},
    {"saletype_v", "tax", "saletype", H, "typeno", "*", true, "", "typeno", "tax!saletype", saletypeCols},
    {"recpitem_v", "tax", "recpitem", It, "tradeno line_no", "*", true, "tradeno=recpseq_v.tradeno", "tradeno line_no", "tax!recpitem", recpitemCols},
    {"recpseq_v", "tax", "recpseq", H, "tradeno", "*", true, "", "tradeno", "tax!recpseq", recpseqCols},
    {"rphead_sv", "tax", "rphead", S, "", "", false, "monthno", "monthno", "tax!rphead", rpheadCols},
    {"addr_sv", "tax", "addr", S, "", "", false, "serno", "serno", "tax!addr", addrCols},
    {"helpkv_sv", "tax", "helpkv", S, "", "*", false, "helpno", "helpno", "tax!helpkv", helpkvCols},
    {"phrase_v", "tax", "phrase", H, "phraseno", "*", true, "", "phraseno", "tax!phrase", phraseCols},
    {"outrecp0_v", "tax", "trecitem", H, "billno line_no", "*", true, "", "billno", "tax!trecitem", trecitemCols},
    {"rphitem_cv", "tax", "rphitem", H, "", "", false, "", "monthno line_no", "tax!rphitem", rphitemCols},
    {"usermark_sv", "tax", "usermark", S, "", "*", false, "logno", "logno", "tax!usermark",
     "logno C(20), logname C(20), logid C(20), deptno C(10)"},
    {"business_v", "tax", "business", H, "appno", "*", true, "", "appno", "tax!business", returnRowCols},
    {"busi401_v", "tax", "busi401", H, "appno", "*", true, "", "appno", "tax!busi401", returnRowCols},
    // st
    {"goods_v", "st", "goods", H, "goodno", "*", true, "", "goodno", "st!goods", goodsCols},
    {"goods_sv", "st", "goods", S, "", "", false, "goodno", "goodno", "", goodsCols},
    {"kind_v", "st", "kind", H, "kindno", "*", true, "", "kindno", "st!kind", kindCols},
    {"sales_v", "st", "sales", H, "salesno", "*", true, "", "salesno", "st!sales", salesCols},
    {"sup_sv", "st", "sup", S, "", "", false, "supno", "supno", "", supSvCols},
    {"ctm_sv", "st", "ctm", S, "", "", false, "ctmno", "ctmno", "", ctmSvCols},
    {"inp_sv", "st", "inp", S, "", "", false, "tradeno", "tradeno", "st!inp", inpCols},
    {"inpback_sv", "st", "inpback", S, "", "", false, "tradeno", "tradeno", "st!inpback", inpbackCols},
    {"outp_sv", "st", "outp", S, "", "", false, "tradeno", "tradeno", "st!outp", outpCols},
    {"outpback_sv", "st", "outback", S, "", "", false, "tradeno", "tradeno", "st!outback", outbackCols},
    {"sales_sv", "st", "sales", S, "", "*", false, "salesno", "salesno", "st!sales", salesCols},
    // ga
    {"company_sv", "ga", "company", S, "", "", false, "titleno", "titleno", "", companyCols},
    {"company_v", "ga", "company", H, "titleno", "*", true, "", "titleno", "ga!company", companyCols},
};

// Skipping empty parts makes "" an empty list. A plain split would give a list with one empty
// string, which would not equal the empty key list of a view without keys.
QStringList words(const char* text) { return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// Compares the sequence of view names, not just the set, for each database. A view that is moved,
// renamed or left out on one side breaks the match.
TEST(ViewCatalogue, countsAndOrderOfCreationPerDatabase)
{
    for (const char* db : {"tax", "st", "ga"}) {
        SCOPED_TRACE(db);
        QStringList want;
        // Picking out one database keeps the relative order of the entries, so this list alone
        // states the expected order of creation.
        for (const Expected& e : expected)
            if (qstrcmp(e.database, db) == 0)
                want << QString::fromUtf8(e.name);
        QStringList got;
        for (const store::ViewDef* v : viewsOf(QString::fromUtf8(db)))
            got << v->name;
        // Joined to one text so that a failure prints both sequences side by side.
        EXPECT_EQ(got.join(QLatin1Char(' ')).toStdString(), want.join(QLatin1Char(' ')).toStdString());
    }
    // The fixed numbers catch a view that has been dropped from the catalogue and from the
    // expectations alike, which the comparison of names would let pass. They have to be raised
    // along with each added view.
    EXPECT_EQ(viewsOf(QStringLiteral("tax")).size(), 42u);
    EXPECT_EQ(viewsOf(QStringLiteral("st")).size(), 11u);
    EXPECT_EQ(viewsOf(QStringLiteral("ga")).size(), 2u);
    // 42, 11 and 2 make 55. A view filed under some other database would escape the loop above but
    // raise this total.
    EXPECT_EQ(views().size(), 55u);

    // Names are looked up without regard to case and database: each stands once.
    QSet<QString> names;
    // Names are folded to lower case before they are counted, so two views that differ in case
    // alone, or stand in two databases, would bring the set below 55.
    for (const store::ViewDef& v : views())
        names.insert(v.name.toLower());
    EXPECT_EQ(names.size(), 55);
    // Compares addresses: both spellings must lead to the same catalogue entry. That the
    // lower-case name is found at all is asserted by the settings test.
    EXPECT_EQ(findView(QStringLiteral("OUTRECP0_V")), findView(QStringLiteral("outrecp0_v")));
}

// Checks the catalogue in memory, one view per case, with no site built and no connection open.
class ViewDefinition : public testing::TestWithParam<Expected> {};

TEST_P(ViewDefinition, settings)
{
    const Expected& e = GetParam();
    const store::ViewDef* v = findView(QString::fromUtf8(e.name));
    // An assertion and not an expectation, since the lines below dereference the pointer.
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->database.toStdString(), e.database);
    EXPECT_EQ(v->table.toStdString(), e.table);
    EXPECT_EQ(v->kind, e.kind);
    // Lists are compared in order, so "recpno pkno" and "pkno recpno" are different keys.
    EXPECT_EQ(v->keyFields, words(e.keys));
    EXPECT_EQ(v->sendUpdates, e.sendUpdates);
    EXPECT_EQ(v->order, words(e.order));
    EXPECT_EQ(v->updatableTables, words(e.updatableTables));

    // The row rule is taken apart here. "recpno=outrecp_v.recpno" gives the filter field recpno,
    // the header view outrecp_v and the header field recpno.
    const QString rows = QString::fromUtf8(e.rows);
    QString filter, header;
    if (rows.contains(QLatin1Char('='))) {
        filter = rows.section(QLatin1Char('='), 0, 0);
        header = rows.section(QLatin1Char('='), 1);
    } else {
        // Without an equals sign the text is the filter field itself, or empty for every row.
        // header stays empty, and so do the two sections taken from it below, which demands that
        // the view names no header.
        filter = rows;
    }
    EXPECT_EQ(v->filterField, filter);
    EXPECT_EQ(v->headerView, header.section(QLatin1Char('.'), 0, 0));
    EXPECT_EQ(v->headerField, header.section(QLatin1Char('.'), 1));
}

// Holds the view against the list written in this file. columnsAreTheTableFields holds the same
// view against its table, so an error made in both the view and the table is still caught here.
TEST_P(ViewDefinition, columnsWithTheirDeclaredTypes)
{
    const Expected& e = GetParam();
    ASSERT_NE(findTable(QString::fromUtf8(e.table)), nullptr);
    const store::ViewDef* v = findView(QString::fromUtf8(e.name));
    ASSERT_NE(v, nullptr);
    const std::vector<Column> want = parseColumns(e.columns);
    // Both sides pass through describe(), so differences in spelling such as N(5) and N(5,0) do
    // not count.
    EXPECT_EQ(describe(v->columns).toStdString(), describe(want).toStdString());

    // The short form "*" is spelled out into all the column names in view order. With "" the list
    // stays empty, and the view must then offer no updatable field.
    QStringList updatable;
    if (qstrcmp(e.updatable, "*") == 0)
        for (const Column& c : want)
            updatable << c.name;
    EXPECT_EQ(v->updatableFields, updatable);
}

// Every column keeps its table field's type, width and decimals (and its collation),
// except the two months that the bought ranges' pick view shows cut to six positions.
TEST_P(ViewDefinition, columnsAreTheTableFields)
{
    const Expected& e = GetParam();
    const store::TableDef* t = findTable(QString::fromUtf8(e.table));
    ASSERT_NE(t, nullptr);
    const store::ViewDef* v = findView(QString::fromUtf8(e.name));
    ASSERT_NE(v, nullptr);
    // View and table are each found by name alone, so this makes sure that both belong to the same
    // database.
    EXPECT_EQ(t->database, v->database);
    for (const store::FieldDef& c : v->columns) {
        SCOPED_TRACE(c.name.toStdString());
        // Each view column needs a table field of exactly the same name. The reverse is not asked,
        // as several search views show part of their table.
        const auto f = std::find_if(t->fields.begin(), t->fields.end(), [&](const store::FieldDef& f) { return f.name == c.name; });
        ASSERT_NE(f, t->fields.end());
        // The exception is tied to one view and two columns. recpseq_v shows the same months and
        // must keep their full ten positions.
        const bool cut = v->name == QLatin1String("recpseq_sv")
                         && (c.name == QLatin1String("brecpmoth") || c.name == QLatin1String("erecpmoth"));
        EXPECT_EQ(c.width, cut ? 6 : f->width);
        EXPECT_EQ(c.type, f->type);
        EXPECT_EQ(c.decimals, f->decimals);
        EXPECT_EQ(c.nullable, f->nullable);
        EXPECT_EQ(c.chinese, f->chinese);
    }
    // Key, order, filter and header fields are columns of their views.
    auto hasColumn = [](const store::ViewDef& view, const QString& name) {
        return std::any_of(view.columns.begin(), view.columns.end(), [&](const store::FieldDef& c) { return c.name == name; });
    };
    // A misspelt name in the key, the order or the updatable fields is caught here by the
    // catalogue alone, before a query is built from it.
    for (const QString& name : v->keyFields + v->order + v->updatableFields)
        EXPECT_TRUE(hasColumn(*v, name)) << name.toStdString();
    // The filter field is empty for header entries, which show all the rows.
    if (!v->filterField.isEmpty())
        EXPECT_TRUE(hasColumn(*v, v->filterField));
    if (v->kind == ViewKind::ItemEntry) {
        const store::ViewDef* h = findView(v->headerView);
        ASSERT_NE(h, nullptr);
        // An item view hangs on a header entry and not on another item view. Opening one therefore
        // takes a single step, which ViewSite::open relies on.
        EXPECT_EQ(h->kind, ViewKind::HeaderEntry);
        EXPECT_EQ(h->database, v->database);
        // The field is looked up in the header view and not in its table, because the parameter
        // for the lines is read from the header's current row.
        EXPECT_TRUE(hasColumn(*h, v->headerField));
    }
}

// Runs the three tests above once per view and names each case after its view. GoogleTest rejects
// duplicate case names, so a repeated entry fails as soon as the program starts.
INSTANTIATE_TEST_SUITE_P(AllViews, ViewDefinition, testing::ValuesIn(expected),
                         [](const testing::TestParamInfo<Expected>& info) { return std::string(info.param.name); });

// ---- The views on databases built by the builders, through the store ----

// A sample value of a field for row `seed` (1 to 9): the same seed gives the same text in
// every table, so that a line's header key matches its header's key.
QVariant sample(const store::FieldDef& f, int seed)
{
    // The seed stays a single digit so that it fits the narrowest fields, C(1) and N(1), and so
    // that text order equals number order; as text, "10" would sort before "2".
    switch (f.type) {
    case FieldType::Char: return QString::number(seed);
    case FieldType::Numeric:
    case FieldType::Integer: return seed;
    // The seed is the day of the month: 3 gives 3 January 2024.
    case FieldType::Date: return QDate(2024, 1, seed);
    // Odd seeds are true and even ones false, so rows 1 and 3 share a value.
    case FieldType::Logical: return seed % 2 == 1;
    case FieldType::Memo: return QStringLiteral("memo %1").arg(seed);
    }
    // Reached only by a value outside the enumeration. It gives an invalid variant.
    return {};
}

// Values follow the order of the fields handed in. A row for a table needs the table's fields and
// a row for a view the view's columns, since the two can differ.
QVariantList sampleRow(const std::vector<store::FieldDef>& fields, int seed)
{
    QVariantList row;
    for (const store::FieldDef& f : fields)
        row << sample(f, seed);
    return row;
}

// Rows of a table whose fields hold the given values (field, kept value); names come from
// the catalogue, values are bound.
int tableRows(const store::TableDef& t, const std::vector<std::pair<QString, QVariant>>& where = {})
{
    // Terms and parameters grow together, one of each per condition, so the question marks and the
    // bound values stay in step.
    QStringList terms;
    QVariantList params;
    for (const auto& [name, value] : where) {
        terms << name + QStringLiteral(" = ?");
        // Each name has to be a field of the table, because the result of the search is
        // dereferenced unchecked. The field is passed on so that the value is bound in the form
        // kept for its type.
        params << store::boundValue(*store::findField(t.fields, name), value);
    }
    // With two conditions the text ends in "WHERE recpno = ? AND pkno = ?". With none the clause
    // is left off and the whole table is counted.
    const QString sql = QStringLiteral("SELECT count(*) FROM %1.%2").arg(store::Connection::schemaOf(t.database), t.name)
                        + (terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND ")));
    return store::connection().scalar(sql, params).toInt();
}

// The key of a sample row as (field, value) pairs.
std::vector<std::pair<QString, QVariant>> sampleKey(const store::ViewDef& v, int seed)
{
    // For outritem_v and seed 2 this gives recpno "2" and pkno 2. A view without keys gives an
    // empty list, and tableRows would then count every row, so it is called just for views that
    // send updates.
    std::vector<std::pair<QString, QVariant>> key;
    for (const QString& k : v.keyFields)
        key.emplace_back(k, sample(*store::findField(v.columns, k), seed));
    return key;
}

// The column a test changes: the first that is no key, filter or order field and not a
// logical, whose two values repeat among the sample rows.
const store::FieldDef* changeable(const store::ViewDef& v)
{
    // A changed key would spoil the search for the written row, and a changed order or filter
    // field could move the row or drop it from the view. A logical cannot serve because sample 8
    // is false, just like sample 2, so an unchanged table would already hold the new value.
    for (const store::FieldDef& c : v.columns)
        if (!v.keyFields.contains(c.name) && !v.order.contains(c.name) && c.name != v.filterField
            && c.type != FieldType::Logical)
            return &c;
    // The caller asserts against this. A view made up of key, order, filter and logical columns
    // alone would need a test of its own.
    return nullptr;
}

// The three databases built as a new site has them, open through the process's connection.
class ViewSite : public testing::Test {
protected:
    // The order matters: the databases are built first, then the catalogue is installed, then the
    // connection is opened on the result. Each step is an assertion or rests on one, because later
    // steps make no sense on a site that is half ready.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(buildSiteDatabases(error)) << error.toStdString();
        installCatalogue();
        store::ConnectOptions options;
        options.dataDir = site.path(QStringLiteral("data"));
        // The builders have already made the databases, so this open is meant to find them and not
        // to make new ones.
        options.create = false;
        ASSERT_TRUE(store::connection().open(options)) << store::connection().lastError().toStdString();
        // A new site's address tree holds the shipped counties and districts; the views are
        // tried on rows of their own.
        ASSERT_TRUE(store::connection().exec(QStringLiteral("DELETE FROM addr")));
    }
    // Cursors are closed before the connection they work through. GoogleTest calls this even when
    // SetUp has failed, so the process-wide connection is closed before the next test opens it on
    // another site.
    void TearDown() override
    {
        session.closeAll();
        store::connection().close();
    }

    // Rows appended to a table and written at once.
    static void fill(const store::TableDef& t, const std::vector<QVariantList>& rows)
    {
        // A session of its own keeps the filled table out of the session under test, and it ends
        // with this function.
        store::DataSession filler;
        // Without buffering each appended row goes to the table at once, which is why no update()
        // follows.
        store::Cursor* c = filler.openTable(t, QString(), store::Buffering::None);
        // An assertion leaves just this function, not the test that called it. Callers that cannot
        // go on without the rows check HasFatalFailure() afterwards.
        ASSERT_NE(c, nullptr) << filler.lastError().toStdString();
        for (const QVariantList& row : rows)
            ASSERT_TRUE(c->appendRow(row)) << c->lastError().toStdString();
    }
    // Takes bare seeds, as in fill(table, {3, 1, 2}), and appends one sample row per seed in the
    // given order. The other overload takes finished rows for tests that need special values.
    static void fill(const store::TableDef& t, std::initializer_list<int> seeds)
    {
        std::vector<QVariantList> rows;
        for (int seed : seeds)
            rows.push_back(sampleRow(t.fields, seed));
        fill(t, rows);
    }

    // A view opened as a window opens it: an item view after its header view.
    store::Cursor* open(const store::ViewDef& v)
    {
        // The lines are chosen by the key of the header's current row, so the header view has to
        // be open first. This function returns a pointer, where the ASSERT macros cannot be used,
        // so it records a failure and returns null, which the caller must assert on.
        if (v.kind == ViewKind::ItemEntry && !session.openView(v.headerView)) {
            ADD_FAILURE() << session.lastError().toStdString();
            return nullptr;
        }
        store::Cursor* c = session.openView(v.name);
        EXPECT_NE(c, nullptr) << session.lastError().toStdString();
        return c;
    }

    // Declared before session and therefore destroyed after it, so the site outlives the cursors
    // that work on its files.
    test::TempSite site;
    store::DataSession session;
};

// The values of a view's first order field, row by row.
QStringList firstOrderValues(store::Cursor& c, const store::ViewDef& v)
{
    // Walks the whole cursor and leaves it past the last row. Whoever wants to work on a row
    // afterwards has to call goTop() again.
    QStringList out;
    for (c.goTop(); !c.eof(); c.skip())
        out << c.value(v.order.front()).toString();
    return out;
}

// Runs against real databases, one view per case. Each case gets a freshly built site, so rows
// written for one view cannot be seen by another.
class BuiltViews : public ViewSite, public testing::WithParamInterface<Expected> {
protected:
    void SetUp() override
    {
        ViewSite::SetUp();
        // An assertion that fails in the base SetUp returns from there alone. Without this check
        // the set-up would go on with a connection that is not open.
        if (HasFatalFailure())
            return;
        view = findView(QString::fromUtf8(GetParam().name));
        ASSERT_NE(view, nullptr);
        table = findTable(view->table);
        ASSERT_NE(table, nullptr);
    }
    // Hides the base function of the same name and passes it the view of the current case.
    store::Cursor* open() { return ViewSite::open(*view); }

    // Points into the catalogue and is not owned here.
    const store::ViewDef* view = nullptr;
    const store::TableDef* table = nullptr;
};

// Follows one view from nothing to its first row: open, requery, append, update, and requery again
// where the view writes back.
TEST_P(BuiltViews, opensRequeriesAndWritesBackOnAnEmptyDatabase)
{
    // Makes sure the counts of 1 and 0 further down come from this test and not from rows shipped
    // with a new site.
    ASSERT_EQ(tableRows(*table), 0);
    store::Cursor* c = open();
    ASSERT_NE(c, nullptr);
    QStringList names, want;
    for (const store::FieldDef& f : c->fields())
        names << f.name;
    for (const store::FieldDef& f : view->columns)
        want << f.name;
    // The opened cursor must offer the declared columns in the declared order, since appendRow
    // takes its values by position.
    EXPECT_EQ(names, want);
    EXPECT_TRUE(c->eof());
    EXPECT_EQ(c->rowCount(), 0);
    // Requery must also work on an empty result. The cursor pointer obtained before stays in use
    // after it.
    ASSERT_TRUE(session.requery(view->name)) << session.lastError().toStdString();
    EXPECT_EQ(c->rowCount(), 0);

    if (view->kind == ViewKind::ItemEntry) {
        // A header row first; its key is the lines' parameter at the next requery.
        store::Cursor* header = session.cursor(view->headerView);
        // Seed 5 is used for the header and again for the line, so the header's key and the line's
        // filter field hold the same value.
        ASSERT_TRUE(header->appendRow(sampleRow(header->fields(), 5)));
        ASSERT_TRUE(header->update()) << header->lastError().toStdString();
        // The view was opened while the header was empty. It has to be queried again to take the
        // new header key as its parameter, or the line written below would not be among its rows
        // later.
        ASSERT_TRUE(session.requery(view->name)) << session.lastError().toStdString();
    }
    ASSERT_TRUE(c->appendRow(sampleRow(view->columns, 5))) << c->lastError().toStdString();
    // The result is judged just for views that send updates. For the others the state of the table
    // is what counts.
    const bool written = c->update();
    if (view->sendUpdates) {
        ASSERT_TRUE(written) << c->lastError().toStdString();
        // The first count finds the row by its key and the second shows that nothing else was
        // written.
        EXPECT_EQ(tableRows(*table, sampleKey(*view, 5)), 1);
        EXPECT_EQ(tableRows(*table), 1);
        // Reads the row back from the table, which shows that the view selects what it has just
        // written. waker_sv, the one search view that sends updates, is expected to find it with
        // no start value set.
        ASSERT_TRUE(session.requery(view->name));
        EXPECT_EQ(c->rowCount(), 1);
    } else {
        // A view that sends nothing keeps its rows in its own copy.
        EXPECT_EQ(tableRows(*table), 0);
    }
}

// Works on three rows and covers what the empty database cannot show: selection, order and the
// change of an existing row.
TEST_P(BuiltViews, selectsOrdersAndWritesBackOnAFilledDatabase)
{
    // Appended out of order on purpose, so that rows coming back as 1, 2, 3 prove that the view
    // sorts them.
    fill(*table, {3, 1, 2});
    if (HasFatalFailure())
        return;
    // The headers get the same three seeds in yet another order, so each line has its header and
    // the first header by key is 1, not the first one appended.
    if (view->kind == ViewKind::ItemEntry)
        fill(*findTable(findView(view->headerView)->table), {2, 3, 1});
    if (HasFatalFailure())
        return;
    // The start value has to be set before the view is opened, as the search takes it up when it
    // runs.
    if (view->kind == ViewKind::Search)
        session.setKeyValue(QStringLiteral("2"));
    store::Cursor* c = open();
    ASSERT_NE(c, nullptr);

    // Every row; from the start value on; or the lines of the current header row only.
    const QStringList rows = firstOrderValues(*c, *view);
    switch (view->kind) {
    case ViewKind::HeaderEntry: EXPECT_EQ(rows, QStringList({"1", "2", "3"})); break;
    // The start value 2 leaves out row 1 and keeps the later ones: a search view shows the rows
    // from its value on, not just the equal ones.
    case ViewKind::Search: EXPECT_EQ(rows, QStringList({"2", "3"})); break;
    case ViewKind::ItemEntry: {
        // After opening, the header stands on its first row, key 1, and one line belongs to it.
        EXPECT_EQ(rows, QStringList({"1"}));
        store::Cursor* header = session.cursor(view->headerView);
        // One step on from the top the header's key is 2. The requery then has to swap the line of
        // header 1 for that of header 2.
        ASSERT_TRUE(header->goTop());
        ASSERT_TRUE(header->skip());
        ASSERT_TRUE(session.requery(view->name));
        EXPECT_EQ(firstOrderValues(*c, *view), QStringList({"2"}));
        break;
    }
    }

    // firstOrderValues has left the cursor past the end, and a replace needs a current row.
    ASSERT_TRUE(c->goTop());
    // Gives 1 for a header view and 2 for the others: a search starts at 2, and an item view has
    // just moved to header 2. The key of the changed row is worked out from this number.
    const int seed = c->value(view->order.front()).toInt();
    const store::FieldDef* f = changeable(*view);
    ASSERT_NE(f, nullptr);
    // Seed 8 is not among the filled rows, so its value in the table can only come from this
    // change.
    ASSERT_TRUE(c->replace(f->name, sample(*f, 8))) << c->lastError().toStdString();
    const bool written = c->update();
    if (view->sendUpdates) {
        ASSERT_TRUE(written) << c->lastError().toStdString();
        // Old key plus new value: the row must be the same one as before and must hold the change.
        auto where = sampleKey(*view, seed);
        where.emplace_back(f->name, sample(*f, 8));
        EXPECT_EQ(tableRows(*table, where), 1);
        // Still three rows, so the change was written as an update and not as an added row.
        EXPECT_EQ(tableRows(*table), 3);
    } else {
        // No row holds the new value, so the change has stayed in the view's own copy.
        EXPECT_EQ(tableRows(*table, {{f->name, sample(*f, 8)}}), 0);
    }
}

// Two tests for each of the 55 views, each with its own site, make 110 builds of the databases.
// New checks that need no database are better placed in ViewDefinition.
INSTANTIATE_TEST_SUITE_P(AllViews, BuiltViews, testing::ValuesIn(expected),
                         [](const testing::TestParamInfo<Expected>& info) { return std::string(info.param.name); });

// The bought ranges' pick view shows the months cut to six positions; the table keeps them
// whole, also after a change typed into the view.
TEST_F(ViewSite, recpseqSvCutsTheMonthsAndWritesNothingBack)
{
    const store::TableDef& recpseq = *findTable(QStringLiteral("recpseq"));
    // Starts from sample row 1, so titleno is "1", the value looked for at the end.
    QVariantList row = sampleRow(recpseq.fields, 1);
    // Set by position, which holds while brecpmoth and erecpmoth are the fourth and fifth fields
    // of recpseq. Both values fill all ten positions, so a cut to six loses something that can be
    // seen.
    row[3] = QStringLiteral("1130112345");   // brecpmoth
    row[4] = QStringLiteral("1130267890");   // erecpmoth
    fill(recpseq, {row});
    store::Cursor* c = open(*findView(QStringLiteral("recpseq_sv")));
    ASSERT_NE(c, nullptr);
    ASSERT_FALSE(c->eof());
    EXPECT_EQ(c->value(QStringLiteral("brecpmoth")).toString(), QStringLiteral("113011"));
    EXPECT_EQ(c->value(QStringLiteral("erecpmoth")).toString(), QStringLiteral("113026"));
    // The change goes to another column than the months. If the view did write its row back,
    // either the new titleno or the shortened months would show in the table.
    ASSERT_TRUE(c->replace(QStringLiteral("titleno"), QStringLiteral("X")));
    c->update();
    // All three conditions must hold on the one row: both months whole and titleno still "1"
    // instead of "X".
    EXPECT_EQ(tableRows(recpseq, {{QStringLiteral("brecpmoth"), QStringLiteral("1130112345")},
                                  {QStringLiteral("erecpmoth"), QStringLiteral("1130267890")},
                                  {QStringLiteral("titleno"), QStringLiteral("1")}}),
              1);
}

// A goods name of twenty Chinese characters is kept whole by every line view of the
// documents, the return and allowance lines included.
TEST_F(ViewSite, documentLinesKeepTheWholeGoodsName)
{
    const QString name = QStringLiteral("不鏽鋼真空保溫杯附提把與可拆式茶葉濾網組");
    // Guards the literal itself, for instance against a source file read in the wrong encoding. In
    // a double-byte code page twenty such characters take 40 bytes, the full width of goodname
    // C(40).
    ASSERT_EQ(name.size(), 20);
    for (const char* lines : {"outritem_v", "outritem2_v", "inpritem_v", "obritem_v", "ipbritem_v"}) {
        SCOPED_TRACE(lines);
        const store::ViewDef& v = *findView(QString::fromUtf8(lines));
        const store::TableDef& header = *findTable(findView(v.headerView)->table);
        // outritem_v and outritem2_v share the header view outrecp_v. On the second pass its table
        // already holds row 1, and another fill would add a second header with the same key.
        if (tableRows(header) == 0)
            fill(header, {1});
        store::Cursor* c = open(v);
        ASSERT_NE(c, nullptr);
        // Seed 1 gives the line the key of the one header row, so the requery below selects it.
        QVariantList row = sampleRow(v.columns, 1);
        // Looked up by name because the position differs: goodname is the sixth column of
        // outritem_v, the fourth of outritem2_v and the eighth of obritem_v.
        row[store::fieldIndex(v.columns, QStringLiteral("goodname"))] = name;
        ASSERT_TRUE(c->appendRow(row)) << c->lastError().toStdString();
        ASSERT_TRUE(c->update(true)) << c->lastError().toStdString();
        EXPECT_EQ(tableRows(*findTable(v.table), {{QStringLiteral("goodname"), name}}), 1);
        // The count above shows the name in the table; this brings it back through the view, so a
        // cut on either way would be noticed.
        ASSERT_TRUE(session.requery(v.name));
        EXPECT_EQ(c->value(QStringLiteral("goodname")).toString(), name);
        // Lets the next pass open its header and line views afresh, which matters where two passes
        // use the same header view.
        session.closeAll();
    }
}

// Before a new document has its number, its line views select the lines with a blank key.
TEST_F(ViewSite, itemViewWithoutAHeaderRowSelectsTheBlankKey)
{
    const store::TableDef& outritem = *findTable(QStringLiteral("outritem"));
    // Seed 2 differs from the other row's seed, so line_no tells later which of the two was
    // selected.
    QVariantList blank = sampleRow(outritem.fields, 2);
    // recpno is the first field of outritem, so position 0 is the key that ties a line to its
    // header.
    blank[0] = QString();   // recpno
    fill(outritem, {sampleRow(outritem.fields, 1), blank});
    // The header table is empty, so outrecp_v opens without a current row and has no key to hand
    // to the lines.
    store::Cursor* c = open(*findView(QStringLiteral("outritem_v")));
    ASSERT_NE(c, nullptr);
    // One of the two rows. An ignored parameter would give both, and a parameter that matches
    // nothing would give none.
    EXPECT_EQ(c->rowCount(), 1);
    EXPECT_EQ(c->value(QStringLiteral("recpno")).toString(), QString());
    // Confirms that the selected row is the blank one made with seed 2.
    EXPECT_EQ(c->value(QStringLiteral("line_no")).toInt(), 2);
}

}  // namespace
}  // namespace tav::schema
