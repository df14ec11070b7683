/*
 * Shows the program's settings on four tabbed pages and writes them back when the user confirms.
 * The page builders create each control from a stored parameter and record the pair in a list;
 * confirm() walks those lists, puts the values into the globals and then writes the settings file,
 * restoring the globals if that fails. The number counters stand apart: they live in tables and
 * are written as soon as their box is left, so quitting does not undo them. The colour is held in
 * the sample until confirmation.
 */
#include "core/windows/setmark.h"

#include "framework/base/form_colour.h"

#include "core/globals.h"
#include "core/param_catalogue.h"
#include "core/settings_file.h"
#include "core/windows/login_lockout.h"
#include "core/windows/setmark_box.h"
#include "core/windows/setmark_values.h"
#include "framework/controls/bar_button.h"
#include "framework/controls/simple_controls.h"
#include "platform/store/cursor.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>

namespace tav::core::windows {

namespace p = param;

namespace {

// The limit of the temporary folder, used both for the width of its box and for the cut in
// confirm().
constexpr int kTempPathWidth = 30;
constexpr int kFolderWidth = 30;   // a link folder: 15 positions of the first string, 15 of the second

// A grid page: label, control and hint per row.
class PageGrid {
public:
    explicit PageGrid(QWidget* page) : m_grid(new QGridLayout(page)) {}
    void row(const QString& label, QWidget* control, const QString& hint = QString())
    {
        m_grid->addWidget(new QLabel(label), m_row, 0, Qt::AlignTop);
        m_grid->addWidget(control, m_row, 1);
        if (!hint.isEmpty())
            m_grid->addWidget(new QLabel(hint), m_row, 2);
        ++m_row;
    }
    QGridLayout* grid() const { return m_grid; }
    // Gives the row counter itself, so that a page which places its own heading row can move the
    // following rows below it.
    int& at() { return m_row; }

private:
    QGridLayout* m_grid;
    int m_row = 0;
};

// A stored digit as its option group shows it: the digit plus one; no digit, the first.
int shownChoice(const QString& stored, int choices)
{
    // With four choices "2" shows option 3. An empty text, a text of two characters, or "3" where
    // there are only three choices falls back to option 1. confirm() takes the one off again.
    bool ok = false;
    const int d = stored.toInt(&ok);
    return ok && stored.size() == 1 && d >= 0 && d < choices ? d + 1 : 1;
}

}  // namespace

setmark::setmark() : stdforms(QStringLiteral("setmark")), m_pages(new QTabWidget(this))
{
    setWindowTitle(QStringLiteral("系統參數設定處理"));
    pcondflag = framework::COND_EDIT;
    m_pages->setObjectName(QStringLiteral("pageframe1"));
    // The counters are written at once, each by itself (no buffering).
    session().openTable(QStringLiteral("seqno"));
    // The tables must be open before the pages are built, because counterBox() reads its first
    // value from their cursors.
    session().openTable(QStringLiteral("tseqno"));

    // The pages are taller than the main window: each scrolls, the buttons below stay.
    m_pages->addTab(scrolling(firstPage()), QStringLiteral("系統設定(一)"));
    m_pages->addTab(scrolling(secondPage()), QStringLiteral("系統設定(二)"));
    m_pages->addTab(scrolling(numberingPage()), QStringLiteral("單號設定"));
    m_pages->addTab(scrolling(importPage()), QStringLiteral("匯入格式"));
    // The import settings ("匯入設定(用不到)") are not shown: their values are written back
    // as they were read.
    for (const Param* q : {&p::mark2_31_datecol, &p::mark2_34_datelen, &p::mark2_37_invnocol, &p::mark2_40_invnolen,
                           &p::mark2_43_othercol, &p::mark2_46_otherlen, &p::mark2_49_salescol, &p::mark2_52_saleslen,
                           &p::mark2_55_taxtypecol, &p::mark2_58_taxtypelen, &p::mark2_61_taxcol, &p::mark2_64_taxlen,
                           &p::mark2_67_buyeridcol, &p::mark2_70_buyeridlen, &p::mark2_73_formatcol,
                           &p::mark2_76_formatlen})
        m_hiddenLayout.emplace_back(q, mark(*q));

    // The buttons belong to the window and not to a page, so they stay in reach on each tab.
    okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString(), this);
    okButton->setObjectName(QStringLiteral("kvsure"));
    okButton->setToolTip(framework::pictureMeaning("kvsure.bmp"));
    quitButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QString(), this);
    quitButton->setObjectName(QStringLiteral("kvquit"));
    quitButton->setToolTip(framework::pictureMeaning("kvquit.bmp"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(quitButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, &setmark::confirm);
    // Quitting writes no settings; the globals are untouched until confirm() runs.
    connect(quitButton, &QPushButton::clicked, this, &setmark::release);
}

// Builds the radio buttons for a setting stored as one digit. The order of the choices is the
// stored value: the first is 0, the second 1, so reordering them changes the meaning of settings
// already saved. The group is recorded for confirm().
framework::opkey* setmark::optionGroup(const Param& q, const std::vector<const char*>& choices)
{
    auto* g = new framework::opkey(this);
    g->setObjectName(QString::fromLatin1(q.name));
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const QString caption = QString::fromUtf8(choices[i]);
        // Options the group already has are given the new caption; further ones are added.
        if (QRadioButton* b = g->option(int(i) + 1))
            b->setText(caption);
        else
            g->addOption(caption);
    }
    // Set after the options exist, since the value names one of them.
    g->setValue(shownChoice(mark(q), int(choices.size())));
    m_options.push_back({&q, g});
    return g;
}

