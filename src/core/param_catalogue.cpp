/*
 * Holds the descriptive list of the system parameters: which Param each entry stands for, its
 * group, its label and what its values mean. build() lists the entries by topic and sorts them by
 * string and position; paramCatalogue() runs it once and keeps the result. findParam() and
 * paramsAt() hand out pointers into that one list, by name and by place. Both reach it through
 * paramCatalogue(), so no set-up call is needed before them. The texts are descriptions and are
 * not evaluated here: rewording one changes no parameter's behaviour in this code.
 */
#include "core/param_catalogue.h"

#include <QHash>
#include <algorithm>

namespace tav::core {

namespace {

using G = ParamGroup;
using namespace param;

// The price sources of the point-of-sale classes.
QString priceSources()
{
    // One wording for mark3_133_pricesource and mark4_79_pricesource, so that a change to the five
    // sources shows in both entries.
    return QStringLiteral("\"0\" 標準售價; \"1\" 批發價; \"2\" 貨品折扣; \"3\" 客戶折扣; \"4\" 客戶價格表");
}

// The string's place in the order first, second ... ninth, tenth.
int stringOrder(const char* string)
{
    // A null name also becomes an empty QString and takes the first place.
    const QString s = QString::fromLatin1(string);
    if (s.isEmpty())
        return 1;
    // The tenth string is named "0", and toInt() alone would place it ahead of the first. The
    // names "2" to "9" are their own place. A name that is not a number gives 0 and would sort
    // before all the strings.
    return s == QLatin1String("0") ? 10 : s.toInt();
}

// An entry here does more than supply text: defaultMarkString() walks this catalogue to lay down
// the defaults. A parameter left out keeps the bare filling of its positions there, "0" up to 400
// and blanks after that, and neither findParam() nor paramsAt() can find it. When adding an entry,
// any place in the list will do, because the sort at the end sets the final order; only entries
// with the same string and position keep the order in which they are written.
std::vector<ParamInfo> build()
{
    // Each entry gives the address of the Param, its group, its label and the meaning of its
    // values. Some add a fifth item, the address of a parameter that shares their positions:
    // parameter 237 is 20 characters long, so its 14th character is position 237 + 13 = 250, where
    // mark250_xqtydec lies. Setting either one alters the other. The link is given on one side
    // only; the entry of the longer parameter does not point back. A directory longer than one
    // stretch is split over two entries instead, as with mark257_erpstockdir and
    // mark2_1_erpstockdir2, 15 characters each.
    std::vector<ParamInfo> c = {
        // First string: environment, framework and output.
        {&mark26_renumber, G::Environment, QStringLiteral("明細刪除後是否重編序號"),
         QStringLiteral("\"0\" 刪除一筆明細後其餘明細依順序重編 line_no; 其他: 序號不變")},
        {&mark27_uniqcheck, G::Environment, QStringLiteral("資料庫維護「明細惟一性檢查」預設"),
         QStringLiteral("\"0\" 預設勾選; 其他: 不勾選")},
        {&mark29_nobrowse, G::Environment, QStringLiteral("記錄移動列的瀏覽按鈕"),
         QStringLiteral("\"!\" 隱藏; 其他: 顯示")},
        {&mark30_clerkset, G::Environment, QStringLiteral("依經辦人取發票號碼(第二開關,參數 217 為 \"1\" 時有效)"),
         QStringLiteral("\"1\" 只列出分配給登入者的發票區間; 其他: 公司及期別的所有區間")},
        {&mark31_datefmt, G::Environment, QStringLiteral("日期型態"),
         QStringLiteral("\"0\" 台灣年(民國年, 分隔 \".\"); \"1\" 月日年; \"2\" 年月日; \"3\" 日月年(分隔 \"/\"); "
                        "其他: 顯示同 \"0\" 但以西元紀年; 申報期別一律用民國年")},
        {&mark38_statusbar, G::Environment, QStringLiteral("狀態列"), QStringLiteral("\"1\" 顯示; 其他: 隱藏")},
        {&mark39_closeall, G::Environment, QStringLiteral("結束系統時關閉的檔案"),
         QStringLiteral("\"1\" 關閉所有開啟的檔案; 其他: 只關閉資料庫")},
        {&mark40_login, G::Environment, QStringLiteral("密碼檢查"),
         QStringLiteral("\"1\" 啟動密碼: 啟動時登入, 依使用權限停用選項及按鈕; 其他: 不使用, 所有功能皆可使用")},
        {&mark61_slowcheck, G::Environment, QStringLiteral("代號檢查及起迄預設的方式"),
         QStringLiteral("\"1\" 以查詢(等於代號; MIN 及 MAX); 其他: 以索引搜尋及首末筆")},
        {&mark62_nulldisplay, G::Environment, QStringLiteral("空值顯示"),
         QStringLiteral("\"0\" 空值顯示為空白; 其他: 平台本身的空值顯示")},
        {&mark64_failrestore, G::Environment, QStringLiteral("存檔失敗後的記錄列"),
         QStringLiteral("\"0\" 移到最後一筆, 重新查詢明細, 回到待命; \"1\" SQL 伺服器檢視: 還原存檔前的資料")},
        {&mark80_upperkey, G::Environment, QStringLiteral("代號欄位大寫"),
         QStringLiteral("\"1\" 代號欄位強制大寫; 其他: 照輸入")},
        {&mark85_pagesetup, G::Environment, QStringLiteral("列印列的印表機設定按鈕"),
         QStringLiteral("\"1\" 版面設定視窗; 其他: 平台的印表機設定視窗")},
        {&mark104_auditlog, G::Environment, QStringLiteral("異動記錄(銷)"),
         QStringLiteral("\"1\" 啟動記錄: 啟動時建立記錄檔, 超過 10000 筆時封存, 寫入每筆異動及進入視窗; "
                        "\"0\" 不使用; 其他: 記錄檔不建立, insertlog 仍會寫入")},
        {&mark105_autoreindex, G::Environment, QStringLiteral("版本變更時自動整理資料庫"),
         QStringLiteral("\"0\" 程式版本與上次不同時詢問並執行資料庫維護; 其他(空白亦同): 不執行")},
        {&mark106_phrasemode, G::Environment, QStringLiteral("片語挑選方式"),
         QStringLiteral("\"0\" 片語挑選視窗 seekphra; \"1\" 本機片語檔清單; \"2\" SQL 伺服器片語檔")},
        {&mark108_noexport, G::Environment, QStringLiteral("列印列的「資料匯出」按鈕"),
         QStringLiteral("\"!\" 隱藏; 其他: 顯示")},
        {&mark111_noadjust, G::Environment, QStringLiteral("調整按鈕"),
         QStringLiteral("\"1\" 記錄工具列及列印列的調整按鈕隱藏並停用; 其他: 顯示")},
        {&mark112_pagecount, G::Environment, QStringLiteral("報表輸出前計算頁數的方式"),
         QStringLiteral("\"1\" 不輸出執行一次; \"2\" 輸出到暫存檔; 其他: 依呼叫者給的頁數")},
        {&mark113_noask, G::Environment, QStringLiteral("存檔後詢問「存檔完畢!是否繼續」"),
         QStringLiteral("\"1\" 不詢問; 其他: 詢問")},

        // First string: documents, links and numbering.
        {&mark201_qtydec, G::Documents, QStringLiteral("數量小數"),
         QStringLiteral("\"0\" 至 \"4\" 位; 輸入格式 13 個字")},
        {&mark202_pricedec, G::Documents, QStringLiteral("單價小數"),
         QStringLiteral("\"0\" 至 \"4\" 位; 輸入格式 14 個字")},
        {&mark203_amtdec, G::Documents, QStringLiteral("總價小數"),
         QStringLiteral("\"0\" 至 \"4\" 位; 輸入格式 14 個字; 明細金額 = 數量(參數 201) x 單價(參數 202), 取到本參數位數")},
        {&mark205_zeroname, G::Documents, QStringLiteral("零稅率清單上貨物或勞務名稱"),
         QStringLiteral("8 個字元(四個中文字); 零稅率清單的貨物名稱空白時帶入")},
        {&mark213_erpstock, G::Documents, QStringLiteral("ERP進銷存貨連結"),
         QStringLiteral("\"1\" 有: 進銷存貨目錄加入搜尋路徑, 資料庫維護不整理本機 st 及 ga, 發票號碼寫入 id_recp.dbf; 其他: 無")},
        {&mark214_salesconv, G::Documents, QStringLiteral("銷貨單轉發票"),
         QStringLiteral("\"0\" 總計(一筆, 品名為參數 237, 數量 1); \"1\" 明細(每筆銷貨明細一筆); 其他(\"2\"): 貨品加總")},
        {&mark215_taxlock, G::Documents, QStringLiteral("發票稅金金額"),
         QStringLiteral("\"0\" 可輸入(稅金為 0 時才重算); \"1\" 不可自行輸入, 稅金及總計一律重算")},
        {&mark216_showseq, G::Documents, QStringLiteral("銷項發票處理系統是否顯示發票序號"),
         QStringLiteral("\"1\" 是; 其他: 否")},
        {&mark217_byclerk, G::Documents, QStringLiteral("發票列印是否依經辦人自動帶入(第一開關, 見參數 30)"),
         QStringLiteral("\"1\" 是; 其他: 否")},
        {&mark237_totalname, G::Documents, QStringLiteral("總計貨品代號"),
         QStringLiteral("20 個字元; 參數 214 為 \"0\" 時總計明細的品名; 二十個 \"0\" 顯示為空白")},
        {&mark257_erpstockdir, G::Documents, QStringLiteral("進銷存貨目錄(第 1 至 15 字)"),
         QStringLiteral("15 個字元; 第 16 至 30 字在第二字串位置 1")},
        {&mark300_setnomode, G::Documents, QStringLiteral("自動發票(發票區間序號 recpseq.tradeno)編號方式"),
         QStringLiteral("\"0\" 流水號: 參數 301 字首 + seqno.recpseqno 五位數; \"1\" 自定; \"2\" 年月日: 四位年月日 + 二位序號(oseqno); "
                        "\"3\" 年月: \"A\" + 二位年月 + 四位序號(oseqno); 年依參數 31")},
        {&mark301_setnoprefix, G::Documents, QStringLiteral("自動發票流水號起始字元"), QStringLiteral("一個字元")},
        {&mark302_salesretmode, G::Documents, QStringLiteral("銷退序號(obrecp.billno)編號方式"),
         QStringLiteral("同參數 300 的四種方式; 計數器 tseqno.outpbseqno; 日期方式用 tobseqno")},
        {&mark303_salesretprefix, G::Documents, QStringLiteral("銷退序號流水號起始字元"), QStringLiteral("一個字元")},
        {&mark304_purretmode, G::Documents, QStringLiteral("進退序號(ipbrecp.billno)編號方式"),
         QStringLiteral("同參數 300 的四種方式; 計數器 seqno.inpbseqno; 日期方式用 ibseqno")},
        {&mark305_purretprefix, G::Documents, QStringLiteral("進退序號流水號起始字元"), QStringLiteral("一個字元")},
        {&mark306_outregmode, G::Documents, QStringLiteral("銷項發票(trecp.billno)編號方式"),
         QStringLiteral("\"0\" 流水號: 參數 307 字首 + seqno.outpseqno; 其他(含 \"2\"、\"3\"): 自定")},
        {&mark307_outregprefix, G::Documents, QStringLiteral("銷項發票流水號起始字元"), QStringLiteral("一個字元")},
        {&mark308_inregmode, G::Documents, QStringLiteral("進項發票(elsrecp.billno)編號方式"),
         QStringLiteral("\"0\" 流水號: 參數 309 字首 + seqno.inpseqno; 其他(含 \"2\"、\"3\"): 自定")},
        {&mark309_inregprefix, G::Documents, QStringLiteral("進項發票流水號起始字元"), QStringLiteral("一個字元")},
        {&mark310_importdir, G::Documents, QStringLiteral("銷項資料匯入路徑"),
         QStringLiteral("15 個字元; 也是四個申報媒體檔視窗預設的存放路徑")},
        {&mark325_importfile, G::Documents, QStringLiteral("銷項資料匯入檔名"),
         QStringLiteral("8 個字元, 副檔名=DBF; 八個 \"0\" 顯示為空白")},
        {&mark333_erpgl, G::Documents, QStringLiteral("ERP會計總帳連結"),
         QStringLiteral("\"1\" 有: 會計總帳目錄加入搜尋路徑, 資料庫維護不整理本機 ga; 其他: 無")},
        {&mark334_erpgldir, G::Documents, QStringLiteral("會計總帳目錄(第 1 至 15 字)"),
         QStringLiteral("15 個字元; 第 16 至 30 字在第二字串位置 16")},
        {&mark350_manualno, G::Documents, QStringLiteral("取發票號碼原則"),
         QStringLiteral("\"1\" 自行輸入(不可空白); 其他(\"0\" 或空白): 由系統依流水號取得")},
        {&mark351_voidedit, G::Documents, QStringLiteral("發票作廢是否可刪除與修改"),
         QStringLiteral("\"1\" 可以; 其他: 不可以")},
        {&mark352_preprinted, G::Documents, QStringLiteral("申報書 401、403 表是否要套表"),
         QStringLiteral("\"1\" 套表; 其他: 不套表")},
        {&mark366_needno, G::Documents, QStringLiteral("提取發票號碼視窗不可無發票號碼"),
         QStringLiteral("\"1\" 發票號碼空白時不可確定; 其他: 可確定"), &mark363_impdate},

        // First string: import layout field names (no effect).
        {&mark272_impcustname, G::ImportLayout, QStringLiteral("匯入格式: 客戶名稱"), QStringLiteral("10 個字元, 不存檔")},
        {&mark282_impbuyerid, G::ImportLayout, QStringLiteral("匯入格式: 統一編號"), QStringLiteral("10 個字元, 不存檔")},
        {&mark353_impinvno, G::ImportLayout, QStringLiteral("匯入格式: 發票號碼"), QStringLiteral("10 個字元, 不存檔")},
        {&mark363_impdate, G::ImportLayout, QStringLiteral("匯入格式: 發票日期"), QStringLiteral("10 個字元, 不存檔")},
        {&mark373_impamount, G::ImportLayout, QStringLiteral("匯入格式: 發票金額"), QStringLiteral("10 個字元, 不存檔")},
        {&mark383_imptax, G::ImportLayout, QStringLiteral("匯入格式: 稅金"), QStringLiteral("10 個字元, 不存檔")},

        // First string: read only by library routines.
        {&mark21_sqldialect, G::LibraryOnly, QStringLiteral("SQL 伺服器檢視的最末筆查詢"),
         QStringLiteral("\"2\" Oracle 寫法; 其他: SQL Server")},
        {&mark55_listrows, G::LibraryOnly, QStringLiteral("試算表清單每頁列數"), QStringLiteral("三位數; \"000\" 為 60")},
        {&mark58_exporttype, G::LibraryOnly, QStringLiteral("舊報表輸出到檔案的種類"),
         QStringLiteral("\"1\" 試算表清單; \"3\" 文字檔; \"0\" 同 3")},
        {&mark60_printer, G::LibraryOnly, QStringLiteral("印表機選擇"),
         QStringLiteral("\"0\" 平台的印表機設定視窗; 其他: 平台的印表機挑選")},
        {&mark76_softdelete, G::LibraryOnly, QStringLiteral("SQL 伺服器檢視的刪除"),
         QStringLiteral("\"1\" 主檔記錄標記刪除日期而不刪除; 其他: 刪除")},
        {&mark77_excelhide, G::LibraryOnly, QStringLiteral("試算表填寫時是否顯示"),
         QStringLiteral("\"0\" 顯示; 其他: 隱藏")},
        {&mark78_pagerange, G::LibraryOnly, QStringLiteral("選擇頁數"),
         QStringLiteral("\"1\" 列印前詢問列印頁數; 其他: 全部頁數")},
        {&mark81_commitretry, G::LibraryOnly, QStringLiteral("SQL 交易模式及確認的重試次數"),
         QStringLiteral("三位數; \"000\" 為 20")},
        {&mark92_paperset, G::LibraryOnly, QStringLiteral("印表機紙張設定複製到報表檔"),
         QStringLiteral("\"0\" 不複製; 其他: 複製")},
        {&mark101_sqlretry, G::LibraryOnly, QStringLiteral("SQL 查詢重試上限"), QStringLiteral("三位數; \"000\" 不限")},
        {&mark107_showchanges, G::LibraryOnly, QStringLiteral("參數異動報告"), QStringLiteral("\"!\" 顯示; 其他: 不顯示")},
        {&mark250_xqtydec, G::LibraryOnly, QStringLiteral("銷貨資料交換匯入: 數量小數"),
         QStringLiteral("一位數; 非數字為 0; 與參數 237 的第 14 字共用"), &mark237_totalname},
        {&mark251_xpridec, G::LibraryOnly, QStringLiteral("銷貨資料交換匯入: 單價小數"),
         QStringLiteral("一位數; 非數字為 0; 與參數 237 的第 15 字共用"), &mark237_totalname},
        {&mark252_xamtdec, G::LibraryOnly, QStringLiteral("銷貨資料交換匯入: 金額小數"),
         QStringLiteral("一位數; 非數字為 0; 與參數 237 的第 16 字共用"), &mark237_totalname},
        {&mark271_xpricesource, G::LibraryOnly, QStringLiteral("銷貨資料交換匯入: 售價來源"),
         QStringLiteral("\"0\" 標準售價; \"1\" 客戶最近售價; \"2\" 標準售價 x 客戶折數; \"3\" 標準售價 x 貨品折數; \"4\" 標準售價; "
                        "其他: 照匯入; 與參數 257 的第 15 字共用"),
         &mark257_erpstockdir},

        // First string: point of sale.
        {&mark274_nowholesale, G::PointOfSale, QStringLiteral("批發價等級"),
         QStringLiteral("\"0\" 無批發價等級; 其他: 依客戶等級取貨品售價; 與參數 272 共用"), &mark272_impcustname},
        {&mark328_stdcost, G::PointOfSale, QStringLiteral("銷貨成本取標準成本"),
         QStringLiteral("\"0\" 貨品的標準成本 scost; 其他: 貨品的成本 cost; 與參數 325 的第 4 字共用"), &mark325_importfile},

        // Second string.
        {&mark2_1_erpstockdir2, G::Second, QStringLiteral("進銷存貨目錄(第 16 至 30 字)"),
         QStringLiteral("15 個字元; 十五個 \"0\" 顯示為空白")},
        {&mark2_16_erpgldir2, G::Second, QStringLiteral("會計總帳目錄(第 16 至 30 字)"),
         QStringLiteral("15 個字元; 十五個 \"0\" 顯示為空白")},
        {&mark2_31_datecol, G::Second, QStringLiteral("文字匯入: 發票日期起始位置"), QStringLiteral("三位數")},
        {&mark2_34_datelen, G::Second, QStringLiteral("文字匯入: 發票日期擷取字元個數"), QStringLiteral("三位數")},
        {&mark2_37_invnocol, G::Second, QStringLiteral("文字匯入: 發票號碼起始位置"), QStringLiteral("三位數; 字軌二碼加八位數")},
        {&mark2_40_invnolen, G::Second, QStringLiteral("文字匯入: 發票號碼擷取字元個數"), QStringLiteral("三位數")},
        {&mark2_43_othercol, G::Second, QStringLiteral("文字匯入: 其他憑證起始位置"), QStringLiteral("三位數")},
        {&mark2_46_otherlen, G::Second, QStringLiteral("文字匯入: 其他憑證擷取字元個數"), QStringLiteral("三位數")},
        {&mark2_49_salescol, G::Second, QStringLiteral("文字匯入: 銷貨金額起始位置"), QStringLiteral("三位數")},
        {&mark2_52_saleslen, G::Second, QStringLiteral("文字匯入: 銷貨金額擷取字元個數"), QStringLiteral("三位數")},
        {&mark2_55_taxtypecol, G::Second, QStringLiteral("文字匯入: 課稅別起始位置"), QStringLiteral("三位數")},
        {&mark2_58_taxtypelen, G::Second, QStringLiteral("文字匯入: 課稅別擷取字元個數"), QStringLiteral("三位數")},
        {&mark2_61_taxcol, G::Second, QStringLiteral("文字匯入: 營業稅額起始位置"), QStringLiteral("三位數")},
        {&mark2_64_taxlen, G::Second, QStringLiteral("文字匯入: 營業稅額擷取字元個數"), QStringLiteral("三位數")},
        {&mark2_67_buyeridcol, G::Second, QStringLiteral("文字匯入: 統一編號起始位置"), QStringLiteral("三位數")},
        {&mark2_70_buyeridlen, G::Second, QStringLiteral("文字匯入: 統一編號擷取字元個數"), QStringLiteral("三位數")},
        {&mark2_73_formatcol, G::Second, QStringLiteral("文字匯入: 格式起始位置"), QStringLiteral("三位數")},
        {&mark2_76_formatlen, G::Second, QStringLiteral("文字匯入: 格式擷取字元個數"), QStringLiteral("三位數")},
        {&mark2_79_ctmbyid, G::Second, QStringLiteral("客戶代號是否依統編異動"),
         QStringLiteral("\"0\" 是: 客戶代號一律依買受人統編重新帶入; \"1\" 否: 客戶代號空白時才帶入")},
        {&mark2_80_a4lines, G::Second, QStringLiteral("發票列印A4預設筆數"),
         QStringLiteral("二位數; 參數視窗將 \"00\" 存為 \"20\"")},
        {&mark2_82_logopath, G::Second, QStringLiteral("logo路徑"), QStringLiteral("50 個字元; 沒有程式讀取")},
        {&mark2_132_stamppath, G::Second, QStringLiteral("發票章路徑"), QStringLiteral("50 個字元; 沒有程式讀取")},
        {&mark2_182_maxlines, G::Second, QStringLiteral("銷貨發票開立整張筆數"),
         QStringLiteral("二位數; \"00\" 不限制; 超過時不可存檔")},
        {&mark2_184_datelock, G::Second, QStringLiteral("銷貨發票開立發票日期是否可輸入"),
         QStringLiteral("\"0\" 是; \"1\" 否: 一律為今天, 不可修改")},
        {&mark2_185_inpincomplete, G::Second, QStringLiteral("進項發票建立資料不完整是否存檔"),
         QStringLiteral("\"0\" 不可存檔; \"1\" 可: 錯誤改為警告後存檔")},
        {&mark2_186_outincomplete, G::Second, QStringLiteral("銷項發票建立資料不完整是否存檔"),
         QStringLiteral("\"0\" 不可存檔; \"1\" 可: 警告後存檔")},
        {&mark2_187_customsdefault, G::Second, QStringLiteral("銷項發票通關方式預設"),
         QStringLiteral("\"0\" 不預設; \"1\" 非經海關; \"2\" 經海關")},

        // Third to ninth strings: point of sale.
        {&mark3_91_poledisplay, G::PointOfSale, QStringLiteral("客戶顯示器"),
         QStringLiteral("\"1\" 貨品按鈕經序列埠送到客戶顯示器; \"2\" 寫入第二螢幕資料表, 點餐後啟動顯示程式; 其他: 不使用")},
        {&mark3_133_pricesource, G::PointOfSale, QStringLiteral("售價來源"), priceSources()},
        {&mark4_79_pricesource, G::PointOfSale, QStringLiteral("售價來源"), priceSources()},
        {&mark4_80_poledisplay, G::PointOfSale, QStringLiteral("客戶顯示器"), QStringLiteral("\"1\" 使用; 其他: 不使用")},
        {&mark4_81_editonpick, G::PointOfSale, QStringLiteral("點選後修改"), QStringLiteral("\"1\" 是; 其他: 否")},
        {&mark5_206_pricebarcode, G::PointOfSale, QStringLiteral("含價格條碼"), QStringLiteral("\"1\" 使用; 其他: 不使用")},
        {&mark5_207_bcgoodscol, G::PointOfSale, QStringLiteral("條碼: 貨品代號起始位置"), QStringLiteral("二位數")},
        {&mark5_209_bcgoodslen, G::PointOfSale, QStringLiteral("條碼: 貨品代號長度"), QStringLiteral("二位數")},
        {&mark5_211_bcpricecol, G::PointOfSale, QStringLiteral("條碼: 價格起始位置"), QStringLiteral("二位數")},
        {&mark5_213_bcpricelen, G::PointOfSale, QStringLiteral("條碼: 價格長度"), QStringLiteral("二位數")},
        {&mark5_215_bcremcol, G::PointOfSale, QStringLiteral("條碼: 備註起始位置"), QStringLiteral("二位數")},
        {&mark5_217_bcremlen, G::PointOfSale, QStringLiteral("條碼: 備註長度"), QStringLiteral("二位數")},
        {&mark5_394_taxbyline, G::PointOfSale, QStringLiteral("逐筆計稅"), QStringLiteral("\"!\" 是; 其他: 否")},
        {&mark6_55_btncolor, G::PointOfSale, QStringLiteral("調味及套餐按鈕顏色"),
         QStringLiteral("\"1\" 背景色、字型及字色取自按鈕資料; 其他: 預設")},
        {&mark7_84_bomcheck, G::PointOfSale, QStringLiteral("組合品檢查"), QStringLiteral("\"1\" 是; 其他: 否")},
        {&mark7_255_editonpick, G::PointOfSale, QStringLiteral("點選後修改"), QStringLiteral("\"1\" 是; 其他: 否")},
        {&mark7_258_servicepct, G::PointOfSale, QStringLiteral("服務費百分比"), QStringLiteral("五位數, 加在桌位顯示金額; 0 不收")},
        {&mark7_323_openform, G::PointOfSale, QStringLiteral("開桌確認視窗"), QStringLiteral("\"0\" class2; 其他: class3")},
        {&mark7_340_showamount, G::PointOfSale, QStringLiteral("桌位人數顯示金額"), QStringLiteral("\"1\" 是; 其他: 否")},
        {&mark7_350_compactbtn, G::PointOfSale, QStringLiteral("拆桌按鈕精簡排列"), QStringLiteral("\"0\" 精簡; 其他: 一般")},
        {&mark7_367_polelayout, G::PointOfSale, QStringLiteral("客戶顯示器格式"), QStringLiteral("\"0\"、\"1\" 或 \"2\"")},
        {&mark8_317_itemdiscount, G::PointOfSale, QStringLiteral("客戶折扣用於每筆貨品"), QStringLiteral("\"1\" 是; 其他: 否")},
        {&mark8_358_warnpct, G::PointOfSale, QStringLiteral("用餐時間第一警示百分比"), QStringLiteral("二位數; \"00\" 為 80")},
        {&mark8_360_warnpct2, G::PointOfSale, QStringLiteral("用餐時間第二警示百分比"), QStringLiteral("二位數; \"00\" 不警示")},
        {&mark8_362_promo1, G::PointOfSale, QStringLiteral("促銷規則一: 限時銷售"), QStringLiteral("\"1\" 啟用; 其他: 不用")},
        {&mark8_363_promo2, G::PointOfSale, QStringLiteral("促銷規則二: 時段促銷"), QStringLiteral("\"1\" 啟用; 其他: 不用")},
        {&mark8_364_promo3, G::PointOfSale, QStringLiteral("促銷規則三: 數量促銷"), QStringLiteral("\"1\" 啟用; 其他: 不用")},
        {&mark8_365_promo4, G::PointOfSale, QStringLiteral("促銷規則四: 滿額促銷"), QStringLiteral("\"1\" 啟用; 其他: 不用")},
        {&mark8_366_promo5, G::PointOfSale, QStringLiteral("促銷規則五: 搭配促銷"), QStringLiteral("\"1\" 啟用; 其他: 不用")},
        {&mark8_369_noopencheck, G::PointOfSale, QStringLiteral("開桌確認"),
         QStringLiteral("\"0\" 開桌時以視窗確認; 其他: 業務員編號取自 psusermark")},
        {&mark9_299_timedpromo, G::PointOfSale, QStringLiteral("時段促銷"), QStringLiteral("\"1\" 是; 其他: 否")},
        {&mark9_300_promo2, G::PointOfSale, QStringLiteral("第二促銷"), QStringLiteral("\"1\" 是; 其他: 否")},
    };
    // The listing follows topics, not positions: mark250_xqtydec is written after mark366_needno
    // but belongs between parameters 237 and 257. The order matters beyond display, since
    // defaultMarkString() writes in it: the default of 237 goes down first and that of 250 then
    // replaces its 14th character. The sort is stable so that entries at the same place keep their
    // written order.
    std::stable_sort(c.begin(), c.end(), [](const ParamInfo& a, const ParamInfo& b) {
        // Both entries are followed through their pointer without a test, so each entry of the
        // list must name a Param.
        const int sa = stringOrder(a.param->string), sb = stringOrder(b.param->string);
        // The position counts only within one string: position 1 of the tenth string still comes
        // after position 300 of the ninth, because 10 is greater than 9. Equal entries must
        // compare as false both ways, as std::stable_sort requires, so "<" cannot become "<="
        // here.
        return sa != sb ? sa < sb : a.param->position < b.param->position;
    });
    // Addresses of entries may be taken only from the finished catalogue, since the sort moves the
    // entries about inside the vector.
    return c;
}

}  // namespace

const std::vector<ParamInfo>& paramCatalogue()
{
    // Built on the first call, not at program start; the language makes sure that this happens
    // once even when several threads call together. The sort reads the fields of the Params, so
    // these must be initialised before the first call. The vector is const and never grows, which
    // is what keeps the pointers given out by findParam() and paramsAt() valid until the program
    // ends.
    static const std::vector<ParamInfo> catalogue = build();
    return catalogue;
}

const ParamInfo* findParam(const QString& name)
{
    // The index is filled on the first look-up and holds pointers, not copies. Filling it calls
    // paramCatalogue(), so the catalogue is complete before the index is, and at program end it is
    // destroyed after it.
    static const QHash<QString, const ParamInfo*> byName = [] {
        QHash<QString, const ParamInfo*> h;
        // `info` must stay a reference: with a copy, the stored address would be that of a loop
        // variable that is gone after each pass. Names have to be unique, because insert()
        // replaces an earlier entry of the same name and only the last one in catalogue order
        // could then be found.
        for (const ParamInfo& info : paramCatalogue())
            h.insert(QString::fromLatin1(info.param->name), &info);
        return h;
    }();
    // The match is exact, including upper and lower case. An unknown name gives a null pointer, so
    // the caller has to test the result before using it.
    return byName.value(name, nullptr);
}

// Returns a list because stretches may overlap: position 250 of the first string gives both
// mark237_totalname and mark250_xqtydec. They come in catalogue order, so the stretch that starts
// earlier is first. A position that no parameter covers, or an unknown string, gives an empty list
// and not an error.
std::vector<const ParamInfo*> paramsAt(const QString& string, int position)
{
    std::vector<const ParamInfo*> found;
    // Blanks around the name are dropped, so " 2 " finds the second string, and a name of blanks
    // only becomes the empty name of the first.
    const QString s = string.trimmed();
    for (const ParamInfo& info : paramCatalogue()) {
        const Param& p = *info.param;
        // The end is exclusive: parameter 237 with 20 characters covers 237 to 256, and 257
        // already belongs to mark257_erpstockdir. With "<=" the neighbour would be reported as
        // well. A parameter of length 0 would match no position.
        if (QString::fromLatin1(p.string) == s && position >= p.position && position < p.position + p.length)
            found.push_back(&info);
    }
    return found;
}

}  // namespace tav::core
