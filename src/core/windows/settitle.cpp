/*
 * Fills one fixed-width box per title global when the window is built and writes them back
 * together when the user confirms. The field table drives both steps; a separate index list only
 * arranges the boxes on screen. Confirming first changes the shared globals, then writes the
 * settings file from them, and puts the old values back if that write fails.
 */
#include "core/windows/settitle.h"

#include "core/globals.h"
#include "core/settings_file.h"
#include "core/windows/setmark_box.h"
#include "platform/ui/msgbox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace tav::core::windows {

namespace {

// The global's name also becomes the object name of its box, which is how box() and confirm() get
// from a box back to its global.
struct TitleField {
    const char* global;
    const char* label;
    int width;
};

// In the order in which OK stores them.
constexpr TitleField kFields[] = {
    {"_xtitle", "公司名稱", 60},    {"_xaddress", "公司地址", 70}, {"_xtel", "公司電話", 30},
    {"_xfax", "傳真", 30},          {"_xmail", "電子信箱", 70},    {"_xip", "公司網址 ", 70},
    {"_xetitle", "英文名稱", 70},   {"_xeaddress1", "英文地址", 70}, {"_xeaddress2", "", 70},
};

// The order on screen: title, address, English title, English address (two lines), phone
// and fax, mail, web address.
constexpr int kScreenOrder[] = {0, 1, 6, 7, 8, 2, 3, 4, 5};

}  // namespace

settitle::settitle() : stdforms(QStringLiteral("settitle"))
{
    setWindowTitle(QStringLiteral("公司抬頭設定"));
    pcondflag = framework::COND_EDIT;
    auto* grid = new QGridLayout;
    for (const TitleField& f : kFields) {
        auto* b = new WidthBox(QString::fromLatin1(f.global), f.width, this);
        b->showValue(globals().text(QString::fromLatin1(f.global)));
        m_boxes.push_back(b);
    }
    int row = 0;
    for (int i : kScreenOrder) {
        grid->addWidget(new QLabel(QString::fromUtf8(kFields[i].label)), row, 0);
        // m_boxes was filled in table order, so one index picks the label and the box of the same
        // field: the third entry, 6, puts _xetitle in row 2.
        grid->addWidget(m_boxes[std::size_t(i)], row, 1);
        ++row;
    }
    okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("確  定"), this);
    okButton->setObjectName(QStringLiteral("kvyes"));
    quitButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("放  棄"), this);
    quitButton->setObjectName(QStringLiteral("kvno"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(quitButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, &settitle::confirm);
    connect(quitButton, &QPushButton::clicked, this, &settitle::release);
}

WidthBox* settitle::box(const QString& global) const
{
    for (WidthBox* b : m_boxes)
        if (b->objectName().compare(global, Qt::CaseInsensitive) == 0)
            return b;
    // Null when no box edits that global.
    return nullptr;
}

bool settitle::confirm()
{
    Globals& g = globals();
    std::vector<std::pair<QString, Value>> before;
    for (WidthBox* b : m_boxes) {
        // The old value is kept as a Value and not as the box's text, so a rollback restores it
        // exactly, neither cut nor padded.
        before.emplace_back(b->objectName(), g.get(b->objectName()));
        g.setText(b->objectName(), b->paddedValue());
    }
    QString error;
    if (!writeSettings(g, &error)) {
        for (const auto& [name, value] : before)
            g.set(name, value);
        ui::msgbox(QStringLiteral("W設定檔無法寫入,本次變更未保存:") + error);
        return false;
    }
    ui::msgbox(QStringLiteral("S更新完成"));
    release();
    return true;
}

}  // namespace tav::core::windows