// Builds a text box as wide as the parameter and records it for confirm(). The text to show is
// passed separately because some callers blank or replace the stored value first; whatever the box
// then holds is stored on confirmation, even if the user never touched it.
WidthBox* setmark::textBox(const Param& q, const QString& shown)
{
    auto* b = new WidthBox(QString::fromLatin1(q.name), q.length, this);
    b->showValue(shown);
    m_texts.push_back({&q, b});
    return b;
}

// Builds the box for a number of decimal places, 0 to 4, and records it so that confirm() stores
// the number as text.
framework::spin* setmark::decimals(const Param& q)
{
    auto* s = new framework::spin(this);
    s->setObjectName(QString::fromLatin1(q.name));
    s->setRange(0, 4);
    s->setValue(markNumber(q));
    m_decimals.emplace_back(&q, s);
    return s;
}

QWidget* setmark::firstPage()
{
    auto* page = new QWidget;
    PageGrid g(page);
    g.row(QStringLiteral("[01]日期型態"), optionGroup(p::mark31_datefmt, {"台灣年", "月日年", "年月日", "日月年"}));
    // The second option is the login switched on: value 2 in the group, "1" when stored. confirm()
    // tests for exactly this pair, so the order must stay.
    g.row(QStringLiteral("[02]密碼檢查"), optionGroup(p::mark40_login, {"不使用", "啟動密碼"}));
    m_sampleLabel = new QLabel(QStringLiteral(" 背   景 "), this);
    m_sampleLabel->setObjectName(QStringLiteral("sample"));
    m_sampleLabel->setAutoFillBackground(true);
    // Needs the sample label to exist, and also sets the colour that confirm() stores if the user
    // never picks another.
    paintSample(framework::settingsFormColour());
    auto* colourButton = new QPushButton(QStringLiteral("更改顏色"), this);
    colourButton->setObjectName(QStringLiteral("changeColour"));
    connect(colourButton, &QPushButton::clicked, this, &setmark::pickColour);
    auto* colour = new QWidget;
    auto* colourRow = new QHBoxLayout(colour);
    colourRow->setContentsMargins(0, 0, 0, 0);
    colourRow->addWidget(m_sampleLabel);
    colourRow->addWidget(colourButton);
    g.row(QStringLiteral("[03]背景顏色"), colour);
    // This path is a global of its own and not a parameter, so the box is kept in a member and
    // stored separately.
    m_tempPath = new WidthBox(QStringLiteral("_xtemppath"), kTempPathWidth, this);
    m_tempPath->showValue(globals().text(QStringLiteral("_xtemppath")));
    g.row(QStringLiteral("[04]暫存目錄"), m_tempPath);
    g.row(QStringLiteral("[05]數量小數"), decimals(p::mark201_qtydec), QStringLiteral("位(0..4)"));
    g.row(QStringLiteral("[06]單價小數"), decimals(p::mark202_pricedec), QStringLiteral("位(0..4)"));
    g.row(QStringLiteral("[07]總價小數"), decimals(p::mark203_amtdec), QStringLiteral("位(0..4)"));
    g.row(QStringLiteral("[08]零稅率清單上貨物或勞務名稱"), textBox(p::mark205_zeroname, mark(p::mark205_zeroname)),
          QStringLiteral("(四個中文字)"));
    g.row(QStringLiteral("[09]銷貨單轉發票"), optionGroup(p::mark214_salesconv, {"總計", "明細", "貨品加總"}));
    g.row(QStringLiteral("[10]發票稅金金額"), optionGroup(p::mark215_taxlock, {"可輸入", "不可自行輸入"}));
    g.row(QStringLiteral("總計貨品代號"), textBox(p::mark237_totalname, blankWhenZeros(mark(p::mark237_totalname))));
    // If blanking changes the stored text, no folder counts as set and the default one is shown.
    // As the box is recorded like the others, confirming then stores that default.
    const QString importDir = mark(p::mark310_importdir);
    g.row(QStringLiteral("[11]銷項資料匯入路徑"),
          textBox(p::mark310_importdir, importDir == blankWhenZeros(importDir) ? importDir : QStringLiteral("\\MORVEX")),
          QStringLiteral("(15個英文字)"));
    g.row(QStringLiteral("[12]銷項資料匯入檔名"), textBox(p::mark325_importfile, blankWhenZeros(mark(p::mark325_importfile))),
          QStringLiteral("(8個英文字，副檔名=DBF)"));
    g.row(QStringLiteral("[13]發票列印是否依經辦人自動帶入"), optionGroup(p::mark217_byclerk, {"否", "是"}));
    g.row(QStringLiteral("[14]異動記錄(銷)"), optionGroup(p::mark104_auditlog, {"不使用", "啟動記錄"}));
    return page;
}

