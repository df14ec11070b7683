/*
 * Shows one report page as a white sheet whose widget size follows from paper size, screen
 * resolution and zoom; the setters resize and repaint, and the page is held by pointer only.
 */
#include "reporting/windows/page_view.h"

#include "platform/report/painter.h"

#include <QPainter>

namespace tav::reporting::windows {

PageView::PageView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageview"));
    setAutoFillBackground(false);
}

void PageView::setPage(const report::Page* page, const QSizeF& pageSizeMm)
{
    m_page = page;
    m_pageSizeMm = pageSizeMm;
    resize(sizeHint());
    update();
}

void PageView::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    resize(sizeHint());
    update();
}

double PageView::dotsPerMm() const { return logicalDpiX() / 25.4 * m_zoom; }

QSize PageView::sizeHint() const
{
    const QSizeF mm = m_pageSizeMm;
    // At 96 dpi and zoom 1.5, 210 by 297 mm gives 1191 by 1684 pixels.
    return QSize(qRound(mm.width() * dotsPerMm()), qRound(mm.height() * dotsPerMm()));
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Scaled by the painter, so that the fonts, sized by the screen's resolution, follow.
    painter.scale(m_zoom, m_zoom);
    // The scale passed here leaves the zoom out, since the painter already applies it; dotsPerMm()
    // would count it twice.
    if (m_page)
        report::paintPage(painter, *m_page, logicalDpiX() / 25.4);
}

}  // namespace tav::reporting::windows
