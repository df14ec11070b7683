/*
 * Fills a work list of output invoices from a file, lets the user correct it in a grid and saves
 * it. The list lives in the buffered view tranout_sv: lines() reads it out as WorkLine values and
 * showLines() puts a whole list back, so load, save, compute and abandon replace all its rows. One
 * class serves two variants: the older one must start before it loads, the newer one loads first.
 * setButtons and pcondflag carry the step, and the global cHTaxtype carries the last known track
 * class to the grid's track editor.
 */
#include "import/windows/tranout.h"

#include "core/chkid.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/param_catalogue.h"
#include "framework/controls/simple_controls.h"
#include "framework/forms/control_table.h"
#include "framework/grids/xbrowse.h"
#include "import/import_save.h"
#include "import/older_file.h"
#include "platform/store/cursor.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"
#include "registers/entry_save.h"
#include "registers/line_figures.h"
#include "registers/line_rules.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStyle>
#include <QTimer>
#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QItemSelectionModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tav::import::windows {

namespace {

using framework::ControlKind;

// Alias of the work view; the grid, its track editor and the list methods reach the same rows
// through it.
const QString kWork = QStringLiteral("tranout_sv");

QString S(const char* s) { return QString::fromUtf8(s); }

// The entries of a code drop-down: a blank one, then each code followed by its meaning.
QStringList codeItems(const char* table, const char* code, const char* meaning)
{
    QStringList items{QString()};
    // Names of tables and columns cannot be bound as parameters, so they are set into the text;
    // they must be literals, as in the calls here, and not user input.
    QSqlQuery& q = store::connection().prepared(
        QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY line_no, _rid").arg(QLatin1String(code), QLatin1String(meaning), QLatin1String(table)));
    if (q.exec())
        while (q.next())
            items << q.value(0).toString().trimmed() + QLatin1Char(' ') + q.value(1).toString().trimmed();
    q.finish();
    return items;
}

// A blank key gives an empty text without a query. The grid's name columns call this for a row's
// value, so a name shown there costs a lookup.
QString lookedUp(const char* sql, const QVariant& key)
{
    const QString k = key.toString().trimmed();
    return k.isEmpty() ? QString() : store::connection().scalar(QString::fromUtf8(sql), {k}).toString();
}

// The grid's columns, in order; the two name columns are read from the masters.
std::vector<framework::GridColumn> gridColumns(bool older)
{
    // The order is a contract: the column constants below, the digits of pbrowmark and the column
    // tests in cellChanged all count from it. The two names are derived from ctmno and wakerno
    // through the callbacks.
    std::vector<framework::GridColumn> columns{{S("line_no"), S("項次")},
            {S("recpdate"), S("發票日期")},
            {S("recphead"), S("字軌")},
            {S("recpno3"), S("發票號碼")},
            {S("amount"), S("銷貨金額")},
            {S("tax"), S("營業稅額")},
            {S("idno"), S("買受人統編")},
            {S("ctmno"), S("買受人名稱"),
             [](const framework::GridRow& r) { return lookedUp("SELECT ctmname FROM st.ctm WHERE ctmno = ? LIMIT 1", r(S("ctmno"))); }},
            {S("tradeno"), S("參考單號")},
            {S("ttype"), S("銷售型態")},
            {S("wakerno"), S("經辦人代號")},
            {S("wakerno"), S("經辦人名稱"),
             [](const framework::GridRow& r) { return lookedUp("SELECT wakename FROM waker WHERE wakerno = ? LIMIT 1", r(S("wakerno"))); }},
            {S("taxno"), S("課稅別")},
            {S("mnote"), S("說明")},
            {S("recpfmt"), S("格式")}};
    if (older)
        columns.pop_back();   // one format for every line: no format column
    return columns;
}
// Zero-based positions in gridColumns; a column added or moved there must be followed here.
constexpr int kTrackColumn = 2, kNumberColumn = 3, kAmountColumn = 4, kIdColumn = 6, kTaxTypeColumn = 12, kFormatColumn = 14;

// The track class of the grid's drop-down by a format: "3" or "2" the tracks of that class of
// the line's period, "13" or "12" of any period, "1" every track; empty: the class it had.
QString trackClassOf(const QString& recpfmt)
{
    // An unlisted or blank format gives an empty string, which the track editor takes as the sign
    // to use the class in cHTaxtype.
    static const QHash<QString, QString> classes{{"31", "3"}, {"35", "3"}, {"32", "2"}, {"33", "13"},
                                                 {"34", "12"}, {"36", "1"}, {"37", "1"}, {"38", "1"}};
    return classes.value(recpfmt.trimmed());
}

// The tracks the drop-down offers for a class and a line's invoice date, each with its remark.
QStringList trackItems(const QString& cls, const QDate& date)
{
    QString sql = QStringLiteral("SELECT DISTINCT recphead, rem FROM rphitem");
    QVariantList params;
    // Class "3" or "2" limits by type and by the period of the date. Class "13" or "12" has the
    // type as its last digit, so "13" searches type "3" whatever the period. Another class adds no
    // condition.
    if (cls == QLatin1String("3") || cls == QLatin1String("2")) {
        sql += QStringLiteral(" WHERE taxtype = ? AND monthno = ?");
        params << cls << core::getdtoym(date, 9, 9);
    } else if (cls == QLatin1String("13") || cls == QLatin1String("12")) {
        sql += QStringLiteral(" WHERE taxtype = ?");
        params << cls.right(1);
    }
    QStringList items{QString()};
    QSqlQuery& q = store::connection().prepared(sql + QStringLiteral(" ORDER BY recphead"));
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
    if (q.exec())
        while (q.next())
            items << q.value(0).toString().trimmed() + QLatin1Char(' ') + q.value(1).toString().trimmed();
    q.finish();
    return items;
}

// A drop-down cell of codes; the code at the head of the chosen entry is what the cell keeps
// (the field's width cuts the meaning off).
QWidget* codeCell(QWidget* parent, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    c->addItems(items);
    return c;
}

// Both variants share the first controls; the older one then asks for folder and file name, the
// newer for options, file form and a full path. The names are the keys that text() and setValue
// use in this window, so a renamed control must be renamed there too.
framework::ControlTable headerControls(bool older)
{
    framework::ControlTable table{
        {.kind = ControlKind::fgetkey, .name = "titleno", .label = "公司代號", .width = 10,
         .lookup = {.picker = "seekcompany", .table = "company", .order = "titlen", .key = "titleno"}, .place = {.row = 0, .column = 0}},
        {.kind = ControlKind::getkey, .name = "datadate", .label = "登錄日期", .width = 10, .place = {.row = 0, .column = 1}},
        {.kind = ControlKind::getkey, .name = "monthno", .label = "申報年月", .width = 10, .place = {.row = 1, .column = 0}},
        {.kind = ControlKind::fgetkey, .name = "oldbillno", .label = "原  序  號", .width = 10,
         .lookup = {.picker = "seektrecp", .table = "trecp", .order = "trecpn", .key = "billno"}, .place = {.row = 1, .column = 1}},
        {.kind = ControlKind::fgetkey, .name = "billno", .label = "序        號", .width = 10,
         .lookup = {.picker = "seektrecp", .table = "trecp", .order = "trecpn", .key = "billno", .mainkey = true},
         .place = {.row = 2, .column = 0}},
        {.kind = ControlKind::combo, .name = "recpfmt", .label = older ? "格式" : "格    式", .items = codeItems("rpfmt2", "recpfmt", "rem"),
         .place = {.row = 3, .column = 0}},
        {.kind = ControlKind::combo, .name = "taxno", .label = "課稅別", .items = codeItems("tax", "taxno", "taxname"),
         .place = {.row = 3, .column = 1}},
    };
    if (older) {
        table.push_back({.kind = ControlKind::getkey, .name = "folder", .label = "匯入路徑+檔名", .width = 15, .place = {.row = 4, .column = 0}});
        table.push_back({.kind = ControlKind::getkey, .name = "name", .label = "\\", .width = 8, .place = {.row = 4, .column = 1}});
        return table;
    }
    framework::ControlTable files{
        {.kind = ControlKind::chkbox, .name = "deftax", .label = "預設稅別", .place = {.row = 4, .column = 0}},
        {.kind = ControlKind::chkbox, .name = "deffmt", .label = "預設格式", .place = {.row = 4, .column = 1}},
        {.kind = ControlKind::chkbox, .name = "ctmcode", .label = "客戶代號轉統編", .place = {.row = 5, .column = 0}},
        {.kind = ControlKind::chkbox, .name = "today", .label = "發票日期預設今天", .place = {.row = 5, .column = 1}},
        {.kind = ControlKind::opkey, .name = "form", .label = "匯入格式", .items = {"TXT", "CSV", "XLS"}, .place = {.row = 6, .column = 0}},
        {.kind = ControlKind::getkey, .name = "path", .label = "檔案位置", .width = 254, .place = {.row = 6, .column = 1}},
    };
    table.insert(table.end(), files.begin(), files.end());
    return table;
}

// The code at the head of a drop-down entry ("31 三聯式" gives "31").
QString codeOf(const QString& entry) { return entry.section(QLatin1Char(' '), 0, 0).trimmed(); }

QString dateText(const QDate& d) { return core::dateText(d); }

}  // namespace

Tranout::Tranout(ImportVariant variant) : stdforms(QStringLiteral("tranout")), m_variant(variant)
{
    core::Init(2);
    setWindowTitle(S("銷項發票資料建立系統"));
    pcondflag = older() ? framework::COND_IDLE : framework::COND_EDIT;
    // Clears a track class left by an earlier window, as the global outlives each one.
    core::globals().setText(QStringLiteral("cHTaxtype"), QString());

    auto* header = new QGridLayout;
    m_controls = framework::layOutControls(this, header, headerControls(older()));
    for (const char* list : {"recpfmt", "taxno"})   // the meanings may be long: the lists show a part
        if (auto* c = m_controls->control<framework::combo>(QString::fromLatin1(list))) {
            c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            c->setMinimumContentsLength(16);
        }
    auto* hint = new QLabel(S("*發票日期請依系統參數格式輸入，否則無法匯入 (例=台灣年:0096.05.31,月日年:01/31/2007,年月日:2007/01/31,日月年:25/01/2007)"), this);
    hint->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    // The older window's save, abandon and close are picture buttons.
    auto button = [&](const char* caption, const char* tip, QStyle::StandardPixmap picture = QStyle::SP_CustomBase) {
        auto* b = new framework::scmdbtn(this);
        if (older() && picture != QStyle::SP_CustomBase)
            b->setIcon(style()->standardIcon(picture));
        else
            b->setText(S(caption));
        b->setToolTip(S(tip));
        buttons->addWidget(b);
        return b;
    };
    browseButton = button("瀏覽", "");
    browseButton->setVisible(!older());
    loadButton = button(older() ? "載入資料" : "讀入資料", "匯入資料");
    startButton = button(older() ? "開    始" : "開始", "開始使用本功能");
    saveButton = button("存檔", "存入資料", QStyle::SP_DialogSaveButton);
    abandonButton = button("放棄", "放棄存檔", QStyle::SP_DialogDiscardButton);
    closeButton = button("結束", "結束本功能", QStyle::SP_DialogCloseButton);
    computeButton = button("計算", "");
    buttons->addStretch();

    session().openView(kWork, QString(), store::Buffering::Table);
    if (store::Cursor* work = session().cursor(kWork))
        work->rewriteRows({});   // the work list starts empty and is never written back
    m_grid = new framework::xbrowse(this);
    m_grid->pbrowselect = kWork;
    // One digit for each column, 0 for read-only: the zeros stand at positions 7 and 11, counted
    // from 0. The older grid takes 14 digits, as it has no format column.
    m_grid->pbrowmark = QStringLiteral("111111101110111").left(older() ? 14 : 15);   // the two name columns read-only
    m_grid->setColumns(gridColumns(older()));
    m_grid->setColumnEditor(kTrackColumn, [this](QWidget* parent) {
        // Loaded by the window's format and the line's date each time the cell is entered.
        QString cls = trackClassOf(codeOf(text("recpfmt")));
        // The window's format decides first; when it gives no class, the one remembered from
        // loading or the last edit is used and stored back. With format "31" the class is "3"; if
        // the format is then blanked, it stays "3".
        if (cls.isEmpty())
            cls = core::globals().text(QStringLiteral("cHTaxtype"));
        core::globals().setText(QStringLiteral("cHTaxtype"), cls);
        store::Cursor* work = session().cursor(kWork);
        return codeCell(parent, trackItems(cls, work ? work->value(QStringLiteral("recpdate")).toDate() : QDate()));
    });
    m_grid->setColumnEditor(kTaxTypeColumn, [](QWidget* parent) { return codeCell(parent, codeItems("tax", "taxno", "taxname")); });
    if (!older())
        m_grid->setColumnEditor(kFormatColumn, [](QWidget* parent) { return codeCell(parent, codeItems("rpfmt2", "recpfmt", "rem")); });

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(header);
    lay->addWidget(hint);
    hint->setVisible(!older());
    lay->addLayout(buttons);
    lay->addWidget(m_grid, 1);

    const QString folder = core::mark(core::param::mark310_importdir).trimmed();
    const QString file = core::mark(core::param::mark325_importfile).trimmed();
    if (older()) {
        m_controls->setValue(QStringLiteral("folder"), folder);
        m_controls->setValue(QStringLiteral("name"), file);
        header->addWidget(new QLabel(S(".DBF"), this), 4, 2);
        setButtons(false, true, false, false, true);
        setWindowState(Qt::WindowMaximized);
    } else {
        m_controls->setValue(QStringLiteral("form"), 1);
        // Joined as they are, with no separator added, so the folder setting must end with its
        // own.
        m_controls->setValue(QStringLiteral("path"), folder + file);
        m_controls->setValue(QStringLiteral("datadate"), dateText(core::globals().get(QStringLiteral("_xtoday")).toDate()));
        setButtons(true, false, false, false, true);
    }

    connect(loadButton, &QPushButton::clicked, this, &Tranout::load);
    connect(browseButton, &QPushButton::clicked, this, &Tranout::browse);
    connect(startButton, &QPushButton::clicked, this, &Tranout::start);
    connect(saveButton, &QPushButton::clicked, this, &Tranout::save);
    connect(abandonButton, &QPushButton::clicked, this, &Tranout::abandon);
    connect(closeButton, &QPushButton::clicked, this, [this] {
        pcondflag = framework::COND_IDLE;
        release();
    });
    connect(computeButton, &QPushButton::clicked, this, &Tranout::compute);
    // Entering a line's date cell, or the 項次 cell of a line numbered 0, numbers the line by
    // its place in the grid.
    connect(m_grid->Grid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
        if (!now.isValid() || now.column() > 1 || !m_grid->editable())
            return;
        const QModelIndex number = m_grid->model()->index(now.row(), 0);
        // The date column always writes the number, the number column only over 0 or an empty
        // value: the third row, index 2, gets 3. cellChanged has no case for column 0, so the
        // write sets off no further change.
        if (now.column() == 1 || m_grid->model()->value(now.row(), 0).toDouble() == 0)
            m_grid->model()->setData(number, now.row() + 1, Qt::EditRole);
    });
    connect(m_grid->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex&) { cellChanged(from.row(), from.column()); });
    m_grid->refreshControl();
}