// Builds the second page of settings. Two of its folders are too long for one parameter, so they
// are kept as members and split by confirm() instead of going through textBox().
QWidget* setmark::secondPage()
{
    auto* page = new QWidget;
    PageGrid g(page);
    // Joins the two stored pieces into one text of up to 30 characters. A folder of 20 characters
    // comes as 15 from the first parameter and 5 from the second.
    auto folder = [this](const char* name, const Param& first, const Param& second) {
        auto* b = new WidthBox(QString::fromLatin1(name), kFolderWidth, this);
        b->showValue(mark(first) + blankWhenZeros(mark(second)));
        return b;
    };
    g.row(QStringLiteral("[01]ERP進銷存貨連結"), optionGroup(p::mark213_erpstock, {"無", "有"}));
    m_stockDir = folder("erpstockdir", p::mark257_erpstockdir, p::mark2_1_erpstockdir2);
    g.row(QStringLiteral("進銷存貨目錄"), m_stockDir, QStringLiteral("(30個英文字)"));
    g.row(QStringLiteral("[02]ERP會計總帳連結"), optionGroup(p::mark333_erpgl, {"無", "有"}));
    m_ledgerDir = folder("erpgldir", p::mark334_erpgldir, p::mark2_16_erpgldir2);
    g.row(QStringLiteral("會計總帳目錄"), m_ledgerDir, QStringLiteral("(30個英文字)"));
    g.row(QStringLiteral("[03]取發票號碼原則"), optionGroup(p::mark350_manualno, {"由系統依流水號取得", "自行輸入"}),
          QStringLiteral("(每期的條件要固定，不可二者混用)"));
    g.row(QStringLiteral("[04]發票作廢是否可刪除與修改"), optionGroup(p::mark351_voidedit, {"不可以", "可以"}));
    g.row(QStringLiteral("[05] 申報書 401、403 表是否要套表"), optionGroup(p::mark352_preprinted, {"不套表", "套表"}));
    g.row(QStringLiteral("[06] 銷項發票處理系統是否顯示發票序號"), optionGroup(p::mark216_showseq, {"否", "是"}));
    // Here "yes" comes first, so yes is stored as 0 and no as 1, the reverse of most yes/no
    // settings on these pages.
    g.row(QStringLiteral("[07] 客戶代號是否依統編異動"), optionGroup(p::mark2_79_ctmbyid, {"是", "否"}));
    g.row(QStringLiteral("[08]發票列印A4預設筆數"), textBox(p::mark2_80_a4lines, mark(p::mark2_80_a4lines)),
          QStringLiteral("筆(00表20筆)"));
    g.row(QStringLiteral("[09]logo路徑"), textBox(p::mark2_82_logopath, mark(p::mark2_82_logopath)));
    g.row(QStringLiteral("[10]發票章路徑"), textBox(p::mark2_132_stamppath, mark(p::mark2_132_stamppath)));
    // "00" is kept as typed here and means no limit, unlike the A4 line count above, where
    // confirm() turns it into 20.
    g.row(QStringLiteral("[11]銷貨發票開立整張筆數"), textBox(p::mark2_182_maxlines, mark(p::mark2_182_maxlines)),
          QStringLiteral("筆(00表不限制)"));
    // Yes is again the first choice and stored as 0.
    g.row(QStringLiteral("[12] 銷貨發票開立發票日期是否可輸入"), optionGroup(p::mark2_184_datelock, {"是", "否"}));
    g.row(QStringLiteral("[13] 進項發票建立資料不完整是否存檔"), optionGroup(p::mark2_185_inpincomplete, {"不可存檔", "可"}));
    g.row(QStringLiteral("[14] 銷項發票建立資料不完整是否存檔"), optionGroup(p::mark2_186_outincomplete, {"不可存檔", "可"}));
    g.row(QStringLiteral("[15] 銷項發票通關方式預設"), optionGroup(p::mark2_187_customsdefault, {"不預設", "非經海關", "經海關"}));
    return page;
}

