#pragma once
// One page of a finished report on screen, drawn at a zoom factor.

#include "platform/report/page_model.h"

#include <QWidget>

namespace tav::reporting::windows {

class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    // Shows page `index` (0-based) of `document`, which must outlive the view or be set anew.
    void setPage(const report::Document* document, int index);
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double dotsPerMm() const;
    const report::Document* m_document = nullptr;
    int m_index = -1;
    double m_zoom = 1.0;
};

}  // namespace tav::reporting::windows
