/*
 * Shows one of two fixed multiple-choice questions and hands back the chosen option's number as
 * text. askInchoice takes the texts from questionOf, both for the prompt it gives ui::ask and,
 * through the constructor, for the dialog that the callback builds and runs. The dialog lives only
 * inside that callback, so its answer is read before it is destroyed.
 */
#include "import/windows/inchoice.h"

#include "framework/controls/simple_controls.h"
#include "import/windows/exchange_buttons.h"
#include "platform/ui/prompt.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tav::import::windows {

namespace {

struct Question {
    const char* caption;
    const char* first;
    const char* second;
    QStringList options;
};

const Question& questionOf(Inchoice::Kind kind)
{
    // Built once, on first use, and kept for the program's life, so the returned reference stays
    // valid.
    static const Question same{"警告!!", "匯入資料與現有資料有相同之單號", "關於相同之資料如何處理  請選擇",
                               {QStringLiteral("取代現有資料"), QStringLiteral("不匯入相同資料"), QStringLiteral("取消匯入")}};
    static const Question price{"單價更新選擇!!", "匯入資料之單價是否要依據現有單價設定更新", "請選擇",
                                {QStringLiteral("是"), QStringLiteral("否")}};
    return kind == Inchoice::Kind::SameNumbers ? same : price;
}

}  // namespace

Inchoice::Inchoice(Kind kind) : stdforms(QStringLiteral("inchoice"))
{
    const Question& q = questionOf(kind);
    setWindowTitle(QString::fromUtf8(q.caption));
    pcondflag = framework::COND_EDIT;
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QString::fromUtf8(q.first), this));
    lay->addWidget(new QLabel(QString::fromUtf8(q.second), this));
    options = new framework::opkey(this);
    for (const QString& o : q.options)
        options->addOption(o);
    // An option is chosen from the start, so confirming untouched answers "1".
    options->setValue(1);
    lay->addWidget(options);
    confirmButton = confirmButtonOf(this);
    lay->addWidget(confirmButton);
    connect(confirmButton, &QPushButton::clicked, this, [this] {
        // The answer is stored before done() ends the exec loop.
        pkeyvalue = answer();
        done(QDialog::Accepted);
    });
}

QString Inchoice::answer() const { return QString::number(options->value()); }

QString askInchoice(Inchoice::Kind kind)
{
    const Question& q = questionOf(kind);
    const ui::Prompt prompt{ui::PromptKind::Other, QChar(), QString::fromUtf8(q.caption), QString::fromUtf8(q.first), QStringLiteral("1")};
    return ui::ask(prompt, [kind] {
               Inchoice dialog(kind);
               dialog.open();
               dialog.exec();
               return QVariant(dialog.answer());
           })
        .toString();
}

}  // namespace tav::import::windows
