/*
 * Draws a layout as a scene in millimetres and turns mouse and key input into edits of the
 * document. The rebuild step lays out the bands and recreates every scene item from the document
 * and the selection; the hit tests read what it left behind. A drag previews elements by shifting
 * their items, and only the release edits the document. When the document reports a change, the
 * selection is pruned, the scene is rebuilt and selectionChanged goes out, in that order.
 */
#include "reporting/windows/layout_canvas.h"

#include "platform/report/painter.h"
#include "reporting/windows/layout_document.h"

#include <QGraphicsItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintDevice>
#include <QScrollBar>
#include <cmath>

namespace tav::reporting::windows {

namespace {

constexpr double emptyStripMm = 4;       // the strip of a band that does not print
constexpr double captionColumnMm = 28;   // the band captions left of the paper
constexpr double cornerPixels = 6;       // how near the corner a press sizes an element
constexpr double edgePixels = 4;         // how near a band's lower edge a press sets its height

// Rounds to a thousandth of a millimetre, so that a sum such as 0.1 + 0.2 is stored as 0.3 without
// a floating point tail.
double tidy(double mm) { return std::round(mm * 1000) / 1000; }
// Rounds to the nearest 0.1 mm: a drag of 1.26 mm counts as 1.3, one of 0.04 mm as 0.
double onGrid(double mm) { return std::round(mm / LayoutCanvas::fineStepMm) * LayoutCanvas::fineStepMm; }

// A font sized so that, drawn in millimetre coordinates on `device`, it has its size in points.
QFont millimetreFont(report::FontSpec spec, const report::FontSpec& base, const QPaintDevice* device)
{
    // Family and size fall back separately, so an element may set one and inherit the other; 10
    // points is the last resort.
    if (spec.family.isEmpty())
        spec.family = base.family;
    if (spec.sizePt <= 0)
        spec.sizePt = base.sizePt > 0 ? base.sizePt : 10;
    QFont font = report::fontFor(spec);
    const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
    // Qt turns points into units by dpi / 72, and a unit here is a millimetre. At 96 dpi, 10
    // points are set as 2.646, which becomes 3.53 units, the height of 10 points in millimetres.
    font.setPointSizeF(spec.sizePt * 25.4 / dpi);
    // Hinting fits glyphs to whole units, which would distort text only a few units high before
    // the view scales it up.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// One element as it prints, with the choice drawn over it.
class ElementItem : public QGraphicsItem {
public:
    // A type of its own lets the canvas tell elements from the sheet, strips and captions before
    // it casts an item.
    enum { Type = UserType + 1 };
    ElementItem(ElementRef ref, report::Element element, report::FontSpec layoutFont, bool chosen)
        : m_ref(std::move(ref)), m_element(std::move(element)), m_layoutFont(std::move(layoutFont)), m_chosen(chosen)
    {
        // The element must arrive in page coordinates. Its place goes into the item's position and
        // painting starts at (0, 0), so a move needs only setPos.
        setPos(m_element.rect.topLeft());
        m_size = m_element.rect.size();
    }
    int type() const override { return Type; }
    const ElementRef& ref() const { return m_ref; }
    void setSize(const QSizeF& size)
    {
        // Must come before the size changes, because the scene indexes the item by boundingRect,
        // which depends on m_size.
        prepareGeometryChange();
        m_size = size;
    }

    QRectF boundingRect() const override
    {
        // The pad keeps thick pens inside the repainted area and gives a level line, whose height
        // is 0, something to hit: the default item shape is this rectangle.
        const double pad = std::max(m_element.penMm, 0.5);
        return QRectF(QPointF(0, 0), m_size).normalized().adjusted(-pad, -pad, pad, pad);
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const QRectF r(QPointF(0, 0), m_size);
        using T = report::Element::Type;
        painter->setRenderHint(QPainter::Antialiasing, true);
        switch (m_element.type) {
        case T::Label:
        case T::Field: {
            // A field shows its expression on a yellow ground, as there is no data here to
            // evaluate it with.
            if (m_element.type == T::Field)
                painter->fillRect(r, QColor(255, 248, 200));
            painter->setFont(millimetreFont(m_element.font, m_layoutFont, painter->device()));
            painter->setPen(Qt::black);
            const QString shown = m_element.type == T::Field ? m_element.expression : m_element.text;
            painter->drawText(r, int(m_element.align) | Qt::TextDontClip, shown);
            break;
        }
        case T::Line:
            // The minimum of 0.1 mm keeps a line without a pen width visible.
            painter->setPen(QPen(Qt::black, std::max(m_element.penMm, 0.1)));
            painter->drawLine(r.topLeft(), r.bottomRight());
            break;
        case T::Box:
            // A box without a border still gets a dotted outline on the canvas, so it can be found
            // and chosen. Pen width 0 means one pixel at any zoom.
            painter->setPen(m_element.penMm > 0 ? QPen(Qt::black, m_element.penMm) : QPen(Qt::gray, 0, Qt::DotLine));
            painter->setBrush(m_element.fill.isValid() ? QBrush(m_element.fill) : QBrush(Qt::NoBrush));
            painter->drawRect(r);
            break;
        case T::Picture:
            painter->setPen(QPen(Qt::darkGray, 0));
            // A picture is shown as a crossed frame; its file is not read here.
            painter->drawRect(r);
            painter->drawLine(r.topLeft(), r.bottomRight());
            painter->drawLine(r.bottomLeft(), r.topRight());
            break;
        }
        if (m_chosen) {
            painter->setBrush(Qt::NoBrush);
            painter->setPen(QPen(QColor(0, 90, 220), 0, Qt::DashLine));
            painter->drawRect(r);
            // The handle is 1.2 mm whatever the zoom, while the area that reacts to a press is
            // measured in pixels by nearCorner.
            const double handle = 1.2;
            painter->fillRect(QRectF(r.bottomRight() - QPointF(handle, handle), QSizeF(handle, handle)), QColor(0, 90, 220));
        }
    }

private:
    ElementRef m_ref;
    report::Element m_element;
    report::FontSpec m_layoutFont;
    QSizeF m_size;
    bool m_chosen;
};

}  // namespace

LayoutCanvas::LayoutCanvas(LayoutDocument& document, QWidget* parent) : QGraphicsView(parent), m_document(document)
{
    setObjectName(QStringLiteral("canvas"));
    setScene(&m_scene);
    setBackgroundBrush(QColor(128, 128, 128));
    setRenderHint(QPainter::Antialiasing, true);
    setRenderHint(QPainter::TextAntialiasing, true);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // on hovering.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    connect(&m_document, &LayoutDocument::changed, this, [this] {
        // Goes first, because listeners of selectionChanged look the current element up by index
        // and would fail on one that is gone.
        keepValidSelection();
        rebuild();
        Q_EMIT selectionChanged();
    });
    rebuild();
    applyScale();
}

