/*
 * Lets the user pick a day and returns it as date text in pkeyvalue. The constructor turns the
 * incoming text into the starting selection; the calendar and the two buttons then lead to
 * choose() or cancel(), which set pkeyvalue before done() ends the window.
 */
#include "framework/patterns/kvcalendar.h"

#include "core/init.h"
#include "framework/bars/fhelp.h"
#include "framework/base/pick_call.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>

namespace tav::framework {

kvcalendar::kvcalendar(const QVariantList& extra, QWidget* parent) : stdforms(QStringLiteral("kvcalendar"), parent)
{
    // Comes first because the button row is added below to the layout this call leaves on the
    // window.
    Calendar1 = dressCalendarWindow(this, callerOf(extra));
    setObjectName(QStringLiteral("Form1"));
    const QDate given = core::textDate(pickArgs(extra).value.toString());
    Calendar1->setSelectedDate(given.isValid() ? given : QDate::currentDate());

    Command1 = new QPushButton(QStringLiteral("確定"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("取消"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    qobject_cast<QBoxLayout*>(layout())->addLayout(buttons);

    // Qt emits activated on a double click or Enter on a day, so a single click only moves the
    // selection.
    connect(Calendar1, &QCalendarWidget::activated, this, [this] { choose(); });
    connect(Command1, &QPushButton::clicked, this, [this] { choose(); });
    connect(Command2, &QPushButton::clicked, this, [this] { cancel(); });
    Command1->setDefault(true);
    Calendar1->setFocus();
}

void kvcalendar::choose()
{
    pkeyvalue = core::dateText(Calendar1->selectedDate());
    done(1);
}

void kvcalendar::cancel()
{
    pkeyvalue = QString();
    done(0);
}

}  // namespace tav::framework
