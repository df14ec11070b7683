// 匯出格式檔範本: 把報表資料的欄位逐筆匯出成 CSV 檔, 再以試算表程式開啟。
// 可用的物件:
//   rptcursor  報表資料: fields() 欄位名稱, count() 筆數, goTop(), skip(), eof(), value(欄位名稱)
//   kv         系統常式: tempfile("F") 暫存檔名, csvLine(值陣列) 一行 CSV,
//              writeText(檔名, 文字) 寫檔(限暫存資料夾), excelopen(檔名) 以試算表開啟, msgbox(訊息)
// 修改下面的 columns 即可選擇要匯出的欄位與標題, 例如:
//   var columns = [["recpno", "發票號碼"], ["amount", "銷售額"]];
var columns = rptcursor.fields().map(function (name) { return [name, name]; });

var lines = [kv.csvLine(columns.map(function (c) { return c[1]; }))];
for (rptcursor.goTop(); !rptcursor.eof(); rptcursor.skip())
    lines.push(kv.csvLine(columns.map(function (c) { return rptcursor.value(c[0]); })));

var file = kv.tempfile("F") + ".csv";
if (kv.writeText(file, "\uFEFF" + lines.join("\r\n") + "\r\n"))
    kv.excelopen(file);
