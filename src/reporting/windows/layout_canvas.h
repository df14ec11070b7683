#pragma once
// The designer's page: the paper with its margins, the bands stacked as a first page prints
// them and every element drawn where it prints, in millimetres. Elements are chosen with the
// mouse (Ctrl adds to the choice), moved by dragging them or with the arrow keys, sized by
// their lower right corner or with Shift and the arrows; a band's height follows its lower
// edge. A band left empty does not print and shows as a hatched strip.

#include "reporting/windows/layout_bands.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <optional>

namespace tav::reporting::windows {

class LayoutDocument;

class LayoutCanvas : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr double arrowStepMm = 0.5;   // one arrow key
    static constexpr double fineStepMm = 0.1;    // Ctrl and an arrow key; the grid of a drag

    explicit LayoutCanvas(LayoutDocument& document, QWidget* parent = nullptr);

    const QList<ElementRef>& selectedElements() const { return m_selected; }
    // The element whose properties are shown: the last one chosen.
    std::optional<ElementRef> currentElement() const;
    // The band that new elements go to: the band last clicked or of the element chosen, else
    // the detail.
    BandSlot currentBand() const;
    void selectElements(const QList<ElementRef>& elements);
    void selectBand(const BandSlot& band);

    // Where an element and a band lie on the paper, in millimetres from its corner.
    QRectF elementRect(const ElementRef& element) const;
    QRectF bandRect(const BandSlot& band) const;

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    // Moves or sizes the chosen elements by `deltaMm`, as one step of undo.
    void moveSelected(QPointF deltaMm);
    void resizeSelected(QSizeF deltaMm);
    void removeSelected();

Q_SIGNALS:
    void selectionChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct BandPlace {
        BandSlot slot;
        QRectF rect;
        bool empty = false;
    };
    enum class Drag { None, Move, Resize, BandHeight };

    void rebuild();
    void applyScale();
    void keepValidSelection();
    std::optional<ElementRef> elementAt(const QPointF& mm) const;
    const BandPlace* bandAt(const QPointF& mm) const;
    const BandPlace* bandEdgeAt(const QPointF& mm) const;   // the band whose lower edge is there
    double pixelsToMm(double pixels) const;
    bool nearCorner(const ElementRef& element, const QPointF& mm) const;
    void showDrag(const QPointF& mm);

    LayoutDocument& m_document;
    QGraphicsScene m_scene;
    QList<BandPlace> m_bands;
    QList<ElementRef> m_selected;
    std::optional<BandSlot> m_band;
    double m_zoom = 1.0;
    bool m_fitted = false;

    Drag m_drag = Drag::None;
    QPointF m_pressMm;
    QPointF m_dragDeltaMm;
    BandSlot m_dragBand;
};

}  // namespace tav::reporting::windows
