/*
 * Edits the address tree one level at a time through a private work table. Picking a county or
 * district stores its serial; load() copies the level under that serial into the table, the grid
 * edits it there, and save() hands the ticked rows to saveLevel. The tree itself is not touched
 * until then. The parent is remembered at load time, so picks made between load and save do not
 * move the rows to another level. The constructor creates the table and the destructor drops it.
 */
#include "master/windows/addredit.h"

#include "core/globals.h"
#include "core/window_registry.h"
#include "core/init.h"
#include "core/tempfile.h"
#include "core/work_table.h"
#include "framework/base/pick_call.h"
#include "framework/base/window_access.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "framework/controls/stextbox.h"
#include "framework/grids/xbrowse.h"
#include "framework/rules/entry_rule.h"
#include "framework/rules/fixed_width.h"
#include "master/address_tree.h"
#include "master/windows/getaddr.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/ui/msgbox.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tav::master::windows {

namespace {

const QString kPickList = QStringLiteral("addr_sv");

framework::stextbox* levelBox(QWidget* window, QGridLayout* grid, int row, const char* name, const char* label)
{
    auto* caption = new framework::slabel(window);
    caption->setText(QString::fromUtf8(label));
    auto* box = new framework::stextbox(window);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(QStringLiteral("按滑鼠二下可瀏覽資料"));
    grid->addWidget(caption, row, 0);
    grid->addWidget(box, row, 1);
    return box;
}

QPushButton* button(QWidget* window, QHBoxLayout* row, const char* name, const char* caption)
{
    auto* b = new framework::scmdbtn(window);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromUtf8(caption));
    row->addWidget(b);
    return b;
}

}  // namespace

addredit::addredit() : stdforms(QStringLiteral("addredit"))
{
    setWindowTitle(QStringLiteral("全省地址維護處理"));
    core::Init(2);
    pcondflag = framework::COND_EDIT;
    auto* body = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    County = levelBox(this, boxes, 0, "County", "縣  市");
    District = levelBox(this, boxes, 1, "District", "鄉鎮市區");
    County->installEventFilter(this);
    District->installEventFilter(this);
    const char* notes[] = {"代入資料說明：1.當[縣市][鄉鎮市區]空白,則代入[縣市]。",
                           "2.當[縣市]有輸入,而[鄉鎮市區]空白,則代入此[縣市]項下的[鄉鎮市區]。",
                           "3.當[縣市]及[鄉鎮市區]皆有輸入,則代入此[縣市]及[鄉鎮市區]項下的[路村街]。"};
    for (int i = 0; i < 3; ++i) {
        auto* note = new framework::slabel(this);
        note->setText(QString::fromUtf8(notes[i]));
        boxes->addWidget(note, i, 2);
    }
    body->addLayout(boxes);

    // The work list: the tree's fields and the update tick.
    m_workList = core::workTableName(core::tempfile(QStringLiteral("F")));
    // The field order matters, as load() appends its values by position. The first six fields
    // follow AddrRow; tranmk exists only here and tells save() which rows to store.
    core::createdbf(session(), m_workList,
                    {QStringLiteral("serno C(6)"), QStringLiteral("fatherno C(6)"), QStringLiteral("name C(16)"),
                     QStringLiteral("areano C(5)"), QStringLiteral("type C(4)"), QStringLiteral("scoop C(100)"),
                     QStringLiteral("tranmk L")});
    pfuture1 = m_workList;
    Grid = new framework::xbrowse(this, QStringLiteral("xbrowse1"));
    Grid->pbrowselect = m_workList;
    // The type field has no column, but it stays in the work table and goes back to saveLevel with
    // its row.
    Grid->setColumns({{QStringLiteral("serno"), QStringLiteral("序號")},
                      {QStringLiteral("fatherno"), QStringLiteral("上層代號")},
                      {QStringLiteral("name"), QStringLiteral("名稱")},
                      {QStringLiteral("areano"), QStringLiteral("區域號碼")},
                      {QStringLiteral("tranmk"), QStringLiteral("更新")},
                      {QStringLiteral("scoop"), QStringLiteral("備註")}});
    Grid->pbrowmark = QStringLiteral("001111");
    body->addWidget(Grid, 1);

    auto* buttons = new QHBoxLayout;
    Load = button(this, buttons, "Load", "代入資料");
    Save = button(this, buttons, "Save", "存檔");
    Exit = button(this, buttons, "Exit", "離開");
    Import = button(this, buttons, "Import", "匯入地址");
    Convert = button(this, buttons, "Convert", "地址轉檔");
    body->addLayout(buttons);
    // Nothing is loaded yet; load() enables the button once a level has rows.
    Save->setEnabled(false);

    connect(Load, &QPushButton::clicked, this, [this] { load(); });
    connect(Save, &QPushButton::clicked, this, [this] { save(); });
    connect(Exit, &QPushButton::clicked, this, [this] { release(); });
    connect(Import, &QPushButton::clicked, this, [this] { importFile(); });
    // The conversion writes a file and leaves the tree alone, so unlike importFile() no exit mark
    // is read afterwards.
    connect(Convert, &QPushButton::clicked, this, [this] { framework::openFrom(this, QStringLiteral("addrtran2")); });
    Grid->refreshControl();
}