QString Tranout::text(const char* control) const { return m_controls->value(QString::fromLatin1(control)).toString(); }

// Browse and compute are not among these states and are left as they are.
void Tranout::setButtons(bool loadOn, bool startOn, bool saveOn, bool abandonOn, bool closeOn)
{
    loadButton->setEnabled(loadOn);
    startButton->setEnabled(startOn);
    saveButton->setEnabled(saveOn);
    abandonButton->setEnabled(abandonOn);
    closeButton->setEnabled(closeOn);
}

QList<WorkLine> Tranout::lines() const
{
    QList<WorkLine> out;
    // session() is not const, hence the cast. The walk moves the view's current row to the end;
    // showLines sets it back to the top.
    store::Cursor* work = const_cast<Tranout*>(this)->session().cursor(kWork);
    for (bool more = work && work->goTop(); more && !work->eof(); more = work->skip(1))
        out.append(lineOfRow(*work));
    return out;
}

void Tranout::showLines(const QList<WorkLine>& lines)
{
    store::Cursor* work = session().cursor(kWork);
    if (!work)
        return;
    std::vector<QVariantList> rows;
    for (const WorkLine& w : lines)
        rows.push_back(rowOfLine(*work, w));
    // A failed write is reported, yet the cursor and the grid are still reset, so the screen shows
    // what the view holds.
    if (!work->rewriteRows(rows))
        ui::msgbox(QStringLiteral("W") + work->lastError());
    work->goTop();
    m_grid->refreshControl();
}

