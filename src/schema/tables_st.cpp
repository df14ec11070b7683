// The 14 tables of st in their order of creation: customers, goods, suppliers, kinds,
// salespeople, sales-document kinds and the stock documents with their lines, in the
// structure of the linked stock product.
#include "schema/catalogue_parts.h"
#include "schema/table_notation.h"

namespace tav::schema::parts {

using namespace notation;

// Builds the whole list anew on each call and hands it over by value, so a caller may move or
// change its copy freely. The entries stand in the order in which the tables are created, and
// unlike the list of tax nothing sorts or checks them later: moving an entry here moves the table.
// Header and line tables share tradeno C(10), and the line tables repeat the header's tradedate
// and its ctmno or supno, so a change to one of these fields has to be made in each table that
// carries it, or joined values no longer have equal widths.
std::vector<store::TableDef> stTables()
{
    return {
        table("st", "ctm",
              "ctmno C(10), ctmname C(50) zh, shortname C(10) zh, tel1 C(20), tel2 C(20), fax1 C(20), "
              "fax2 C(20), mobtel C(20), email C(50), addresss C(60) zh, addresss2 C(60) zh, "
              "addresss3 C(60) zh, addressc C(60) zh, addressr C(60) zh, attention C(30) zh, "
              "attention2 C(30) zh, attention3 C(30) zh, attention4 C(30) zh, attention5 C(30) zh, "
              "attention6 C(30) zh, attention7 C(30) zh, attention8 C(30) zh, attention9 C(30) zh, "
              "attention10 C(30) zh, president C(30) zh, payment C(40) zh, paytype N(1), payday N(3), "
              "idno C(8), debtday N(2), credit N(10), usecredit N(10), debt N(14,3), rem M, initdebt N(14,3), "
              "discrate N(10,4), areano C(10), salesno C(10), outside N(1), placeno C(10), datadate D, "
              "kindno C(10) zh, ctmkindno N(1), ectmname C(50), abbrname C(10) zh, contact1 C(20) zh, "
              "contact2 C(20) zh, contact3 C(20) zh, sendtel1 C(20), sendtel2 C(20), sendtel3 C(20), "
              "addr1 C(30) zh, addr2 C(30) zh, addr3 C(30) zh, addr4 C(30) zh, basevalue N(10), startdate D, "
              "curtype C(3), tbkname M, taccount C(20), cur_p C(3), prepay N(14,4), dts C(12), website C(50), "
              "gradeno C(10), markno C(10), comeinno C(10), okrate N(14,4), countryno C(10), seqno C(4), "
              "atel2 C(20), atel3 C(20), atel4 C(20), atel5 C(20), atel6 C(20), atel7 C(20), atel8 C(20), "
              "atel9 C(20), atel10 C(20), aemail2 C(50), aemail3 C(50), aemail4 C(50), aemail5 C(50), "
              "aemail6 C(50), aemail7 C(50), aemail8 C(50), aemail9 C(50), aemail10 C(50), taxmark N(1), "
              "ctmtype N(1), birthdate D, sex N(1), enddate D, smark N(1), srem C(40) zh, cidno C(10), "
              "tax N(10), ctmkname C(20) zh, udcname1 C(20) zh, udcname2 C(20) zh, udcname3 C(20) zh, "
              "udcname4 C(20) zh, udcname5 C(20) zh, photo01 C(50), photo02 C(50), photo03 C(50), "
              "photo04 C(50), ctmnote C(50) zh",
              {tag("ctmm", "ctmname"), tag("ctmt", "tel1"), tag("ctmid", "idno"), tag("ctmad", "addressc"),
               tag("ctmn", "ctmno")}),
        table("st", "goods",
              "goodno C(20), goodname C(40) zh, spec C(40) zh, quantity N(13,3), safeqty N(13,3), "
              "stocks C(15) zh, listprice N(14,4), cur_c C(3), cost N(14,4), cur_s C(3), unit C(4) zh, "
              "unitf C(4) zh, supno C(10), kindno C(10) zh, initqty N(13,3), pquan N(10,4), pquan1 N(10,4), "
              "punit1 C(4) zh, pquan2 N(10,4), punit2 C(4) zh, desc1 C(250) zh, desc2 C(250) zh, lastout D, "
              "lastin D, rem M, nw N(8,3), gw N(8,3), gwunit C(4) zh, gweight N(8,3), meas N(8,3), "
              "photopath C(30), discrate N(10,4), listprice1 N(14,4), listprice2 N(14,4), listprice3 N(14,4), "
              "listprice4 N(14,4), listprice5 N(14,4), sgoodno C(30), gbarcode C(25), poday N(10), "
              "poqty N(13,3), lowqty N(13,3), upqty N(13,3), lastpri N(14,4), lastcost N(14,4), "
              "artcost N(14,4), mancost N(14,4), manucost N(14,4), oemcost N(14,4), levelman N(14,4), "
              "levelmau N(14,4), leveloem N(14,4), model C(10), size1 C(10), mark1 C(10), cur_li C(3), "
              "cur_lc C(3), totcost N(14,4), totlevel N(14,4), grate N(10,4), packing C(40) zh, dts C(12), "
              "datadate D, measunit N(10,4), scost N(14,4), pkqty N(13,4), stopmark N(1), desc11 M, desc12 M, "
              "packing2 C(40) zh, pdcost N(14,3), pdcost1 N(14,3)",
              {tag("goodn", "goodno"), tag("goodna", "goodname")}),
        table("st", "ibitem",
              "tradeno C(10), supno C(10), line_no N(5), tradedate D, goodno C(20), saleprice N(14,4), "
              "tradeqty N(13,3), pono C(10), pquan1 N(10,4), pquan2 N(10,4), pqty1 N(13,3), pqty2 N(13,3), "
              "pqty4 N(13,3), punit1 C(4) zh, punit2 C(4) zh, unit C(4) zh, curtype C(3), gmark C(1), "
              "exrate N(10,4), recpno C(10)",
              {tag("ibitemn", "tradeno"), tag("ibitemng", "tradeno + STR(line_no)")}),
        table("st", "inp",
              "tradeno C(10), pono C(10), supno C(10), tradedate D, recpno C(10), addresss C(50) zh, "
              "taxmark N(1), amount N(14,4), tax N(10), salesno C(10), stno C(10), moneypay N(14,4), "
              "discount N(14,4), tpay N(14,4), tdis N(14,4), clsmark C(1), tamount N(14,4), unpay N(14,4), "
              "remark C(50) zh, monthsec C(4), sendtype C(12) zh, exrate N(10,4), curtype C(3), accno C(10), "
              "carcost N(12,2), toolcost N(12,2), elsecost N(12,2), payamo N(14,4), payment C(60) zh, "
              "invono C(10), discrate N(10,4), postage N(10,2), commission N(14,4), profit N(14,4), "
              "sgateno C(10), billno C(15), ctmno C(10)",
              {tag("inpd", "tradedate"), tag("inpn", "tradeno")}),
        table("st", "inpback",
              "tradeno C(10), otradeno C(10), pono C(10), supno C(10), tradedate D, recpno C(10), "
              "addresss C(50) zh, taxmark N(1), amount N(14,4), tax N(10), salesno C(10), stno C(10), "
              "moneypay N(14,4), discount N(14,4), tpay N(14,4), tdis N(14,4), clsmark C(1), tamount N(14,4), "
              "unpay N(14,4), remark C(50) zh, monthsec C(4), sendtype C(12) zh, exrate N(10,4), curtype C(3), "
              "paymark N(1), accno C(10)",
              {tag("inpbd", "tradedate"), tag("inpbn", "tradeno")}),
        table("st", "ipitem",
              "tradeno C(10), supno C(10), line_no N(5), tradedate D, goodno C(20), shipdate D, "
              "saleprice N(14,4), tradeqty N(13,3), shipqty N(13,3), pono C(10), pquan1 N(10,4), "
              "pquan2 N(10,4), pqty1 N(13,3), pqty2 N(13,3), pqty4 N(13,3), punit1 C(4) zh, punit2 C(4) zh, "
              "unit C(4) zh, sgateno C(10), gmark C(1), curtype C(3), exrate N(10,4), recpno C(10)",
              {tag("ipitemn", "tradeno"), tag("ipitemng", "tradeno + STR(line_no)")}),
        table("st", "kind",
              "kindno C(10) zh, line_no C(2)"),
        table("st", "obitem",
              "tradeno C(10), salcno C(10), ctmno C(10), line_no N(5), tradedate D, goodno C(20), "
              "saleprice N(14,4), tradeqty N(13,3), pquan1 N(10,4), pquan2 N(10,4), pqty1 N(13,3), "
              "pqty2 N(13,3), pqty4 N(13,3), punit1 C(4) zh, punit2 C(4) zh, unit C(4) zh, cost N(14,4), "
              "curtype C(3), gmark C(1), exrate N(10,4), recpno C(10)",
              {tag("obitemn", "tradeno"), tag("obitemng", "tradeno + STR(line_no)")}),
        table("st", "opitem",
              "tradeno C(10), salcno C(10), ctmno C(10), line_no N(7,1), tradedate D, goodno C(20), "
              "saleprice N(14,4), tradeqty N(13,3), cost N(14,4), discrate N(10,4), saleprice2 N(14,4), "
              "pquan1 N(10,4), pquan2 N(10,4), pqty1 N(13,3), pqty2 N(13,3), pqty4 N(13,3), punit1 C(4) zh, "
              "punit2 C(4) zh, unit C(4) zh, rem C(20) zh, osaleprice N(14,4), gcost N(14,4), smark N(1), "
              "ctmgno C(20), gmark C(1), exrate N(10,4), curtype C(3), shipdate D, recpno C(10)",
              {tag("opitemn", "tradeno + goodno"), tag("opitemng", "tradeno + STR(line_no, 7, 1)")}),
        table("st", "outback",
              "tradeno C(10), otradeno C(10), salcno C(10), ctmno C(10), tradedate D, recpno C(10), "
              "addresss C(50) zh, taxmark N(1), amount N(14,3), tax N(10), salesno C(10), stno C(10), "
              "moneypay N(14,3), discount N(14,3), tpay N(14,3), tdis N(14,3), clsmark C(1), tamount N(14,3), "
              "unpay N(13,3), remark C(50) zh, monthsec C(4), sendtype C(12) zh, paymark N(1), accno C(10), "
              "curtype C(3), exrate N(10,4)",
              {tag("outbd", "tradedate"), tag("outbn", "tradeno")}),
        table("st", "outp",
              "tradeno C(10), salcno C(10), ctmno C(10), tradedate D, recpno C(10), addresss C(50) zh, "
              "taxmark N(1), amount N(14,3), tax N(10), salesno C(10), stno C(10), moneypay N(14,3), "
              "discount N(14,3), tpay N(14,3), tdis N(14,3), clsmark C(1), tamount N(14,3), unpay N(13,3), "
              "remark C(50) zh, monthsec C(4), sendtype C(12) zh, signo C(2), sender C(10) zh, "
              "discrate N(10,4), accno C(10), invono C(10), curtype C(3), exrate N(10,4), oamount N(14,4), "
              "payment C(30) zh, rpmonth C(6), deptno C(2), tkindname C(20) zh",
              {tag("outpd", "tradedate"), tag("outpn", "tradeno")}),
        table("st", "sales",
              "salesno C(10), salesname C(10) zh",
              {tag("salesn", "salesno")}),
        table("st", "sup",
              "supno C(10), supname C(50) zh, shortname C(10) zh, tel1 C(20), tel2 C(20), fax1 C(20), "
              "fax2 C(20), mobtel C(20), email C(50), addresss C(50) zh, addressc C(50) zh, addressr C(50) zh, "
              "attention C(20) zh, attention2 C(20) zh, attention3 C(20) zh, attention4 C(20) zh, "
              "president C(20) zh, payment C(40) zh, idno C(8), credit N(10), debt N(14,3), rem C(200) zh, "
              "initdebt N(14,3), areano C(10), salesno C(10), paytype N(1), payday N(3), debtday N(2), "
              "sterm C(60) zh, shipment C(60) zh, lcbank C(200) zh, ttbank C(200) zh, mainprd C(250) zh, "
              "countryno C(10), for1 C(200) zh, esupname C(50), abbrname C(10) zh, addr1 C(30) zh, "
              "addr2 C(30) zh, addr3 C(30) zh, addr4 C(30) zh, curtype C(3), datadate D, dts C(12), "
              "rem1 C(50) zh, rem2 C(50) zh, prepay N(14,4), discrate N(10,4), udcname1 C(20) zh, "
              "udcname2 C(20) zh, udcname3 C(20) zh, udcname4 C(20) zh, udcname5 C(20) zh, taxmark N(1)",
              {tag("supn", "supno"), tag("supid", "idno")}),
        table("st", "tkind",
              "tkindno C(10), tkindname C(20) zh null, delmark N(1), deldate D null, psalesni C(10)",
              {tag("tkindno", "tkindno")}),
    };
}

}  // namespace tav::schema::parts
