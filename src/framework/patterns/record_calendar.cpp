// The calendar button of a record window's date boxes.

#include "framework/patterns/record_pattern.h"

#include "framework/base/focus_controller.h"
#include "framework/base/pick_call.h"
#include "framework/controls/bar_button.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/text_control.h"
#include "framework/forms/control_table.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace tav::framework {

scmdbtn* RecordWindow::addCalendarButton(const QString& dateControl, bool besideBox)
{
    auto* b = new scmdbtn(this);
    dressBarButton(b, {"", "", "", "萬年曆", "kvcala.bmp", 0}, false);
    b->setObjectName(QStringLiteral("cale_") + dateControl);
    // The mouse's way to a date: Tab goes on from the date box to the next box, since the
    // date is typed there.
    b->setFocusPolicy(Qt::ClickFocus);
    connect(b, &QPushButton::clicked, this, [this, dateControl] { pickDate(dateControl); });
    QWidget* box = m_controls->control(dateControl);
    if (!besideBox || !box)
        return b;
    for (QGridLayout* grid : m_layoutGrids)
        for (int i = 0; i < grid->count(); ++i) {
            QLayoutItem* item = grid->itemAt(i);
            if (QLayout* cell = item->layout(); cell && cell->indexOf(box) >= 0) {
                cell->addWidget(b);
                return b;
            }
            // A box alone in its cell shares the cell with the button.
            if (item->widget() == box) {
                int row = 0, column = 0, rows = 1, columns = 1;
                grid->getItemPosition(i, &row, &column, &rows, &columns);
                delete grid->takeAt(i);
                auto* cell = new QHBoxLayout;
                cell->setContentsMargins(0, 0, 0, 0);
                cell->addWidget(box);
                cell->addWidget(b);
                grid->addLayout(cell, row, column, rows, columns);
                return b;
            }
        }
    return b;
}

void RecordWindow::pickDate(const QString& dateControl)
{
    if (pcondflag != COND_NEW && pcondflag != COND_EDIT)
        return;
    QWidget* box = m_controls->entryWidget(dateControl);
    const PickAnswer answer = callPicker(box, QStringLiteral("kvcalendar"), m_controls->value(dateControl), 0, 0, false);
    if (answer.opened && !emptyValue(answer.value.toString()))
        m_controls->setValue(dateControl, answer.value);
    focusController().moveFocusTo(box);
}

}  // namespace tav::framework