void LayoutCanvas::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    // Done at the first showing only, when the viewport has its real width; a zoom set before that
    // is replaced, later ones are kept.
    if (!m_fitted) {
        // The page's width fits the view at the first showing, never larger than life.
        m_fitted = true;
        // Paper 210 mm wide makes a scene of 244 mm with the caption column, or 922 pixels at 96
        // dpi; a viewport of 738 pixels then gives a zoom of 0.8.
        const double perMm = (logicalDpiX() > 0 ? logicalDpiX() : 96) / 25.4;
        const double needed = m_scene.sceneRect().width() * perMm;
        m_zoom = needed > 0 ? std::clamp(viewport()->width() / needed, 0.25, 1.0) : 1.0;
    }
    applyScale();
}

void LayoutCanvas::applyScale()
{
    // Pixels per millimetre: 3.78 at zoom 1 and 96 dpi.
    const double perMm = m_zoom * (logicalDpiX() > 0 ? logicalDpiX() : 96) / 25.4;
    setTransform(QTransform::fromScale(perMm, perMm));
}

void LayoutCanvas::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.25, 8.0);
    applyScale();
}

double LayoutCanvas::pixelsToMm(double pixels) const { return pixels / std::max(transform().m11(), 0.01); }

std::optional<ElementRef> LayoutCanvas::currentElement() const
{
    if (m_selected.isEmpty())
        return std::nullopt;
    return m_selected.last();
}