void Tranout::loadOlder()
{
    // The order is file present, consent to overwrite, then reading into staging. The list is
    // touched only after all three, so a refusal leaves it whole.
    const QString path = olderFilePath(text("folder"), text("name"));
    if (!QFileInfo(path).isFile()) {
        ui::msgbox(S("S找不到銷貨資料匯入的檔名"));
        return;
    }
    if (!lines().isEmpty() && ui::msgbox(S("Y會覆蓋資料確定否?")) != ui::IDYES)
        return;
    const QString format = codeOf(text("recpfmt"));
    const Staging staged = loadOlderFile(path, format, codeOf(text("taxno")));
    if (!staged.error.isEmpty()) {
        ui::msgbox(staged.error);   // the list stays as it was
        return;
    }
    // A format without a class keeps the one already remembered, since the track editor falls back
    // on it.
    if (!formatClass(format).isEmpty())
        core::globals().setText(QStringLiteral("cHTaxtype"), formatClass(format));
    showLines(staged.lines);
}

void Tranout::load()
{
    if (older()) {
        loadOlder();
        return;
    }
    // The option number is cast unchecked; the test below refuses a number outside the three
    // forms.
    const auto form = SaleForm(m_controls->value(QStringLiteral("form")).toInt());
    const QString path = text("path").trimmed();
    if (form != SaleForm::Txt && form != SaleForm::Csv && form != SaleForm::Xls) {
        ui::msgbox(S("S須選擇標準型態"));
        return;
    }
    // The file is checked before the overwrite question, so consent is not asked for a file that
    // is refused anyway.
    const QString refusal = checkSaleFile(form, path);
    if (!refusal.isEmpty()) {
        ui::msgbox(refusal);
        return;
    }
    if (!lines().isEmpty() && ui::msgbox(S("Y會覆蓋資料確定否?")) != ui::IDYES)
        return;
    LoadOptions o;
    o.defaultTaxType = m_controls->value(QStringLiteral("deftax")).toBool();
    o.defaultFormat = m_controls->value(QStringLiteral("deffmt")).toBool();
    o.customerCode = m_controls->value(QStringLiteral("ctmcode")).toBool();
    o.today = m_controls->value(QStringLiteral("today")).toBool();
    o.taxno = codeOf(text("taxno"));
    o.recpfmt = codeOf(text("recpfmt"));
    Staging staged = loadSaleFile(form, path, o);
    if (!staged.error.isEmpty()) {
        ui::msgbox(staged.error);   // the list and the buttons stay as they were
        return;
    }
    // Each line with a known class overwrites the global, so the last such line decides. If the
    // classes are "3", "2" and empty, "2" remains.
    for (const WorkLine& w : staged.lines) {
        const QString cls = formatClass(w.value(WorkField::Recpfmt).toString());
        if (!cls.isEmpty())
            core::globals().setText(QStringLiteral("cHTaxtype"), cls);
    }
    showLines(staged.lines);
    // Loading stays off until the lines are saved or given up.
    setButtons(false, true, true, true, true);
    if (!staged.note.isEmpty())
        ui::msgbox(staged.note);
}