addredit::~addredit()
{
    // The cursor is closed before its table is dropped.
    session().close(m_workList);
    core::dropWorkTable(m_workList);
}

// The deepest pick wins. With county 100003 and district 200015 the result is 200015 and the roads
// are loaded; with the district blank it is 100003 and its districts are loaded; with both blank
// the counties are. The serials kept by pickLevel() count, not the text in the boxes.
QString addredit::levelParent() const
{
    if (!m_district.trimmed().isEmpty())
        return m_district;
    return m_county;
}

// Catches the double click on the two boxes before they see it; returning true keeps it from them.
// Other events take the base class's path.
bool addredit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == County || watched == District)) {
        pickLevel(watched == District);
        return true;
    }
    return stdforms::eventFilter(watched, event);
}

// Opens the list of counties, or of the districts under the chosen county, and lets the user pick
// from it. The list has to be open and selected before the picker is called, and it is closed
// again whatever the answer.
void addredit::pickLevel(bool district)
{
    framework::KeepSelected keep(session());
    levelPickList(session(), QStringLiteral("") + (district ? m_county.trimmed() : QString()), kPickList);
    session().select(kPickList);
    const framework::PickAnswer answer = framework::callPicker(this, QStringLiteral("seekcity1"), QString(), 0, 0, false);
    session().close(kPickList);
    pshowmark = answer.opened && answer.chosen();
    // A cancelled pick leaves the box and the serial as they were. Otherwise the answer is split:
    // the box shows the name while the member keeps the serial that levelParent() uses, so the two
    // must change together.
    if (pshowmark) {
        const AddrPick p = splitAddrPick(answer.value.toString());
        (district ? District : County)->setText(p.name);
        (district ? m_district : m_county) = p.serno.trimmed();
    }
    District->setFocus();
    District->end(false);
}

// Removes the first row until none is left. Going back to the top after each removal avoids
// depending on where the cursor then stands, and a failed removal ends the loop instead of
// repeating it forever.
void addredit::emptyWorkList()
{
    if (store::Cursor* list = session().cursor(m_workList)) {
        list->goTop();
        while (!list->eof() && list->remove())
            list->goTop();
    }
}

void addredit::load()
{
    emptyWorkList();
    store::Cursor* list = session().cursor(m_workList);
    // Kept apart from the current picks because save() must store under the parent these rows came
    // from.
    m_loadedParent = levelParent();
    const std::vector<AddrRow> rows = levelRows(m_loadedParent);
    // Each row starts unticked, so a save stores only what the user marks.
    for (const AddrRow& r : rows)
        list->appendRow({r.serno, r.fatherno, r.name, r.areano, r.type, r.scoop, false});
    if (list)
        list->goTop();
    Grid->refreshControl();
    if (rows.empty()) {
        ui::msgbox(QStringLiteral("W無此期間資料"));
        County->setFocus();
        return;
    }
    Save->setEnabled(true);
}

void addredit::save()
{
    store::Cursor* list = session().cursor(m_workList);
    if (!list)
        return;
    ui::msgbox(QStringLiteral("C存檔中,請稍候!!!!"));
    std::vector<AddrRow> ticked;
    // Walks the whole work list from the top and collects the ticked rows. Their serials go along
    // unchanged, since saveLevel uses them to tell a replacement from an addition: a serial the
    // tree lacks gets a new one from the level's block.
    for (bool more = list->goTop(); more && !list->eof(); more = list->skip(1))
        if (list->value(QStringLiteral("tranmk")).toBool())
            ticked.push_back({list->value(QStringLiteral("serno")).toString(), list->value(QStringLiteral("fatherno")).toString(),
                              list->value(QStringLiteral("name")).toString(), list->value(QStringLiteral("areano")).toString(),
                              list->value(QStringLiteral("type")).toString(), list->value(QStringLiteral("scoop")).toString()});
    QString error;
    Save->setEnabled(false);
    if (!saveLevel(m_loadedParent, ticked, error)) {
        // Messages that begin with W are shown as they came; for any other error a general text
        // stands in.
        ui::msgbox(error.startsWith(QLatin1Char('W')) ? error : QStringLiteral("S存檔不成功,請重存!"));
        list->goTop();
        Grid->refreshControl();
        return;
    }
    // Yes keeps the window open with an empty work list, ready for another load; any other answer
    // closes it.
    if (ui::msgbox(QStringLiteral("Y存檔完成,是否繼續")) == ui::IDYES) {
        emptyWorkList();
        Grid->refreshControl();
    } else {
        release();
    }
}

void addredit::importFile()
{
    // The mark is cleared first so that a 1 left by an earlier import cannot close this window.
    // addrtran sets it to 1 only after a successful import, and then this window closes too.
    core::globals().set(QStringLiteral("lnExitmark"), core::Value::number(0));
    framework::openFrom(this, QStringLiteral("addrtran"));
    if (core::globals().number(QStringLiteral("lnExitmark")) == 1)
        release();
}

}  // namespace tav::master::windows