// Builds one row for each kind of number: how it is formed, its prefix and its present counter.
// The first two are settings that wait for confirm(), while the counter is written on its own.
QWidget* setmark::numberingPage()
{
    auto* page = new QWidget;
    PageGrid g(page);
    int col = 0;
    for (const char* head : {"單號名稱", "功能選擇", "起始字元", "目前編號"})
        g.grid()->addWidget(new QLabel(QString::fromUtf8(head)), 0, col++);
    // The parameters are held by reference on purpose. optionGroup() and textBox() keep their
    // addresses after this function returns, so a copy in this local array would leave them
    // pointing at nothing.
    struct Row {
        const char* label;
        const Param& mode;
        const Param& prefix;
        const char* table;
        const char* field;
    } rows[] = {
        {"[01]銷退序號", p::mark302_salesretmode, p::mark303_salesretprefix, "tseqno", "outpbseqno"},
        {"[02]進退序號", p::mark304_purretmode, p::mark305_purretprefix, "seqno", "inpbseqno"},
        {"[03]自動發票", p::mark300_setnomode, p::mark301_setnoprefix, "seqno", "recpseqno"},
        {"[04]銷項發票", p::mark306_outregmode, p::mark307_outregprefix, "seqno", "outpseqno"},
        {"[05]進項發票", p::mark308_inregmode, p::mark309_inregprefix, "seqno", "inpseqno"},
    };
    // Row 0 holds the headings.
    int r = 1;
    for (const Row& row : rows) {
        g.grid()->addWidget(new QLabel(QString::fromUtf8(row.label)), r, 0);
        g.grid()->addWidget(optionGroup(row.mode, {"流水號", "自定", "年月日", "年月"}), r, 1);
        g.grid()->addWidget(textBox(row.prefix, mark(row.prefix)), r, 2);
        g.grid()->addWidget(counterBox(QString::fromLatin1(row.table), QString::fromLatin1(row.field)), r, 3);
        ++r;
    }
    return page;
}

