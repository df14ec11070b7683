/*
 * Shows the steps and the warning as labels named Label1 to Label9 in list order, above a row with
 * the two buttons. The first button leads to link, which runs the switch, closes the window and
 * ends the program; the second only closes the window.
 */
#include "master/windows/delst.h"

#include "core/program_end.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "master/data_link.h"

#include <QVBoxLayout>

namespace tav::master::windows {

delst::delst() : stdforms(QStringLiteral("delst"))
{
    setWindowTitle(QStringLiteral("ERP 連結設定"));
    endProgram = [] { core::endProgram(); };
    auto* layout = new QVBoxLayout(this);
    int n = 0;
    for (const char* text :
         {"ERP 連結設定步驟", "(一)執行本功能", "本功能會與進銷存資料庫為資料來源", "且會自動刪除本獨立系統使用之資料",
          "(二)脫離本功能,執行系統參數設定之", "1.參數設定ERP連結，點選(有)", "2.進銷存貨路徑設定  例: /srv/erp/stock/data",
          "3.會計總帳路徑設定  例: /srv/erp/ledger/data", "注意：執行後會自動刪除本獨立系統使用之資料，且無法回覆。"}) {
        auto* l = new framework::slabel(this, QString::fromUtf8(text));
        l->setObjectName(QStringLiteral("Label%1").arg(++n));
        layout->addWidget(l);
    }
    auto* buttons = new QHBoxLayout;
    Command1 = new framework::scmdbtn(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setText(QStringLiteral("連結"));
    Command2 = new framework::scmdbtn(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setText(QStringLiteral("放棄"));
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    layout->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &delst::link);
    connect(Command2, &QPushButton::clicked, this, &delst::release);
}

// When switchDataLink gives false, the window stays open and the program keeps running. endProgram
// is called through the member at click time, so a function put there after construction is the
// one that runs.
void delst::link()
{
    if (!switchDataLink())
        return;
    release();
    endProgram();
}

}  // namespace tav::master::windows