void Tranout::browse()
{
    const QString chosen = ui::ask({ui::PromptKind::OpenFile, QChar(), S("請選擇欲匯入之資料檔"), QString(), QString()}, [this] {
                               return QVariant(QFileDialog::getOpenFileName(this, S("請選擇欲匯入之資料檔"), text("path"), S("* (*)")));
                           }).toString();
    m_controls->setValue(QStringLiteral("path"), chosen);
}

void Tranout::start()
{
    pcondflag = framework::COND_NEW;
    // In the older window the list is emptied and loading comes next; in the newer one the lines
    // are already loaded and must survive, so only the buttons change.
    if (older()) {
        setButtons(true, false, true, true, false);
        showLines({});
    } else {
        setButtons(false, false, true, true, false);
    }
    // The old serial, the file fields and the options keep their values, so the same settings
    // serve the next batch.
    for (const char* box : {"billno", "titleno", "datadate", "monthno", "recpfmt", "taxno"})
        m_controls->setValue(QString::fromLatin1(box), QString());
    QWidget* serial = m_controls->entryWidget(QStringLiteral("billno"));
    // With this parameter "0" the serial is only a preview and is locked; save() later puts the
    // one really given in its place. Otherwise the user types it.
    if (core::markIs(core::param::mark306_outregmode, "0")) {
        m_controls->setValue(QStringLiteral("billno"), registers::previewSerial(registers::Register::Output));
        serial->setEnabled(false);
    } else {
        serial->setEnabled(true);
        serial->setFocus();
    }
    const QDate today = core::globals().get(QStringLiteral("_xtoday")).toDate();
    m_controls->setValue(QStringLiteral("datadate"), dateText(today));
    // Parameter 31 as "0" means years of the Taiwan calendar, 1911 behind the Gregorian. May 2024
    // gives "11305" there and "202405" otherwise; the month is padded to two digits.
    const int year = core::markIs(core::param::mark31_datefmt, "0") ? today.year() - 1911 : today.year();
    m_controls->setValue(QStringLiteral("monthno"), QString::number(year) + QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0')));
    refreshForm();
}

void Tranout::save()
{
    ImportHeader h;
    h.datadate = core::textDate(text("datadate"));
    h.billno = text("billno");
    h.titleno = text("titleno");
    h.monthno = text("monthno");
    h.oldBillno = text("oldbillno");
    h.olderFile = older();
    h.defaultTaxType = m_controls->value(QStringLiteral("deftax")).toBool();
    h.defaultFormat = m_controls->value(QStringLiteral("deffmt")).toBool();
    h.taxno = codeOf(text("taxno"));
    h.recpfmt = codeOf(text("recpfmt"));
    QList<WorkLine> work = lines();
    const ImportSave out = saveImport(h, work, registers::msgboxPrompter());
    showLines(work);   // the save's changes stay in the list, saved or not
    // Done before the result is tested, so the box is also emptied when the save did not succeed.
    if (out.periodCleared)
        m_controls->setValue(QStringLiteral("monthno"), QString());
    if (out.result == registers::SaveResult::Failed && older())
        pcondflag = framework::COND_EDIT;
    // Without success the serial and the buttons stay, so the user can correct the lines and save
    // again.
    if (out.result != registers::SaveResult::Saved)
        return;
    // A batch may be given several serials; the first is shown, and value(0) is empty if there is
    // none.
    m_controls->setValue(QStringLiteral("billno"), out.billnos.value(0));
    if (older()) {
        pcondflag = framework::COND_IDLE;
        setButtons(false, true, false, false, true);
    } else {
        setButtons(true, true, false, false, true);
    }
    refreshForm();
}

void Tranout::abandon()
{
    if (older()) {
        pcondflag = framework::COND_IDLE;
        setButtons(false, true, false, false, true);
    } else {
        setButtons(true, true, false, false, true);
    }
    for (const char* box : {"billno", "titleno", "monthno", "recpfmt", "taxno", "datadate"})
        m_controls->setValue(QString::fromLatin1(box), QString());
    showLines({});
}

void Tranout::compute()
{
    if (ui::msgbox(S("Y此功能會搜尋，符合 [(1).格式=31, (2).統一編號=空白]，自動把稅金加入銷貨金額內，稅金填入0，請確定資料正確性，做完後無法回覆，確定嗎?")) !=
        ui::IDYES)
        return;
    QList<WorkLine> work = lines();
    // mergeTaxIntoAmount works on its own line type, so the four figures are copied out in list
    // order, and amount and tax are copied back by index. By the rule in the question, format 31
    // with a blank ID, amount 1000 and tax 50 becomes amount 1050 and tax 0.
    std::vector<registers::MergeLine> figures;
    for (const WorkLine& w : work)
        figures.push_back({w.text(WorkField::Recpfmt), w.text(WorkField::Idno), w.value(WorkField::Amount).toDouble(), w.value(WorkField::Tax).toDouble()});
    // Pointers are taken only once the vector is full, as a growing vector would move its elements
    // and leave them dangling.
    QList<registers::MergeLine*> pointers;
    for (registers::MergeLine& m : figures)
        pointers.append(&m);
    const int changed = registers::mergeTaxIntoAmount(pointers);
    for (qsizetype i = 0; i < work.size(); ++i) {
        work[i][WorkField::Amount] = figures[size_t(i)].amount;
        work[i][WorkField::Tax] = figures[size_t(i)].tax;
    }
    showLines(work);
    ui::msgbox(S("S執行完畢，共處理 [ ") + QString::number(changed) + S(" ] 筆資料"));
}

void Tranout::cellChanged(int row, int column)
{
    store::Cursor* work = session().cursor(kWork);
    // moveTo makes the edited row current, because value() and replace() work on the view's
    // current row.
    if (!work || !m_grid->model()->moveTo(row))
        return;
    auto value = [&](const char* f) { return work->value(QString::fromLatin1(f)).toString().trimmed(); };
    // A refused cell keeps the cursor: it is made current again once the grid has moved on.
    const auto stay = [this, row, column] {
        // The window is the timer's context, so the call is dropped if the window is gone by then.
        QTimer::singleShot(0, this, [this, row, column] { m_grid->Grid1->setCurrentIndex(m_grid->model()->index(row, column)); });
    };
    if (column == kNumberColumn) {
        // Only the length is tested: blank and 8 characters pass, 7 or 9 get the message. The text
        // stays in the row.
        const int size = value("recpno3").size();
        if (size != 0 && size != 8) {
            ui::msgbox(S("W發票號碼需 8 個字串"));
            stay();
        }
    } else if (column == kAmountColumn && value("taxno") == QLatin1String("1")) {
        // Only tax type "1" has its tax derived from the amount; for the others a typed tax is
        // left alone.
        work->replace(QStringLiteral("tax"), registers::defaultOutputTax(value("recpfmt"), work->value(QStringLiteral("amount")).toDouble(), false, false));
    } else if (column == kIdColumn) {
        const QString id = value("idno");
        // A wrong ID returns before the lookup, so ctmno keeps its former value. A blank one
        // passes and clears ctmno.
        if (!id.isEmpty() && !core::chkid(QStringLiteral("C"), id)) {
            ui::msgbox(S("W統一編號有錯"));
            stay();
            return;
        }
        // ctmno feeds the buyer name column. An ID that no customer has gives an empty code; with
        // several matches the query takes one, in no set order.
        work->replace(QStringLiteral("ctmno"), id.isEmpty() ? QString() : lookedUp("SELECT ctmno FROM st.ctm WHERE idno = ? LIMIT 1", id));
    }
}

}  // namespace tav::import::windows