// Shows the field names used by the import without making them settable. The boxes are created
// directly and not through textBox(), which would record them and have confirm() store them.
QWidget* setmark::importPage()
{
    auto* page = new QWidget;
    PageGrid g(page);
    int col = 0;
    for (const char* head : {"欄位意義", "欄位名稱", "欄位說明"})
        g.grid()->addWidget(new QLabel(QString::fromUtf8(head)), 0, col++);
    g.grid()->addWidget(new QLabel(QStringLiteral("隱藏不使用")), 0, col);
    // The headings were placed in row 0 by hand, so the rows added through row() must start at 1.
    g.at() = 1;
    struct Row {
        const char* caption;
        const Param& param;
        const char* hint;
    } rows[] = {
        {"發票號碼", p::mark353_impinvno, "(字軌+號碼=10碼,字元型態))(10個英文字)"},
        {"發票日期", p::mark363_impdate, "('2001/12/31',字元型態)(10個英文字)"},
        {"發票金額", p::mark373_impamount, "(含稅,字元型態)(10個英文字)"},
        {"稅        金", p::mark383_imptax, "(字元型態)(10個英文字)"},
        {"客戶名稱", p::mark272_impcustname, "(字元型態)(10個英文字)"},
        {"統一編號", p::mark282_impbuyerid, "(字元型態)(10個英文字)"},
    };
    for (const Row& row : rows) {
        // Shown only: nothing typed here is stored.
        auto* b = new WidthBox(QString::fromLatin1(row.param.name), row.param.length, this);
        b->showValue(blankWhenZeros(mark(row.param)));
        g.row(QString::fromUtf8(row.caption), b, QString::fromUtf8(row.hint));
    }
    return page;
}

// Builds the box for one counter, filled from the first record of its table. Without a cursor, or
// with an empty table, the box starts blank but can still be typed in; writeCounter() then deals
// with the missing cursor or record.
WidthBox* setmark::counterBox(const QString& table, const QString& field)
{
    auto* b = new WidthBox(field, 10, this);
    if (store::Cursor* c = session().cursor(table)) {
        c->goTop();
        b->showValue(c->eof() ? QString() : c->value(field).toString());
    }
    m_counters.push_back({table, field, b});
    // Copied for the lambda, because a reference into the vector would dangle when a later counter
    // makes it grow.
    const Counter counter = m_counters.back();
    // The signal comes on Enter and when the box loses the focus, so a counter is written without
    // the confirm button.
    connect(b, &QLineEdit::editingFinished, this, [this, counter] { writeCounter(counter); });
    return b;
}

// Stores one counter in the first record of its table. The cursor is asked for anew on each call,
// and a failure is reported without closing the window. An empty table first gets a record, then
// the value.
void setmark::writeCounter(const Counter& c)
{
    store::Cursor* cursor = session().cursor(c.table);
    if (!cursor) {
        ui::msgbox(QStringLiteral("W編號檔案無法開啟: ") + c.table + QStringLiteral("\r") + session().lastError());
        return;
    }
    cursor->goTop();
    const QString typed = c.box->text().trimmed();
    // Leaving the box without a change also ends up here; an equal value needs no write.
    if (!cursor->eof() && cursor->value(c.field).toString().trimmed() == typed)
        return;
    // One statement per change: number taking reads and advances a counter inside its
    // own transaction, which this write never falls into.
    const bool ok = (!cursor->eof() || cursor->append()) && cursor->replace(c.field, typed);
    if (!ok)
        ui::msgbox(QStringLiteral("W目前編號無法寫入: ") + cursor->lastError());
}

// Keeps the colour for confirm() and shows it on the label. The label paints it only because its
// background is set to be filled.
void setmark::paintSample(const QColor& colour)
{
    m_sample = colour;
    QPalette pal = m_sampleLabel->palette();
    pal.setColor(QPalette::Window, colour);
    m_sampleLabel->setPalette(pal);
}

