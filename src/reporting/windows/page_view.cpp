#include "reporting/windows/page_view.h"

#include "platform/report/painter.h"

#include <QPainter>

namespace tav::reporting::windows {

PageView::PageView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageview"));
    setAutoFillBackground(false);
}

void PageView::setPage(const report::Document* document, int index)
{
    m_document = document;
    m_index = index;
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
    const QSizeF mm = m_document ? m_document->pageSizeMm : QSizeF(210, 297);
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
    if (m_document && m_index >= 0 && m_index < m_document->pageCount())
        report::paintPage(painter, m_document->pages.at(m_index), logicalDpiX() / 25.4);
}

}  // namespace tav::reporting::windows
