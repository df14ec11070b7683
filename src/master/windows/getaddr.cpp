/*
 * Builds an address in one text box: character buttons append single characters, and three level
 * buttons append names picked from the address tree. A county or district pick also keeps the
 * serial of the chosen entry, which selects the list of the next level down. A road pick puts the
 * postal code in front of the text as well. Both end buttons go through finish, which stores the
 * answer and closes the window.
 */
#include "master/windows/getaddr.h"

#include "framework/base/pick_call.h"
#include "framework/base/window_access.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/stextbox.h"
#include "framework/rules/entry_rule.h"
#include "framework/rules/fixed_width.h"
#include "master/address_tree.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/text/big5.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tav::master::windows {

namespace {

const char* const kCharacters[] = {"縣", "市", "鄉", "鎮", "區", "村", "里", "街", "路", "段", "巷",
                                   "弄", "號", "樓", "室", "一", "二", "三", "四", "五", "六", "七",
                                   "八", "九", "十", "佰", "仟", "0",  "1",  "2",  "3",  "4",  "5",
                                   "6",  "7",  "8",  "9",  "之", "零", "拾", "萬"};
constexpr int kPerRow = 11;

// The pick list of the level buttons, in the pad's own data session.
const QString kPickList = QStringLiteral("addr_sv");

}  // namespace

// The name's width counts Big5 positions, where a Chinese character takes two, while mid counts
// QString characters. The serial is therefore taken from name.size() and not from 16: three
// Chinese characters and ten blanks fill 16 positions with 13 characters, so the serial starts at
// index 13. The name is trimmed only after its full length has been used.
AddrPick splitAddrPick(const QString& answer)
{
    const QString name = text::big5Left(answer, 16);
    const QString rest = answer.mid(name.size());
    return {name.trimmed(), rest.mid(0, 6), rest.mid(6, 5)};
}

getaddr::getaddr(QWidget* parent) : stdforms(QStringLiteral("stdforms"), parent)
{
    setWindowTitle(QStringLiteral("地址輸入法"));
    pcondflag = framework::COND_EDIT;
    auto* body = new QVBoxLayout(this);
    Text1 = new framework::stextbox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    body->addWidget(Text1);

    auto* levels = new QHBoxLayout;
    const char* captions[] = {"縣   市", "鄉鎮市區", "路 村 街"};
    for (int l = County; l <= Road; ++l) {
        m_levels[l] = new framework::scmdbtn(this);
        m_levels[l]->setObjectName(QStringLiteral("Level%1").arg(l + 1));
        m_levels[l]->setText(QString::fromUtf8(captions[l]));
        connect(m_levels[l], &QPushButton::clicked, this, [this, l] { pick(Level(l)); });
        levels->addWidget(m_levels[l]);
    }
    body->addLayout(levels);

    auto* pad = new QGridLayout;
    int n = 0;
    for (const char* c : kCharacters) {
        auto* b = new framework::scmdbtn(this);
        const QString character = QString::fromUtf8(c);
        b->setObjectName(QStringLiteral("Char%1").arg(n + 1));
        b->setText(character);
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("國")) * 2 + 8);
        connect(b, &QPushButton::clicked, this, [this, character] { append(character); });
        // Fills the grid row by row: the thirteenth character has n = 12, so it lands in row 1,
        // column 1 and is named Char13.
        pad->addWidget(b, n / kPerRow, n % kPerRow);
        ++n;
    }
    body->addLayout(pad);

    auto* ends = new QHBoxLayout;
    Command1 = new framework::scmdbtn(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setText(QStringLiteral("確定"));
    Command2 = new framework::scmdbtn(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setText(QStringLiteral("取消"));
    connect(Command1, &QPushButton::clicked, this, [this] { finish(Text1->text()); });
    connect(Command2, &QPushButton::clicked, this, [this] { finish(QString()); });
    ends->addStretch();
    ends->addWidget(Command1);
    ends->addWidget(Command2);
    body->addLayout(ends);
}

QPushButton* getaddr::characterButton(const QString& character) const
{
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->objectName().startsWith(QLatin1String("Char")) && b->text() == character)
            return b;
    return nullptr;
}

// Blanks around the old text are dropped first, so the new part joins without a gap. The click
// took the focus to the button; it goes back to the box with the caret at the end and nothing
// selected, so typing continues the address.
void getaddr::append(const QString& tail)
{
    Text1->setText(Text1->text().trimmed() + tail);
    Text1->setFocus();
    Text1->end(false);
}

void getaddr::pick(Level level)
{
    const QString parent = level == County ? QString() : level == District ? m_county : m_district;
    const QString father = QStringLiteral("") + framework::rightTrimmed(text::big5Left(parent, 6));
    {
        framework::KeepSelected keep(session());
        // The list must be filled and selected before the picker opens on it, and it is closed
        // whether or not something was chosen.
        levelPickList(session(), father, kPickList);
        session().select(kPickList);
        const framework::PickAnswer answer = framework::callPicker(this, QStringLiteral("seekcity1"), QString(), 0, 0, false);
        session().close(kPickList);
        if (answer.opened && answer.chosen()) {
            const AddrPick p = splitAddrPick(answer.value.toString());
            if (level == Road) {
                // The postal code is padded to five positions so that the address starts at a
                // fixed place: code 106 before the text gives "106", two blanks, the old text and
                // then the road.
                Text1->setText(text::big5Pad(p.areano, 5) + Text1->text().trimmed() + p.name);
            } else {
                Text1->setText(Text1->text().trimmed() + p.name);
                (level == County ? m_county : m_district) = p.serno;
            }
        }
    }
    Text1->setFocus();
    Text1->end(false);
}

void getaddr::finish(const QString& answer)
{
    // Set before release, so the answer is in place when the window closes. Cancel passes a null
    // string here.
    pkeyvalue = answer;
    release();
}

}  // namespace tav::master::windows