BandSlot LayoutCanvas::currentBand() const
{
    if (const auto element = currentElement())
        return element->band;
    return m_band.value_or(BandSlot{BandSlot::Kind::Detail});
}

// Refs that the layout does not hold are dropped silently, so a new element must be in the
// document before it is selected. The last ref kept becomes the current element.
void LayoutCanvas::selectElements(const QList<ElementRef>& elements)
{
    m_selected = elements;
    keepValidSelection();
    if (!m_selected.isEmpty())
        m_band = m_selected.last().band;
    rebuild();
    Q_EMIT selectionChanged();
}

void LayoutCanvas::selectBand(const BandSlot& band)
{
    m_selected.clear();
    m_band = band;
    rebuild();
    Q_EMIT selectionChanged();
}

// Drops refs that no longer fit the layout, and duplicates, while keeping the order, since the
// last one is the current element. Refs are checked by place, not identity: one that still fits
// stays, whichever element is now there.
void LayoutCanvas::keepValidSelection()
{
    const report::Layout& layout = m_document.layout();
    const QList<BandSlot> slots = bandSlots(layout);
    QList<ElementRef> kept;
    // The slot test must come first, because resolving a band with a stale group index is not
    // allowed.
    for (const ElementRef& ref : m_selected)
        if (slots.contains(ref.band) && ref.index >= 0 && ref.index < ref.band.in(layout).elements.size() && !kept.contains(ref))
            kept.append(ref);
    m_selected = kept;
    // With no band set, currentBand falls back to the detail.
    if (m_band && !slots.contains(*m_band))
        m_band.reset();
}

// Answers from the last rebuild; a band not found there gives a null rectangle.
QRectF LayoutCanvas::bandRect(const BandSlot& band) const
{
    for (const BandPlace& place : m_bands)
        if (place.slot == band)
            return place.rect;
    return QRectF();
}

// The ref must be valid for the current layout. An element at (5, 2) in a band whose corner is at
// (10, 40) lies at (15, 42), unless it is placed on the page directly, when its own coordinates
// are used unchanged.
QRectF LayoutCanvas::elementRect(const ElementRef& element) const
{
    const report::Element& e = element.band.in(m_document.layout()).elements.at(element.index);
    return e.pagePosition ? e.rect : e.rect.translated(bandRect(element.band).topLeft());
}

