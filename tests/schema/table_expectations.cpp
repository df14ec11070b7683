/*
 * Supplies the expected table structures of the tax, st and ga databases as plain text, so that a
 * test can hold the real definitions against something that is not built from them. One function
 * hands out one constant list, and each entry pairs a database and a table with a field string and
 * a tag string. The position of an entry carries meaning as well as its text: tables stand in
 * order of creation, fields in table order and tags in tag order. Nothing is parsed or checked
 * here, so a slip in a string shows up only where the strings are read.
 */
#include "schema/table_expectations.h"

namespace tav::test {

// The list is built on the first call and handed out by reference afterwards, so repeated calls
// copy nothing and give the same object. To add a table, put its entry at the place where the
// table is created within its own database's run, not at the end of the list. Entries of one
// database stand together: the tax tables come first, then st, then ga. An empty tag string, as
// for seqno or addr, means that a table without tags is expected, not that the tags are unknown.
const std::vector<TableExpectation>& tableExpectations()
{
    // Neighbouring literals are joined by the compiler with nothing between them, so each broken
    // field string needs a blank at the break: without the one after "rphead2:C2 " the text would
    // run on as "rphead2:C2init3:C8". Near-twins differ on purpose of the data and must not be
    // levelled: totbill is N8.0 in elsritem but N2.0 in tranout and trecitem. Tag names are unique
    // per table at most, as rpfmt and rpfmt2 both have rpfmtn. A tag's marks follow its own key,
    // before the semicolon. STR pads on the left, so STR(pkno, 5, 0) turns 7 into four blanks and
    // "7", which sorts numerically.
    static const std::vector<TableExpectation> all = {
    {"tax", "recpseq",
     "tradeno:C10 datadate:D titleno:C10 brecpmoth:C10 erecpmoth:C10 rphead3:C2 rphead2:C2 "
     "init3:C8 init2:C8 final3:C8 final2:C8 nowcount3:C8 nowcount2:C8 monthno:C10 rpdate3:D "
     "rpdate2:D rfixmark:I clsmark:I machno:C10",
     "recpseqd=datadate; recpseqn=tradeno; recpseqm=monthno"},
    {"tax", "seqno",
     "astseqna:C20 astseqno:C20 astrseqna:C20 astrseqno:C10 astaseqna:C20 astaseqno:C10 accna:C20 "
     "accno:C10 recpseqno:C10 outpseqno:C10 outpbseqno:C10 inpseqno:C10 inpbseqno:C10",
     ""},
    {"tax", "oseqno",
     "seqno:C10",
     ""},
    {"tax", "outritem2",
     "recpno:C10 recpdate:D line_no:N5.1 goodname:C40 tradeqty:N13.3 unit:C4 saleprice:N14.4 "
     "amount:N14.4 rem:C40 pkno:I",
     "outritem2n=line_no; outrite2pk=recpno + STR(pkno, 5, 0) !deleted"},
    {"tax", "outrecp",
     "recpno:C10 recpdate:D recptype:N1.0 ctmno:C10 ctmname:C50 addressr:C60 taxmark:N1.0 "
     "titleno:C10 idno:C9 pmark:N1.0 outmark:N1.0 amount:N14.4 tax:N10.0 tamount:N14.4 "
     "brecpmoth:C10 erecpmoth:C10 monthno:C10 tradeno:C10 ttype:I ttype2:I ttype3:I imaxnop:I "
     "imaxnor:I",
     "outrecpd=recpdate; outrecprt=recpno + tradeno; outrecpn=recpno !deleted !unique"},
    {"tax", "inprecp",
     "recpno:C10 brecpmoth:C10 erecpmoth:C10 recpdate:D recptype:N1.0 supno:C10 supname:C50 "
     "addressr:C60 taxmark:N1.0 titleno:C10 idno:C9 pmark:N1.0 outmark:N1.0 amount:N14.4 tax:N10.0 "
     "tamount:N14.4 monthno:C10",
     "inprecpd=recpdate; inprecpn=recpno"},
    {"tax", "outritem",
     "recpno:C10 recpdate:D line_no:N5.1 line2_no:N5.0 goodno:C20 goodname:C40 tradeqty:N13.3 "
     "unit:C4 saleprice:N14.4 tax:N10.0 tradeno:C10 amount:N14.4 pkno:I",
     "outritemn=line_no; outritempk=recpno + STR(pkno, 5, 0) !deleted"},
    {"tax", "inpritem",
     "recpno:C10 recpdate:D line_no:N5.1 line2_no:N5.0 goodno:C20 goodname:C40 tradeqty:N13.3 "
     "unit:C4 saleprice:N14.4 tax:N10.0 tradeno:C10 ptradeno:C10 amount:N14.4",
     "inpritemn=line2_no"},
    {"tax", "taxmark",
     "taxno:N1.0 taxname:C10",
     ""},
    {"tax", "obrecp",
     "billno:C10 datadate:D ctmno:C10 ctmname:C50 addressr:C60 idno:C9 recptype:N1.0 amount:N14.4 "
     "tax:N10.0 tamount:N14.4 datatype:N1.0 titleno:C10 monthno:C10",
     "obrecpn=billno; obrecpd=datadate"},
    {"tax", "obritem",
     "billno:C10 datadate:D recpdate:D line_no:N5.1 line2_no:N5.0 recpno:C10 goodno:C20 "
     "goodname:C40 tradeqty:N13.3 unit:C4 saleprice:N14.4 amount:N14.4 taxmark:N1.0 tradeno:C10 "
     "tax:N10.0",
     "obritemn=billno"},
    {"tax", "ipbrecp",
     "billno:C10 datadate:D supno:C10 supname:C50 addressr:C60 idno:C9 recptype:N1.0 amount:N14.4 "
     "tax:N10.0 tamount:N14.4 datatype:N1.0 titleno:C10 monthno:C10",
     "ipbrecpn=billno; ipbrecpd=datadate"},
    {"tax", "ipbritem",
     "billno:C10 datadate:D recpdate:D line_no:N5.1 line2_no:N5.0 recpno:C10 goodno:C20 "
     "goodname:C40 tradeqty:N13.3 unit:C4 saleprice:N14.4 amount:N14.4 taxmark:N1.0 tradeno:C10 "
     "tax:N10.0",
     "ipbritemn=line2_no"},
    {"tax", "datype",
     "line_no:N5.1 datatype:C1 rem:C50",
     "datypen=line_no"},
    {"tax", "rphead",
     "monthno:C10 rpbdate:D rpedate:D",
     "rpheadn=monthno"},
    {"tax", "tmarkdbf",
     "line_no:N5.1 tmark:C1 rem:C100",
     "tmarkn=line_no"},
    {"tax", "useritem",
     "logno:C20 logid:C20 funno:C5 funname:C30 ok0:L ok1:L ok2:L ok3:L ok4:L ok5:L ok6:L ok7:L "
     "ok8:L ok9:L usright:C10 menucol:N2.0 menurow:N2.0 rem:C25",
     ""},
    {"tax", "usermark",
     "logno:C20 logname:C20 logid:C20 deptno:C10 logname2:C20 logname3:C20 logname4:C20 "
     "logname5:C20 rem:C120 address:C40 tel:C15",
     ""},
    {"tax", "taxarea",
     "areano:C10 areaname:C20",
     "taxarean=areano"},
    {"tax", "elsrecp",
     "billno:C10 monthno:C10 datadate:D recpdate:D titleno:C10 wakerno:C10 taxamt:N14.4 "
     "inpamt:N14.4",
     "elsrecpn=billno; elsrecpd=recpdate"},
    {"tax", "trecp",
     "billno:C10 monthno:C10 datadate:D recpdate:D titleno:C10 wakerno:C10 chktran:I chktax:I",
     "trecpn=billno; trecpd=recpdate"},
    {"tax", "elsritem",
     "billno:C10 recpno:C10 line_no:N5.1 recpfmt:C2 recpdate:D datatype:C1 recphead:C2 "
     "recpno2:N8.0 recpno3:C8 erecpno:C10 tamount:N12.0 amount:N12.0 tax:N10.0 idno:C8 "
     "totbill:N8.0 taxno:C1 tmark:N1.0 tradeno:C10 rem:C40 recptype:N1.0 supno:C10 logno:C20 "
     "smktype:N1.0 spcrate:N10.4 taxmark:N1.0 wakerno:C10 seatax:C14",
     "elsritemn=line_no; elsritemhr=recphead + recpno3"},
    {"tax", "rpfmt",
     "line_no:N5.1 recpfmt:C2 rem:C100",
     "rpfmtn=line_no"},
    {"tax", "rpfmt2",
     "line_no:N5.1 recpfmt:C2 rem:C100",
     "rpfmtn=line_no"},
    {"tax", "tax",
     "line_no:N5.1 taxno:C1 taxname:C20",
     "taxn=line_no"},
    {"tax", "stax",
     "line_no:N5.1 staxno:C1 staxname:C80",
     "staxn=line_no"},
    {"tax", "tranout",
     "billno:C10 recpno:C10 line_no:N5.1 recpfmt:C2 recpdate:D datatype:C1 recphead:C2 "
     "recpno2:N8.0 recpno3:C8 erecpno:C10 tamount:N12.0 amount:N12.0 tax:N10.0 idno:C8 "
     "totbill:N2.0 taxno:C1 tmark:N1.0 tradeno:C10 rem:C40 recptype:N1.0 ctmno:C10 logno:C20 "
     "smktype:N1.0 spcrate:N10.4 taxmark:N1.0 wakerno:C10 recpnoe:C8 staxno:C1 smoke:N1.0 ttype:C2 "
     "rapdate:D rckdate:D rnote:C20 mnote:C20",
     "elsritemn=line_no"},
    {"tax", "saletype",
     "typeno:C2 tname:C10",
     "saletypen=typeno"},
    {"tax", "waker",
     "wakerno:C10 wakename:C10",
     "wakern=wakerno"},
    {"tax", "recpitem",
     "tradeno:C10 line_no:N6.1 taxmark:N1.0 taxno:C1 brecpno:C8 erecpno:C8 wakerno:C10 mnote:C20 "
     "typeno:C2 titleno:C10 brecpmonth:C6 erecpmonth:C6",
     "recpitemn=tradeno + STR(line_no, 6, 1)"},
    {"tax", "addr",
     "serno:C6 fatherno:C6 name:C16 areano:C5 type:C4 scoop:C100",
     ""},
    {"tax", "busitype",
     "busitypeno:C1 busitypena:C20",
     "busitypen=busitypeno"},
    {"tax", "tpay",
     "tpayno:C1 tpayname:C30",
     "tpayn=tpayno"},
    {"tax", "busidbf",
     "busino:C1 space2:C2 space8:C8 idno:C8 monthno:C4 line_no:C1 taxno:C9 space5:C5 tpayno:C1 "
     "space6:C6 totuse:C10 value1:C12 value5:C12 value9:C12 value13:C12 value17:C12 value21:C12 "
     "value2:C10 value6:C10 value10:C10 value14:C10 value18:C10 value22:C10 ta000:C12 value7:C12 "
     "space12:C12 value15:C12 value19:C12 value23:C12 value4:C12 value8:C12 value12:C12 "
     "value16:C12 value20:C12 value24:C12 value52:C12 value53:C10 value54:C12 value55:C10 "
     "value56:C12 value57:C10 value58:C12 value59:C10 value60:C12 value61:C10 value62:C12 "
     "value63:C12 value64:C10 value65:C12 value66:C10 value25:C12 value26:C12 value27:C12 "
     "value28:C12 value30:C12 value32:C12 value34:C12 value36:C12 value38:C12 value40:C12 "
     "value42:C12 value44:C12 value46:C12 value29:C10 value31:C10 value33:C10 value35:C10 "
     "value37:C10 value39:C10 value41:C10 value43:C10 value45:C10 value47:C10 value48:C12 "
     "value49:C12 value50:C3 value51:C10 value78:C12 value80:C12 value73:C12 value74:C12 "
     "value79:C10 value81:C10 value75:C10 space10:C10 space10_1:C10 value76:C10 value101:C10 "
     "space10_2:C10 value103:C10 value104:C10 value105:C10 value106:C10 value107:C10 value108:C10 "
     "value109:C10 value110:C10 value111:C10 value112:C10 value113:C10 value114:C10 value115:C10 "
     "space23:C23 buyno:C1 space1:C1 cityno:C1 space6_1:C6",
     ""},
    {"tax", "business",
     "appno:C10 titleno:C10 titlename:C40 datadate:D recpdatem:C2 recpdatey:C4 brecpmoth:C10 "
     "erecpmoth:C10 on1:N12.0 on2:N10.0 on3:N10.0 on4:N12.0 on5:N12.0 on6:N10.0 on7:N12.0 "
     "on8:N12.0 on9:N12.0 on10:N10.0 on11:N10.0 on12:N12.0 on13:N12.0 on14:N10.0 on15:N12.0 "
     "on16:N12.0 on17:N12.0 on18:N10.0 on19:N12.0 on20:N12.0 on21:N12.0 on22:N10.0 on23:N12.0 "
     "on24:N12.0 os52:N12.0 os53:N10.0 os54:N12.0 os55:N10.0 os56:N12.0 os57:N10.0 os58:N12.0 "
     "os59:N10.0 os60:N12.0 os61:N10.0 os62:N12.0 os63:N12.0 os64:N10.0 os65:N12.0 os66:N10.0 "
     "ip28:N12.0 ip29:N10.0 ip30:N12.0 ip31:N10.0 ip32:N12.0 ip33:N10.0 ip34:N12.0 ip35:N10.0 "
     "ip36:N12.0 ip37:N10.0 ip38:N12.0 ip39:N10.0 ip40:N12.0 ip41:N10.0 ip42:N12.0 ip43:N10.0 "
     "ip44:N12.0 ip45:N10.0 ip46:N12.0 ip47:N10.0 ip48:N12.0 ip49:N12.0 ip78:N12.0 ip79:N12.0 "
     "ip80:N12.0 ip81:N12.0 fo67:N12.0 fo68:N10.0 fo69:N10.0 fo70:N12.0 fo71:N10.0 fo72:N10.0 "
     "fo73:N12.0 fo74:N12.0 fo75:N10.0 fo76:N10.0 ta101:N10.0 ta102:N10.0 ta103:N10.0 ta104:N10.0 "
     "ta105:N10.0 ta106:N10.0 ta107:N10.0 ta108:N10.0 ta109:N10.0 ta110:N10.0 ta111:N10.0 "
     "ta112:N10.0 ta113:N10.0 ta114:N10.0 ta115:N10.0 ot25:N12.0 ot26:N12.0 ot27:N12.0 irat50:N3.0 "
     "iptax51:N10.0 deal1:N1.0 deal2:N1.0 ta000:N12.0 totuse:N10.0 "
     "_ip78:N12.0 _ip79:N12.0 _ip80:N12.0 _ip81:N12.0",
     "appnon=appno"},
    {"tax", "busi401",
     "appno:C10 titleno:C10 titlename:C40 datadate:D recpdatem:C2 recpdatey:C4 brecpmoth:C10 "
     "erecpmoth:C10 on1:N12.0 on2:N10.0 on3:N10.0 on4:N12.0 on5:N12.0 on6:N10.0 on7:N12.0 "
     "on8:N12.0 on9:N12.0 on10:N10.0 on11:N10.0 on12:N12.0 on13:N12.0 on14:N10.0 on15:N12.0 "
     "on16:N12.0 on17:N12.0 on18:N10.0 on19:N12.0 on20:N12.0 on21:N12.0 on22:N10.0 on23:N12.0 "
     "on24:N12.0 os52:N12.0 os53:N10.0 os54:N12.0 os55:N10.0 os56:N12.0 os57:N10.0 os58:N12.0 "
     "os59:N10.0 os60:N12.0 os61:N10.0 os62:N12.0 os63:N12.0 os64:N10.0 os65:N12.0 os66:N10.0 "
     "ip28:N12.0 ip29:N10.0 ip30:N12.0 ip31:N10.0 ip32:N12.0 ip33:N10.0 ip34:N12.0 ip35:N10.0 "
     "ip36:N12.0 ip37:N10.0 ip38:N12.0 ip39:N10.0 ip40:N12.0 ip41:N10.0 ip42:N12.0 ip43:N10.0 "
     "ip44:N12.0 ip45:N10.0 ip46:N12.0 ip47:N10.0 ip48:N12.0 ip49:N12.0 ip78:N12.0 ip79:N12.0 "
     "ip80:N12.0 ip81:N12.0 fo67:N12.0 fo68:N10.0 fo69:N10.0 fo70:N12.0 fo71:N10.0 fo72:N10.0 "
     "fo73:N12.0 fo74:N12.0 fo75:N10.0 fo76:N10.0 ta101:N10.0 ta102:N10.0 ta103:N10.0 ta104:N10.0 "
     "ta105:N10.0 ta106:N10.0 ta107:N10.0 ta108:N10.0 ta109:N10.0 ta110:N10.0 ta111:N10.0 "
     "ta112:N10.0 ta113:N10.0 ta114:N10.0 ta115:N10.0 ot25:N12.0 ot26:N12.0 ot27:N12.0 irat50:N3.0 "
     "iptax51:N10.0 deal1:N1.0 deal2:N1.0 ta000:N12.0 totuse:N10.0 "
     "_ip78:N12.0 _ip79:N12.0 _ip80:N12.0 _ip81:N12.0",
     "appnon=appno"},
    {"tax", "helpkv",
     "context:N6.1 topic:C40 details:M helpno:C10",
     "helpkvn=helpno"},
    {"tax", "phrase",
     "phraseno:C5 phrasename:C40",
     ""},
    {"tax", "obseqno",
     "seqno:C10",
     ""},
    {"tax", "ibseqno",
     "seqno:C10",
     ""},
    {"tax", "trecitem",
     "billno:C10 recpno:C10 line_no:N5.1 recpfmt:C2 recpdate:D datatype:C1 recphead:C2 "
     "recpno2:N8.0 recpno3:C8 erecpno:C10 tamount:N12.0 amount:N12.0 tax:N10.0 idno:C8 "
     "totbill:N2.0 taxno:C1 tmark:N1.0 tradeno:C10 rem:C40 recptype:N1.0 ctmno:C10 logno:C20 "
     "smktype:N1.0 spcrate:N10.4 taxmark:N1.0 wakerno:C10 recpnoe:C8 staxno:C1 smoke:N1.0 ttype:C2 "
     "rapdate:D rckdate:D rnote:C20 mnote:C20 goodname:C20 goodqty:N10.0 outtype:N1.0 noutna:C30 "
     "noutno:C30 youtna:C30 youtno:C20 enddate:D tale:N5.1",
     "trecitemn=billno; trecitemhr=recphead + recpno3; trecitemo=recphead + recpno3 + recpfmt"},
    {"tax", "rphitem",
     "monthno:C10 rpbdate:D rpedate:D line_no:N5.1 taxtype:C1 recphead:C2 rem:C20",
     "rphitemn=monthno"},
    {"tax", "tobseqno",
     "seqno:C10",
     ""},
    {"tax", "tseqno",
     "astseqna:C20 astseqno:C20 astrseqna:C20 astrseqno:C10 astaseqna:C20 astaseqno:C10 accna:C20 "
     "accno:C10 recpseqno:C10 outpseqno:C10 outpbseqno:C10 inpseqno:C10 inpbseqno:C10",
     ""},
    {"st", "ctm",
     "ctmno:C10 ctmname:C50 shortname:C10 tel1:C20 tel2:C20 fax1:C20 fax2:C20 mobtel:C20 email:C50 "
     "addresss:C60 addresss2:C60 addresss3:C60 addressc:C60 addressr:C60 attention:C30 "
     "attention2:C30 attention3:C30 attention4:C30 attention5:C30 attention6:C30 attention7:C30 "
     "attention8:C30 attention9:C30 attention10:C30 president:C30 payment:C40 paytype:N1.0 "
     "payday:N3.0 idno:C8 debtday:N2.0 credit:N10.0 usecredit:N10.0 debt:N14.3 rem:M "
     "initdebt:N14.3 discrate:N10.4 areano:C10 salesno:C10 outside:N1.0 placeno:C10 datadate:D "
     "kindno:C10 ctmkindno:N1.0 ectmname:C50 abbrname:C10 contact1:C20 contact2:C20 contact3:C20 "
     "sendtel1:C20 sendtel2:C20 sendtel3:C20 addr1:C30 addr2:C30 addr3:C30 addr4:C30 "
     "basevalue:N10.0 startdate:D curtype:C3 tbkname:M taccount:C20 cur_p:C3 prepay:N14.4 dts:C12 "
     "website:C50 gradeno:C10 markno:C10 comeinno:C10 okrate:N14.4 countryno:C10 seqno:C4 "
     "atel2:C20 atel3:C20 atel4:C20 atel5:C20 atel6:C20 atel7:C20 atel8:C20 atel9:C20 atel10:C20 "
     "aemail2:C50 aemail3:C50 aemail4:C50 aemail5:C50 aemail6:C50 aemail7:C50 aemail8:C50 "
     "aemail9:C50 aemail10:C50 taxmark:N1.0 ctmtype:N1.0 birthdate:D sex:N1.0 enddate:D smark:N1.0 "
     "srem:C40 cidno:C10 tax:N10.0 ctmkname:C20 udcname1:C20 udcname2:C20 udcname3:C20 "
     "udcname4:C20 udcname5:C20 photo01:C50 photo02:C50 photo03:C50 photo04:C50 ctmnote:C50",
     "ctmm=ctmname; ctmt=tel1; ctmid=idno; ctmad=addressc; ctmn=ctmno"},
    {"st", "goods",
     "goodno:C20 goodname:C40 spec:C40 quantity:N13.3 safeqty:N13.3 stocks:C15 listprice:N14.4 "
     "cur_c:C3 cost:N14.4 cur_s:C3 unit:C4 unitf:C4 supno:C10 kindno:C10 initqty:N13.3 pquan:N10.4 "
     "pquan1:N10.4 punit1:C4 pquan2:N10.4 punit2:C4 desc1:C250 desc2:C250 lastout:D lastin:D rem:M "
     "nw:N8.3 gw:N8.3 gwunit:C4 gweight:N8.3 meas:N8.3 photopath:C30 discrate:N10.4 "
     "listprice1:N14.4 listprice2:N14.4 listprice3:N14.4 listprice4:N14.4 listprice5:N14.4 "
     "sgoodno:C30 gbarcode:C25 poday:N10.0 poqty:N13.3 lowqty:N13.3 upqty:N13.3 lastpri:N14.4 "
     "lastcost:N14.4 artcost:N14.4 mancost:N14.4 manucost:N14.4 oemcost:N14.4 levelman:N14.4 "
     "levelmau:N14.4 leveloem:N14.4 model:C10 size1:C10 mark1:C10 cur_li:C3 cur_lc:C3 "
     "totcost:N14.4 totlevel:N14.4 grate:N10.4 packing:C40 dts:C12 datadate:D measunit:N10.4 "
     "scost:N14.4 pkqty:N13.4 stopmark:N1.0 desc11:M desc12:M packing2:C40 pdcost:N14.3 "
     "pdcost1:N14.3",
     "goodn=goodno; goodna=goodname"},
    {"st", "ibitem",
     "tradeno:C10 supno:C10 line_no:N5.0 tradedate:D goodno:C20 saleprice:N14.4 tradeqty:N13.3 "
     "pono:C10 pquan1:N10.4 pquan2:N10.4 pqty1:N13.3 pqty2:N13.3 pqty4:N13.3 punit1:C4 punit2:C4 "
     "unit:C4 curtype:C3 gmark:C1 exrate:N10.4 recpno:C10",
     "ibitemn=tradeno; ibitemng=tradeno + STR(line_no)"},
    {"st", "inp",
     "tradeno:C10 pono:C10 supno:C10 tradedate:D recpno:C10 addresss:C50 taxmark:N1.0 amount:N14.4 "
     "tax:N10.0 salesno:C10 stno:C10 moneypay:N14.4 discount:N14.4 tpay:N14.4 tdis:N14.4 "
     "clsmark:C1 tamount:N14.4 unpay:N14.4 remark:C50 monthsec:C4 sendtype:C12 exrate:N10.4 "
     "curtype:C3 accno:C10 carcost:N12.2 toolcost:N12.2 elsecost:N12.2 payamo:N14.4 payment:C60 "
     "invono:C10 discrate:N10.4 postage:N10.2 commission:N14.4 profit:N14.4 sgateno:C10 billno:C15 "
     "ctmno:C10",
     "inpd=tradedate; inpn=tradeno"},
    {"st", "inpback",
     "tradeno:C10 otradeno:C10 pono:C10 supno:C10 tradedate:D recpno:C10 addresss:C50 taxmark:N1.0 "
     "amount:N14.4 tax:N10.0 salesno:C10 stno:C10 moneypay:N14.4 discount:N14.4 tpay:N14.4 "
     "tdis:N14.4 clsmark:C1 tamount:N14.4 unpay:N14.4 remark:C50 monthsec:C4 sendtype:C12 "
     "exrate:N10.4 curtype:C3 paymark:N1.0 accno:C10",
     "inpbd=tradedate; inpbn=tradeno"},
    {"st", "ipitem",
     "tradeno:C10 supno:C10 line_no:N5.0 tradedate:D goodno:C20 shipdate:D saleprice:N14.4 "
     "tradeqty:N13.3 shipqty:N13.3 pono:C10 pquan1:N10.4 pquan2:N10.4 pqty1:N13.3 pqty2:N13.3 "
     "pqty4:N13.3 punit1:C4 punit2:C4 unit:C4 sgateno:C10 gmark:C1 curtype:C3 exrate:N10.4 "
     "recpno:C10",
     "ipitemn=tradeno; ipitemng=tradeno + STR(line_no)"},
    {"st", "kind",
     "kindno:C10 line_no:C2",
     ""},
    {"st", "obitem",
     "tradeno:C10 salcno:C10 ctmno:C10 line_no:N5.0 tradedate:D goodno:C20 saleprice:N14.4 "
     "tradeqty:N13.3 pquan1:N10.4 pquan2:N10.4 pqty1:N13.3 pqty2:N13.3 pqty4:N13.3 punit1:C4 "
     "punit2:C4 unit:C4 cost:N14.4 curtype:C3 gmark:C1 exrate:N10.4 recpno:C10",
     "obitemn=tradeno; obitemng=tradeno + STR(line_no)"},
    {"st", "opitem",
     "tradeno:C10 salcno:C10 ctmno:C10 line_no:N7.1 tradedate:D goodno:C20 saleprice:N14.4 "
     "tradeqty:N13.3 cost:N14.4 discrate:N10.4 saleprice2:N14.4 pquan1:N10.4 pquan2:N10.4 "
     "pqty1:N13.3 pqty2:N13.3 pqty4:N13.3 punit1:C4 punit2:C4 unit:C4 rem:C20 osaleprice:N14.4 "
     "gcost:N14.4 smark:N1.0 ctmgno:C20 gmark:C1 exrate:N10.4 curtype:C3 shipdate:D recpno:C10",
     "opitemn=tradeno + goodno; opitemng=tradeno + STR(line_no, 7, 1)"},
    {"st", "outback",
     "tradeno:C10 otradeno:C10 salcno:C10 ctmno:C10 tradedate:D recpno:C10 addresss:C50 "
     "taxmark:N1.0 amount:N14.3 tax:N10.0 salesno:C10 stno:C10 moneypay:N14.3 discount:N14.3 "
     "tpay:N14.3 tdis:N14.3 clsmark:C1 tamount:N14.3 unpay:N13.3 remark:C50 monthsec:C4 "
     "sendtype:C12 paymark:N1.0 accno:C10 curtype:C3 exrate:N10.4",
     "outbd=tradedate; outbn=tradeno"},
    {"st", "outp",
     "tradeno:C10 salcno:C10 ctmno:C10 tradedate:D recpno:C10 addresss:C50 taxmark:N1.0 "
     "amount:N14.3 tax:N10.0 salesno:C10 stno:C10 moneypay:N14.3 discount:N14.3 tpay:N14.3 "
     "tdis:N14.3 clsmark:C1 tamount:N14.3 unpay:N13.3 remark:C50 monthsec:C4 sendtype:C12 signo:C2 "
     "sender:C10 discrate:N10.4 accno:C10 invono:C10 curtype:C3 exrate:N10.4 oamount:N14.4 "
     "payment:C30 rpmonth:C6 deptno:C2 tkindname:C20",
     "outpd=tradedate; outpn=tradeno"},
    {"st", "sales",
     "salesno:C10 salesname:C10",
     "salesn=salesno"},
    {"st", "sup",
     "supno:C10 supname:C50 shortname:C10 tel1:C20 tel2:C20 fax1:C20 fax2:C20 mobtel:C20 email:C50 "
     "addresss:C50 addressc:C50 addressr:C50 attention:C20 attention2:C20 attention3:C20 "
     "attention4:C20 president:C20 payment:C40 idno:C8 credit:N10.0 debt:N14.3 rem:C200 "
     "initdebt:N14.3 areano:C10 salesno:C10 paytype:N1.0 payday:N3.0 debtday:N2.0 sterm:C60 "
     "shipment:C60 lcbank:C200 ttbank:C200 mainprd:C250 countryno:C10 for1:C200 esupname:C50 "
     "abbrname:C10 addr1:C30 addr2:C30 addr3:C30 addr4:C30 curtype:C3 datadate:D dts:C12 rem1:C50 "
     "rem2:C50 prepay:N14.4 discrate:N10.4 udcname1:C20 udcname2:C20 udcname3:C20 udcname4:C20 "
     "udcname5:C20 taxmark:N1.0",
     "supn=supno; supid=idno"},
    {"st", "tkind",
     "tkindno:C10 tkindname:C20 delmark:N1.0 deldate:D psalesni:C10",
     "tkindno=tkindno"},
    {"ga", "company",
     "titleno:C10 datadate:D titlename:C60 titlepath:C20 prntype:N2.0 addresss:C60 tel1:C20 "
     "fax1:C20 indo:C8 president:C20 taxno:C10 idno:C14 areano:C10 clsdate:D clsdate1:D "
     "busitypeno:C1 tpayno:C1 chkrpno:N2.0 recpform:N2.0 ap401no:C8",
     "titlen=titleno; companyn=titleno"},
    {"ga", "dept",
     "deptno:C2 deptname:C14",
     "deptn=deptno !deleted"},
    };
    // The vector has static storage and its entries point to string literals, so callers may keep
    // the reference or the pointers without owning or freeing anything. Being const, the list
    // cannot be altered by one test to the harm of the next.
    return all;
}

}  // namespace tav::test
