/*
 * Shows one page of touch buttons in a grid six wide, with the two page-turning buttons laid over
 * the last cell. Which page is shown is not decided here: a touch goes out as its place, counted
 * from 1, and a turn as true for forward or false for back. The receiver answers by handing new
 * values to showRow, which refills the same widgets.
 */
#include "touch/windows/button_row_widget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace tav::touch::windows {

PagerWidget::PagerWidget(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("point1"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* layout = new QHBoxLayout(this);
    m_back = new QPushButton(QStringLiteral("上頁"), this);
    m_back->setObjectName(QStringLiteral("backbtn"));
    m_next = new QPushButton(QStringLiteral("下頁"), this);
    m_next->setObjectName(QStringLiteral("nextbtn"));
    layout->addWidget(m_back);
    layout->addWidget(m_next);
    connect(m_back, &QPushButton::clicked, this, [this] { Q_EMIT turned(false); });
    connect(m_next, &QPushButton::clicked, this, [this] { Q_EMIT turned(true); });
    // Hidden until showRow says that the row needs paging.
    setVisible(false);
}

ButtonRowWidget::ButtonRowWidget(const QString& container, const QString& stem, ButtonKind kind, int places, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(container);
    auto* layout = new QGridLayout(this);
    constexpr int columns = 6;
    // A hidden place keeps its room, so that the buttons keep their size from page to page.
    const auto keepRoom = [](QWidget* w) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    };
    for (int i = 1; i <= places; ++i) {
        auto* b = new TouchButtonWidget(kind, stem + QString::number(i), this);
        keepRoom(b);
        // Places count from 1 and grid cells from 0: place 8 falls in row 1, column 1.
        layout->addWidget(b, (i - 1) / columns, (i - 1) % columns);
        connect(b, &TouchButtonWidget::touched, this, [this, i] { Q_EMIT touched(i); });
        m_buttons.push_back(b);
    }
    m_pager = new PagerWidget(this);
    keepRoom(m_pager);
    // The pager stands in the last place, which a page never fills.
    layout->addWidget(m_pager, (places - 1) / columns, (places - 1) % columns);
    connect(m_pager, &PagerWidget::turned, this, &ButtonRowWidget::turned);
}

void ButtonRowWidget::showRow(const ButtonRow& row, int cpridec, int cqtydec)
{
    // Stops at the shorter of the two lists, so a row of another length is never read past its
    // end.
    for (size_t i = 0; i < m_buttons.size() && i < row.buttons.size(); ++i)
        m_buttons[i]->showValues(row.buttons[i], cpridec, cqtydec);
    m_pager->setVisible(row.pagerVisible);
}

}  // namespace tav::touch::windows