void LayoutCanvas::rebuild()
{
    const report::Layout& layout = m_document.layout();
    // Deletes the items, so no item pointer may be kept across a rebuild; the same holds for
    // pointers into m_bands.
    m_scene.clear();
    m_bands.clear();
    const QSizeF paper = layout.printer.pageSizeMm();
    const QMarginsF margins = layout.marginsMm;
    const double width = std::max(0.0, paper.width() - margins.left() - margins.right());

    auto* sheet = m_scene.addRect(QRectF(QPointF(0, 0), paper), QPen(Qt::black, 0), QBrush(Qt::white));
    // The negative levels put the sheet, margins, strips and band edges, in that order, beneath
    // the elements, which stay at level 0 and cover one another in list order.
    sheet->setZValue(-10);
    auto* inner = m_scene.addRect(QRectF(margins.left(), margins.top(), width, paper.height() - margins.top() - margins.bottom()),
                                  QPen(QColor(170, 170, 170), 0, Qt::DashLine));
    inner->setZValue(-9);

    double y = margins.top();
    const QList<BandSlot> slots = bandSlots(layout);
    for (const BandSlot& slot : slots) {
        const report::Band& band = slot.in(layout);
        const bool empty = band.isEmpty();
        const double height = empty ? emptyStripMm : std::max(band.heightMm, 0.0);
        double top = y;
        // The page footer sits on the bottom margin unless the bands above already reach further.
        // On paper 297 mm high with a 10 mm margin, a 12 mm footer starts at 275, but at 280 if
        // the stack ends there.
        if (slot.kind == BandSlot::Kind::PageFooter)
            top = std::max(y, paper.height() - margins.bottom() - height);
        m_bands.append({slot, QRectF(margins.left(), top, width, height), empty});
        y = top + height;
    }

    const BandSlot current = currentBand();
    for (const BandPlace& place : m_bands) {
        // The detail that currentBand falls back to is not highlighted; a band must have been
        // picked and no element chosen.
        const bool chosen = m_selected.isEmpty() && m_band && place.slot == current;
        QBrush brush = place.empty ? QBrush(QColor(215, 215, 215), Qt::BDiagPattern) : QBrush(Qt::NoBrush);
        if (chosen)
            brush = QBrush(QColor(225, 236, 255));
        auto* strip = m_scene.addRect(place.rect, QPen(Qt::NoPen), brush);
        strip->setZValue(-8);
        auto* edge = m_scene.addLine(QLineF(place.rect.left() - captionColumnMm, place.rect.bottom(), place.rect.right(),
                                            place.rect.bottom()),
                                     QPen(QColor(120, 150, 200), 0, Qt::DashLine));
        edge->setZValue(-7);
        auto* caption = m_scene.addSimpleText(place.slot.caption(layout));
        caption->setFont(millimetreFont(report::FontSpec{QString(), 8, chosen, false}, layout.font, viewport()));
        caption->setBrush(chosen ? QColor(255, 225, 110) : QColor(255, 255, 255));
        caption->setPos(-captionColumnMm + 1, place.rect.top() + 0.3);
    }

    for (const BandPlace& place : m_bands) {
        const QList<report::Element>& elements = place.slot.in(layout).elements;
        for (int i = 0; i < elements.size(); ++i) {
            const ElementRef ref{place.slot, i};
            // A copy, so that the shift to page coordinates stays out of the document.
            report::Element e = elements.at(i);
            if (!e.pagePosition)
                e.rect.translate(place.rect.topLeft());
            m_scene.addItem(new ElementItem(ref, e, layout.font, m_selected.contains(ref)));
        }
    }
    // Bands that run past the paper lengthen the scene, so they can still be scrolled to.
    const double bottom = std::max(paper.height(), y);
    m_scene.setSceneRect(QRectF(-captionColumnMm - 2, -4, paper.width() + captionColumnMm + 6, bottom + 8));
}

std::optional<ElementRef> LayoutCanvas::elementAt(const QPointF& mm) const
{
    const double slack = pixelsToMm(2);
    // The scene returns the topmost item first, so of overlapping elements the one drawn last is
    // found. The square reaches two pixels each way, which makes thin elements easier to hit.
    for (QGraphicsItem* item : m_scene.items(QRectF(mm - QPointF(slack, slack), QSizeF(2 * slack, 2 * slack))))
        if (item->type() == ElementItem::Type)
            return static_cast<ElementItem*>(item)->ref();
    return std::nullopt;
}

const LayoutCanvas::BandPlace* LayoutCanvas::bandAt(const QPointF& mm) const
{
    // The top belongs to the band and the bottom does not, so a shared edge counts for the lower
    // band. The caption column counts too, so a click on a caption picks its band.
    for (const BandPlace& place : m_bands)
        if (mm.y() >= place.rect.top() && mm.y() < place.rect.bottom() && mm.x() >= place.rect.left() - captionColumnMm)
            return &place;
    return nullptr;
}

