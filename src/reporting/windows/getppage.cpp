/*
 * Asks which pages to print and answers with one string: "ALL", a typed range or "NOPRT". The
 * buttons end in confirm or cancel, which store the answer in m_answer, copy it to pkeyvalue and
 * then release the dialog; the two values have to be set together, because callers may read either
 * one. askPageScope wraps the dialog in a ui::ask prompt and returns the string.
 */
#include "reporting/windows/getppage.h"

#include "framework/controls/bar_button.h"
#include "platform/ui/prompt.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tav::reporting::windows {

namespace {
const QString kTitle = QStringLiteral("列印頁數選擇視窗");
const QString kLabel = QStringLiteral("請輸入頁數範圍   [例: 1-20]");
}

getppage::getppage() : stdforms(QStringLiteral("getppage"))
{
    setWindowTitle(kTitle);
    setWindowIcon(QIcon(framework::picturePath(QStringLiteral("meltrix.ico"))));
    pxytype = 5;
    // pkeyvalue starts as "NOPRT" as well, so whoever reads it before a button was pressed finds
    // that nothing is to be printed.
    pkeyvalue = m_answer;

    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("Optiongroup1"));
    Option1 = new QRadioButton(QStringLiteral("全部"), group);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("頁數"), group);
    Option2->setObjectName(QStringLiteral("Option2"));
    auto* buttons = new QButtonGroup(group);
    buttons->addButton(Option1, 1);
    buttons->addButton(Option2, 2);
    Option1->setChecked(true);
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(Option1);
    groupLayout->addWidget(Option2);

    auto* label = new QLabel(kLabel, this);
    label->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Up to five digits, a dash, up to five digits; unfilled positions show as blanks.
    Text1->setInputMask(QStringLiteral("00000-00000; "));
    Text1->setText(QString());
    Text1->setEnabled(false);

    Command1 = new QPushButton(QStringLiteral("確定列印"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setIcon(QIcon(framework::picturePath(QStringLiteral("kvyes.bmp"))));
    Command1->setShortcut(QKeySequence(QStringLiteral("Alt+G")));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("取消列印"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setIcon(QIcon(framework::picturePath(QStringLiteral("kvno.bmp"))));
    Command2->setShortcut(QKeySequence(QStringLiteral("Alt+C")));
    Command2->setAutoDefault(false);

    auto* row = new QHBoxLayout;
    row->addWidget(Command1);
    row->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(label);
    layout->addWidget(Text1);
    layout->addLayout(row);
    setFixedSize(240, 180);

    // idClicked follows clicks and is not raised by setChecked, so checking Option2 from code
    // neither enables Text1 nor fills in the default range.
    connect(buttons, &QButtonGroup::idClicked, this, &getppage::choose);
    connect(Command1, &QPushButton::clicked, this, &getppage::confirm);
    connect(Command2, &QPushButton::clicked, this, &getppage::cancel);
}

// Each click on Option2 puts the default range back, even if that option was already selected.
// Going back to Option1 leaves the text in the disabled field, where confirm ignores it.
void getppage::choose(int option)
{
    Text1->setEnabled(option == 2);
    // The four leading blanks put the 1 into the fifth place, right before the dash of the mask.
    // trimmed() in confirm takes them off again, which gives "1-100".
    if (option == 2)
        Text1->setText(QStringLiteral("    1-100"));
}

void getppage::confirm()
{
    // trimmed() removes the outer blanks, not those before the dash: 12 and 20 typed from the left
    // show as "12   -20   " and are answered as "12   -20".
    m_answer = Option1->isChecked() ? QStringLiteral("ALL") : Text1->displayText().trimmed();
    pkeyvalue = m_answer;
    release();
}

void getppage::cancel()
{
    m_answer = QStringLiteral("NOPRT");
    pkeyvalue = m_answer;
    release();
}

// Esc gives "NOPRT" through cancel, so pkeyvalue is set in this case too.
void getppage::reject() { cancel(); }

QString askPageScope()
{
    // The same prompt as the print frame's page-range question, so that one answer serves both.
    const ui::Prompt prompt{ui::PromptKind::Input, QChar(), kTitle, kLabel, QStringLiteral("NOPRT")};
    // exec() blocks until the dialog has ended, so answer() is read after the buttons have had
    // their say and while the dialog still exists.
    return ui::ask(prompt, [] {
               getppage dialog;
               dialog.open();
               dialog.setWindowModality(Qt::ApplicationModal);
               dialog.exec();
               return QVariant(dialog.answer());
           }).toString();
}

}  // namespace tav::reporting::windows