// Lets the user choose a form colour and shows it on the sample; nothing is stored yet.
void setmark::pickColour()
{
    // The picker starts at the stored colour, not at the sample's present one.
    const QColor start = framework::settingsFormColour();
    const QVariant chosen = ui::ask(
        ui::Prompt{ui::PromptKind::Other, QChar(), QStringLiteral("更改顏色"), QStringLiteral("更改顏色"), QVariant()},
        [&]() -> QVariant {
            // A cancelled dialog returns an invalid colour, passed on as an empty answer.
            const QColor c = QColorDialog::getColor(start, this);
            return c.isValid() ? QVariant(c) : QVariant();
        });
    const QColor c = chosen.value<QColor>();
    // Without a usable answer the sample goes back to the stored colour: after picking red, then
    // opening the dialog again and cancelling, red is gone.
    paintSample(chosen.isValid() && c.isValid() ? c : start);
}

// Checks, collects and saves the settings, returning true only when the file was written. The
// login check comes first so that a refusal needs nothing undone. On success the window is
// released; after a refusal or a failed write it stays open with what the user typed.
bool setmark::confirm()
{
    Globals& g = globals();
    // Turning the login on with nobody able to come back here is refused; nothing is written.
    for (const Option& o : m_options)
        if (o.param == &p::mark40_login && o.group->value() == 2 && !markIs(p::mark40_login, "1")
            && !loginMayBeTurnedOn())
            return false;
    // The globals put back if the file cannot be written, so that the running program does not go
    // on with settings that were not saved.
    const QStringList kept{QStringLiteral("_xsysmark"), QStringLiteral("_xsysmark2"), QStringLiteral("_xtemppath"),
                           QStringLiteral("_xformrgb")};
    // Filled in the order of the names, since the restoring pairs the two lists by index.
    std::vector<Value> before;
    for (const QString& name : kept)
        before.push_back(g.get(name));

    g.setText(QStringLiteral("_xtemppath"), storedTempPath(m_tempPath->text().left(kTempPathWidth)));
    g.set(QStringLiteral("_xformrgb"), Value::number(framework::formRgb(m_sample)));
    // Turns the option back into the stored digit, option 3 into "2". A stored text that was no
    // valid digit was shown as the first option and so becomes "0".
    for (const Option& o : m_options)
        setMark(*o.param, QString::number(o.group->value() - 1));
    for (const auto& [q, s] : m_decimals)
        setMark(*q, QString::number(s->value()));
    for (const Text& t : m_texts) {
        // An A4 line count typed as "00" is stored as 20, the number its hint names. Other boxes
        // keep "00" as it is.
        QString v = t.box->text().trimmed();
        if (t.param == &p::mark2_80_a4lines && v == QLatin1String("00"))
            v = QStringLiteral("20");
        // A prefix letter is the first character typed (a blank when none).
        setMark(*t.param, t.param->length == 1 ? v.left(1) : v);
    }
    // Pads or cuts the folder to 30 characters and stores it in two halves. A path of 20
    // characters gives its first 15 to one parameter and the other 5 with 10 blanks to the second,
    // so the rest of a longer earlier path is overwritten.
    auto splitFolder = [](const WidthBox* box, const Param& first, const Param& second) {
        const QString v = box->text().trimmed().leftJustified(kFolderWidth, QChar(' '), true);
        setMark(first, v.left(15));
        setMark(second, v.mid(15, 15));
    };
    splitFolder(m_stockDir, p::mark257_erpstockdir, p::mark2_1_erpstockdir2);
    splitFolder(m_ledgerDir, p::mark334_erpgldir, p::mark2_16_erpgldir2);
    // These have no control on the pages, so the values read in the constructor are given back,
    // without outer blanks.
    for (const auto& [q, v] : m_hiddenLayout)
        setMark(*q, v.trimmed());

    QString error;
    // Everything before this point changed only memory; a failure here puts the old values back.
    // Counters already written to their tables are not part of this.
    if (!writeSettings(g, &error)) {
        for (int i = 0; i < kept.size(); ++i)
            g.set(kept.at(i), before[std::size_t(i)]);
        ui::msgbox(QStringLiteral("W設定檔無法寫入,本次變更未保存:") + error);
        return false;
    }
    // The message asks for a restart, so it is shown only once the new settings are in the file.
    ui::msgbox(QStringLiteral("S系統參數更新完成,請關閉本系統,重新進入"));
    release();
    return true;
}

}  // namespace tav::core::windows
