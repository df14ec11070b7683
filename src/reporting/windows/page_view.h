#pragma once
// One page of a finished report on screen, drawn at a zoom factor.

#include "platform/report/page_model.h"

#include <QWidget>

namespace tav::reporting::windows {

class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    // Shows `page` (none: a blank sheet) on paper of `pageSizeMm`; the page must outlive the
    // view or be set anew.
    void setPage(const report::Page* page, const QSizeF& pageSizeMm);
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double dotsPerMm() const;
    const report::Page* m_page = nullptr;
    QSizeF m_pageSizeMm{210, 297};
    double m_zoom = 1.0;
};

}  // namespace tav::reporting::windows