const LayoutCanvas::BandPlace* LayoutCanvas::bandEdgeAt(const QPointF& mm) const
{
    const double reach = pixelsToMm(edgePixels);
    // Empty bands are left out because their strip has a fixed height that does not show heightMm.
    // Where two edges are within reach, the upper band in the list wins.
    for (const BandPlace& place : m_bands)
        if (!place.empty && std::abs(mm.y() - place.rect.bottom()) <= reach && mm.x() >= place.rect.left() - captionColumnMm
            && mm.x() <= place.rect.right())
            return &place;
    return nullptr;
}

bool LayoutCanvas::nearCorner(const ElementRef& element, const QPointF& mm) const
{
    const QPointF corner = elementRect(element).bottomRight();
    const double reach = pixelsToMm(cornerPixels);
    return std::abs(mm.x() - corner.x()) <= reach && std::abs(mm.y() - corner.y()) <= reach;
}

void LayoutCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPointF mm = mapToScene(event->position().toPoint());
    m_pressMm = mm;
    m_dragDeltaMm = QPointF();
    // Elements are tried first, then band edges, then band areas, so an element lying across an
    // edge is picked before the edge.
    if (const auto hit = elementAt(mm)) {
        const bool adding = event->modifiers() & Qt::ControlModifier;
        if (adding && m_selected.contains(*hit)) {
            m_selected.removeAll(*hit);
            m_drag = Drag::None;
        } else {
            // A press on an element already chosen keeps the others, so the whole choice can be
            // dragged together.
            if (!adding && !m_selected.contains(*hit))
                m_selected.clear();
            // Taking the ref out and adding it again puts it last, which makes it the current
            // element without a duplicate.
            m_selected.removeAll(*hit);
            m_selected.append(*hit);
            m_drag = nearCorner(*hit, mm) && !adding ? Drag::Resize : Drag::Move;
        }
        m_band = hit->band;
    } else if (const BandPlace* edge = bandEdgeAt(mm)) {
        m_selected.clear();
        m_band = edge->slot;
        m_drag = Drag::BandHeight;
        // The slot is copied because the rebuild below empties m_bands and leaves the pointer
        // dangling.
        m_dragBand = edge->slot;
    } else if (const BandPlace* place = bandAt(mm)) {
        m_selected.clear();
        m_band = place->slot;
        m_drag = Drag::None;
    } else {
        // A press outside the bands clears the elements but leaves m_band, so new elements still
        // go where they did.
        m_selected.clear();
        m_drag = Drag::None;
    }
    rebuild();
    Q_EMIT selectionChanged();
}

void LayoutCanvas::showDrag(const QPointF& mm)
{
    m_dragDeltaMm = QPointF(onGrid(mm.x() - m_pressMm.x()), onGrid(mm.y() - m_pressMm.y()));
    for (QGraphicsItem* item : m_scene.items()) {
        if (item->type() != ElementItem::Type)
            continue;
        auto* element = static_cast<ElementItem*>(item);
        if (!m_selected.contains(element->ref()))
            continue;
        // Taken from the document, not from the item, so the whole distance since the press is
        // applied once and does not pile up over successive moves.
        const QRectF at = elementRect(element->ref());
        if (m_drag == Drag::Move) {
            element->setPos(at.topLeft() + m_dragDeltaMm);
        } else if (m_drag == Drag::Resize && element->ref() == m_selected.last()) {
            element->setSize(QSizeF(std::max(0.0, at.width() + m_dragDeltaMm.x()), std::max(0.0, at.height() + m_dragDeltaMm.y())));
        }
    }
}

void LayoutCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF mm = mapToScene(event->position().toPoint());
    if (m_drag != Drag::None && (event->buttons() & Qt::LeftButton)) {
        if (m_drag == Drag::BandHeight)
            m_dragDeltaMm = QPointF(0, onGrid(mm.y() - m_pressMm.y()));
        else
            showDrag(mm);
        return;
    }
    const auto hit = elementAt(mm);
    if (hit && m_selected.contains(*hit) && nearCorner(*hit, mm))
        viewport()->setCursor(Qt::SizeFDiagCursor);
    else if (hit)
        viewport()->setCursor(Qt::SizeAllCursor);
    else if (bandEdgeAt(mm))
        viewport()->setCursor(Qt::SizeVerCursor);
    else
        viewport()->unsetCursor();
}

void LayoutCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_drag == Drag::None) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    const Drag drag = m_drag;
    // Reset before the edit, so that whatever the edit sets off finds no drag still running.
    m_drag = Drag::None;
    const QPointF mm = mapToScene(event->position().toPoint());
    if (drag == Drag::BandHeight) {
        const double delta = onGrid(mm.y() - m_pressMm.y());
        const BandSlot band = m_dragBand;
        m_document.edit([&](report::Layout& layout) {
            report::Band& b = band.in(layout);
            // The change is relative and stops at zero: a 12 mm band dragged up by 15 mm ends at
            // 0.
            b.heightMm = tidy(std::max(0.0, b.heightMm + delta));
        });
        return;
    }
    const QPointF delta(onGrid(mm.x() - m_pressMm.x()), onGrid(mm.y() - m_pressMm.y()));
    // A plain click rounds to no movement and must not reach the document as an edit. The rebuild
    // puts back items that a preview had moved before the pointer returned.
    if (delta.isNull()) {
        rebuild();
        return;
    }
    if (drag == Drag::Move)
        moveSelected(delta);
    else
        resizeSelected(QSizeF(delta.x(), delta.y()));
}

void LayoutCanvas::moveSelected(QPointF deltaMm)
{
    // Copied because a change of the document makes keepValidSelection assign m_selected, which
    // must not happen under the loop.
    const QList<ElementRef> chosen = m_selected;
    m_document.edit([&](report::Layout& layout) {
        for (const ElementRef& ref : chosen) {
            QRectF& r = ref.band.in(layout).elements[ref.index].rect;
            // Keeps the size and sets no limit, so an element may end up at negative coordinates
            // or outside its band.
            r.moveTopLeft(QPointF(tidy(r.x() + deltaMm.x()), tidy(r.y() + deltaMm.y())));
        }
    });
}

void LayoutCanvas::resizeSelected(QSizeF deltaMm)
{
    const QList<ElementRef> chosen = m_selected;
    m_document.edit([&](report::Layout& layout) {
        for (const ElementRef& ref : chosen) {
            QRectF& r = ref.band.in(layout).elements[ref.index].rect;
            // The upper left corner stays put and neither side goes below zero.
            r.setSize(QSizeF(tidy(std::max(0.0, r.width() + deltaMm.width())), tidy(std::max(0.0, r.height() + deltaMm.height()))));
        }
    });
}

void LayoutCanvas::removeSelected()
{
    QList<ElementRef> chosen = m_selected;
    // Later places first, so that the earlier ones still name their elements.
    std::sort(chosen.begin(), chosen.end(), [](const ElementRef& a, const ElementRef& b) { return a.index > b.index; });
    // Cleared before the edit: the old indexes could still be in range afterwards and would then
    // select the neighbours that moved up.
    m_selected.clear();
    m_document.edit([&](report::Layout& layout) {
        for (const ElementRef& ref : chosen)
            ref.band.in(layout).elements.removeAt(ref.index);
    });
}

void LayoutCanvas::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // Without a chosen element the arrows fall through to the view, which scrolls.
    if (arrow && !m_selected.isEmpty()) {
        const double step = event->modifiers() & Qt::ControlModifier ? fineStepMm : arrowStepMm;
        const double dx = key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0;
        const double dy = key == Qt::Key_Up ? -step : key == Qt::Key_Down ? step : 0;
        // Ctrl picks the step and Shift picks sizing, so both together with the right arrow widen
        // by 0.1 mm.
        if (event->modifiers() & Qt::ShiftModifier)
            resizeSelected(QSizeF(dx, dy));
        else
            moveSelected(QPointF(dx, dy));
        return;
    }
    if (key == Qt::Key_Delete && !m_selected.isEmpty()) {
        removeSelected();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

}  // namespace tav::reporting::windows
