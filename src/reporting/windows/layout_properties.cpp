/*
 * Builds a form of editors and keeps it in step with the chosen element, its band and the layout,
 * in both directions. The constructor makes the boxes, then connects them, then fills them through
 * refresh(), which runs again when the canvas reports a new selection. An edit travels from a
 * box's signal through editElement(), editTextElements() or editBand(), or straight from the
 * handler, into LayoutDocument::edit(), which makes it an undo step. While refresh() writes to the
 * boxes m_refreshing is set and the handlers change nothing, so showing a value is not taken for
 * an edit.
 */
#include "reporting/windows/layout_properties.h"

#include "reporting/windows/layout_canvas.h"
#include "reporting/windows/layout_document.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tav::reporting::windows {

namespace {

using T = report::Element::Type;

QString kindCaption(T type)
{
    switch (type) {
    case T::Label:
        return QStringLiteral("標籤");
    case T::Field:
        return QStringLiteral("欄位");
    case T::Line:
        return QStringLiteral("線條");
    case T::Box:
        return QStringLiteral("方框");
    case T::Picture:
        return QStringLiteral("圖片");
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new type lacks a caption.
    return QString();
}

// Indexed by the row of the alignment box, so the order must match the captions added in the
// constructor and the 0, 1, 2 that refresh() selects.
const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};

// A font family box: its first entry, empty, stands for the font of the layout (or the
// report font), the rest are the families this machine has.
QComboBox* familyBox(QWidget* parent, const QString& unset)
{
    auto* box = new QComboBox(parent);
    // Editable, so that a layout can name a family this machine does not have.
    box->setEditable(true);
    box->addItem(unset, QString());
    for (const QString& family : QFontDatabase::families())
        box->addItem(family, family);
    return box;
}

// Gives the family to store. The text decides, not the current index, because typing can leave the
// index on an older entry. Text equal to an entry yields that entry's data, so the caption of the
// first entry yields an empty family; other text is taken as a family name with its outer blanks
// removed.
QString familyOf(const QComboBox* box)
{
    const int at = box->findText(box->currentText());
    return at >= 0 ? box->itemData(at).toString() : box->currentText().trimmed();
}

void showFamily(QComboBox* box, const QString& family)
{
    // An empty family selects the first entry directly. A family that is not in the list gives -1
    // and is put in as plain text, so a layout made on another machine still shows its own font
    // name.
    const int at = family.isEmpty() ? 0 : box->findData(family);
    if (at >= 0)
        box->setCurrentIndex(at);
    else
        box->setEditText(family);
}

}  // namespace

LayoutProperties::LayoutProperties(LayoutDocument& document, LayoutCanvas& canvas, QWidget* parent)
    : QWidget(parent), m_document(document), m_canvas(canvas)
{
    setObjectName(QStringLiteral("properties"));
    auto* column = new QVBoxLayout(this);

    m_elementBox = new QGroupBox(QStringLiteral("項目"), this);
    // The form is made on its group box, because lineBox(), numberBox() and checkBox() take the
    // parent of a new editor from form->parentWidget().
    m_elementForm = new QFormLayout(m_elementBox);
    m_kind = new QLabel(m_elementBox);
    m_elementForm->addRow(QStringLiteral("類別"), m_kind);
    m_text = lineBox(m_elementForm, "text", QStringLiteral("內容"));
    m_expression = lineBox(m_elementForm, "expression", QStringLiteral("運算式"));
    m_pattern = lineBox(m_elementForm, "pattern", QStringLiteral("格式"));
    m_blankWhenZero = checkBox(m_elementForm, "blankWhenZero", QStringLiteral("零值不印"));
    m_file = lineBox(m_elementForm, "file", QStringLiteral("圖檔"));
    m_printWhen = lineBox(m_elementForm, "printWhen", QStringLiteral("列印條件"));
    m_fontFamily = familyBox(m_elementBox, QStringLiteral("(報表字型)"));
    m_fontFamily->setObjectName(QStringLiteral("fontFamily"));
    m_elementForm->addRow(QStringLiteral("字型"), m_fontFamily);
    m_fontSize = numberBox(m_elementForm, "fontSize", QStringLiteral("字級(點)"), 0);
    // The special text is shown at the minimum, here 0, so a size of 0 reads as "use the report's
    // size" and not as a number.
    m_fontSize->setSpecialValueText(QStringLiteral("(報表字級)"));
    // Narrows the 2000 that numberBox() sets for millimetres to a range for point sizes.
    m_fontSize->setMaximum(400);
    m_bold = checkBox(m_elementForm, "bold", QStringLiteral("粗體"));
    m_italic = checkBox(m_elementForm, "italic", QStringLiteral("斜體"));
    m_align = new QComboBox(m_elementBox);
    m_align->setObjectName(QStringLiteral("align"));
    m_align->addItems({QStringLiteral("靠左"), QStringLiteral("置中"), QStringLiteral("靠右")});
    m_elementForm->addRow(QStringLiteral("對齊"), m_align);
    // The position may be negative, which places an element left of or above the corner it is
    // measured from; width, height and pen start at 0.
    m_x = numberBox(m_elementForm, "x", QStringLiteral("左(mm)"), -1000);
    m_y = numberBox(m_elementForm, "y", QStringLiteral("上(mm)"), -1000);
    m_width = numberBox(m_elementForm, "width", QStringLiteral("寬(mm)"), 0);
    m_height = numberBox(m_elementForm, "height", QStringLiteral("高(mm)"), 0);
    m_pen = numberBox(m_elementForm, "pen", QStringLiteral("線寬(mm)"), 0);
    m_pagePosition = checkBox(m_elementForm, "pagePosition", QStringLiteral("以紙張定位"));
    column->addWidget(m_elementBox);

    m_bandBox = new QGroupBox(this);
    auto* bandForm = new QFormLayout(m_bandBox);
    m_bandHeight = numberBox(bandForm, "bandHeight", QStringLiteral("高度(mm)"), 0);
    m_bandPrintWhen = lineBox(bandForm, "bandPrintWhen", QStringLiteral("列印條件"));
    column->addWidget(m_bandBox);

    auto* layoutBox = new QGroupBox(QStringLiteral("報表"), this);
    auto* layoutForm = new QFormLayout(layoutBox);
    m_top = numberBox(layoutForm, "marginTop", QStringLiteral("上邊界(mm)"), 0);
    m_bottom = numberBox(layoutForm, "marginBottom", QStringLiteral("下邊界(mm)"), 0);
    m_left = numberBox(layoutForm, "marginLeft", QStringLiteral("左邊界(mm)"), 0);
    m_right = numberBox(layoutForm, "marginRight", QStringLiteral("右邊界(mm)"), 0);
    m_layoutFont = familyBox(layoutBox, QStringLiteral("(系統字型)"));
    m_layoutFont->setObjectName(QStringLiteral("layoutFontFamily"));
    layoutForm->addRow(QStringLiteral("字型"), m_layoutFont);
    // Starts at 1, not 0: the layout's own size has no special text for "unset", and refresh()
    // shows 10 in that case.
    m_layoutFontSize = numberBox(layoutForm, "layoutFontSize", QStringLiteral("字級(點)"), 1);
    m_layoutFontSize->setMaximum(400);
    column->addWidget(layoutBox);
    column->addStretch();

    // Comes after all boxes exist, since it dereferences each of them, and before the first
    // refresh(), whose signals the m_refreshing flag holds back.
    connectEditors();
    connect(&m_canvas, &LayoutCanvas::selectionChanged, this, &LayoutProperties::refresh);
    refresh();
}

QLineEdit* LayoutProperties::lineBox(QFormLayout* form, const char* name, const QString& caption)
{
    auto* box = new QLineEdit(form->parentWidget());
    box->setObjectName(QString::fromLatin1(name));
    form->addRow(caption, box);
    return box;
}

QDoubleSpinBox* LayoutProperties::numberBox(QFormLayout* form, const char* name, const QString& caption, double least)
{
    auto* box = new QDoubleSpinBox(form->parentWidget());
    box->setObjectName(QString::fromLatin1(name));
    // One decimal is what the box keeps: a stored 12.34 is shown as 12.3. The stored value stays
    // exact until the user changes the box, because refresh() does not write back.
    box->setDecimals(1);
    box->setSingleStep(LayoutCanvas::fineStepMm);
    box->setRange(least, 2000);
    box->setKeyboardTracking(false);   // one change when the value is finished, not per key
    form->addRow(caption, box);
    return box;
}

QCheckBox* LayoutProperties::checkBox(QFormLayout* form, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(form->parentWidget());
    box->setObjectName(QString::fromLatin1(name));
    // The caption is the row's label and the check box has no text of its own, so hiding the row
    // hides both.
    form->addRow(caption, box);
    return box;
}

// Changes the current element only, for values such as text and place that belong to a single
// element. Does nothing during a refresh or without a current element.
void LayoutProperties::editElement(const std::function<void(report::Element&)>& change)
{
    const auto current = m_canvas.currentElement();
    if (m_refreshing || !current)
        return;
    // The element is looked up by band and index in the layout that edit() hands over. The
    // captures by reference hold because edit() calls the function before it returns.
    m_document.edit([&](report::Layout& layout) { change(current->band.in(layout).elements[current->index]); });
}

// Applies a font or alignment change to the selected labels and fields; lines, boxes and pictures
// in the selection are passed over.
void LayoutProperties::editTextElements(const std::function<void(report::Element&)>& change)
{
    if (m_refreshing || m_canvas.selectedElements().isEmpty())
        return;
    const QList<ElementRef> chosen = m_canvas.selectedElements();
    // The whole loop runs in one edit(), so a single undo takes the change back from all of the
    // elements together.
    m_document.edit([&](report::Layout& layout) {
        for (const ElementRef& ref : chosen) {
            report::Element& e = ref.band.in(layout).elements[ref.index];
            if (e.type == T::Label || e.type == T::Field)
                change(e);
        }
    });
}

// Unlike the element there is always a band to change, as currentBand() gives a slot and not an
// optional one.
void LayoutProperties::editBand(const std::function<void(report::Band&)>& change)
{
    if (m_refreshing)
        return;
    const BandSlot band = m_canvas.currentBand();
    m_document.edit([&](report::Layout& layout) { change(band.in(layout)); });
}

// Ties each box to its member. Number boxes and check boxes also signal when refresh() sets them,
// which is why the handlers depend on m_refreshing; editingFinished and activated come from the
// user.
void LayoutProperties::connectEditors()
{
    const auto text = [this](QLineEdit* box, QString report::Element::*member) {
        // editingFinished comes on Enter and again when the box loses focus. The second finds the
        // text already stored, and edit() drops a change that alters nothing.
        connect(box, &QLineEdit::editingFinished, this, [this, box, member] {
            editElement([&](report::Element& e) { e.*member = box->text(); });
        });
    };
    text(m_text, &report::Element::text);
    text(m_expression, &report::Element::expression);
    text(m_pattern, &report::Element::pattern);
    text(m_printWhen, &report::Element::printWhen);
    text(m_file, &report::Element::file);
    connect(m_blankWhenZero, &QCheckBox::toggled, this, [this](bool on) { editElement([&](report::Element& e) { e.blankWhenZero = on; }); });
    connect(m_pagePosition, &QCheckBox::toggled, this, [this](bool on) {
        // The element stays where it prints: its place changes from the band's corner to the
        // paper's, or back.
        const auto current = m_canvas.currentElement();
        if (!current)
            return;
        // Read before the edit, while the band's place still belongs to the layout shown.
        const QPointF band = m_canvas.bandRect(current->band).topLeft();
        editElement([&](report::Element& e) {
            if (e.pagePosition == on)
                return;
            // With the band's corner at (10, 40), an element at (5, 3) moves to (15, 43) when
            // switched on, and back to (5, 3) when switched off. The test above keeps the offset
            // from being added twice.
            e.rect.translate(on ? band : -band);
            e.pagePosition = on;
        });
    });
    // Choosing from the list sends activated, typing a name sends editingFinished, so both are
    // needed. When both come for one choice the second changes nothing and leaves no undo step.
    connect(m_fontFamily, &QComboBox::activated, this, [this] {
        const QString family = familyOf(m_fontFamily);
        editTextElements([&](report::Element& e) { e.font.family = family; });
    });
    connect(m_fontFamily->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const QString family = familyOf(m_fontFamily);
        editTextElements([&](report::Element& e) { e.font.family = family; });
    });
    connect(m_fontSize, &QDoubleSpinBox::valueChanged, this, [this](double size) {
        editTextElements([&](report::Element& e) { e.font.sizePt = size; });
    });
    connect(m_bold, &QCheckBox::toggled, this, [this](bool on) { editTextElements([&](report::Element& e) { e.font.bold = on; }); });
    connect(m_italic, &QCheckBox::toggled, this, [this](bool on) { editTextElements([&](report::Element& e) { e.font.italic = on; }); });
    connect(m_align, &QComboBox::activated, this, [this](int index) {
        editTextElements([&](report::Element& e) {
            // Replaces only the horizontal bits and keeps the vertical ones: right and vertically
            // centred with index 1 becomes centred both ways. The clamp keeps an index of -1
            // inside the array.
            e.align = (e.align & ~Qt::AlignHorizontal_Mask) | horizontal[std::clamp(index, 0, 2)];
        });
    });
    // The setters are lambdas without captures, so they pass as plain function pointers that the
    // connection can store by value.
    const auto geometry = [this](QDoubleSpinBox* box, void (*set)(QRectF&, double)) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, set](double mm) { editElement([&](report::Element& e) { set(e.rect, mm); }); });
    };
    // moveLeft and moveTop shift the rectangle and keep its size, where setLeft and setTop would
    // move one edge and change the width or height.
    geometry(m_x, [](QRectF& r, double mm) { r.moveLeft(mm); });
    geometry(m_y, [](QRectF& r, double mm) { r.moveTop(mm); });
    geometry(m_width, [](QRectF& r, double mm) { r.setWidth(mm); });
    geometry(m_height, [](QRectF& r, double mm) { r.setHeight(mm); });
    connect(m_pen, &QDoubleSpinBox::valueChanged, this, [this](double mm) { editElement([&](report::Element& e) { e.penMm = mm; }); });

    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, [this](double mm) { editBand([&](report::Band& b) { b.heightMm = mm; }); });
    connect(m_bandPrintWhen, &QLineEdit::editingFinished, this, [this] {
        const QString when = m_bandPrintWhen->text();
        editBand([&](report::Band& b) { b.printWhen = when; });
    });

    const auto margin = [this](QDoubleSpinBox* box, void (QMarginsF::*set)(qreal)) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, set](double mm) {
            // Margins and the layout's font go to the document without an edit helper, so each of
            // these handlers tests the flag itself.
            if (!m_refreshing)
                m_document.edit([&](report::Layout& layout) { (layout.marginsMm.*set)(mm); });
        });
    };
    margin(m_top, &QMarginsF::setTop);
    margin(m_bottom, &QMarginsF::setBottom);
    margin(m_left, &QMarginsF::setLeft);
    margin(m_right, &QMarginsF::setRight);
    const auto layoutFamily = [this] {
        const QString family = familyOf(m_layoutFont);
        if (!m_refreshing)
            m_document.edit([&](report::Layout& layout) { layout.font.family = family; });
    };
    connect(m_layoutFont, &QComboBox::activated, this, layoutFamily);
    connect(m_layoutFont->lineEdit(), &QLineEdit::editingFinished, this, layoutFamily);
    connect(m_layoutFontSize, &QDoubleSpinBox::valueChanged, this, [this](double size) {
        if (!m_refreshing)
            m_document.edit([&](report::Layout& layout) { layout.font.sizePt = size; });
    });
}

// Fills the boxes from the document and shows only the rows that suit the element's type. The flag
// goes up before the first box is set and down after the last; an early return in between would
// leave the editors without effect.
void LayoutProperties::refresh()
{
    m_refreshing = true;
    const report::Layout& layout = m_document.layout();
    const auto current = m_canvas.currentElement();
    // With no current element the group is hidden and its boxes keep their old values, which
    // editElement() cannot write anywhere.
    m_elementBox->setVisible(current.has_value());
    if (current) {
        const report::Element& e = current->band.in(layout).elements.at(current->index);
        const bool text = e.type == T::Label || e.type == T::Field;
        m_kind->setText(kindCaption(e.type));
        m_text->setText(e.text);
        m_expression->setText(e.expression);
        m_pattern->setText(e.pattern);
        m_blankWhenZero->setChecked(e.blankWhenZero);
        m_file->setText(e.file);
        m_printWhen->setText(e.printWhen);
        showFamily(m_fontFamily, e.font.family);
        m_fontSize->setValue(e.font.sizePt);
        m_bold->setChecked(e.font.bold);
        m_italic->setChecked(e.font.italic);
        const Qt::Alignment h = e.align & Qt::AlignHorizontal_Mask;
        // Right is tested first, then centre; an alignment with neither bit, or with no horizontal
        // bit at all, shows as left.
        m_align->setCurrentIndex(h & Qt::AlignRight ? 2 : h & Qt::AlignHCenter ? 1 : 0);
        m_x->setValue(e.rect.x());
        m_y->setValue(e.rect.y());
        m_width->setValue(e.rect.width());
        m_height->setValue(e.rect.height());
        m_pen->setValue(e.penMm);
        m_pagePosition->setChecked(e.pagePosition);
        m_elementForm->setRowVisible(m_text, e.type == T::Label);
        // A picture has both this row and the file row, a field this row without the file.
        m_elementForm->setRowVisible(m_expression, e.type == T::Field || e.type == T::Picture);
        m_elementForm->setRowVisible(m_pattern, e.type == T::Field);
        m_elementForm->setRowVisible(m_blankWhenZero, e.type == T::Field);
        m_elementForm->setRowVisible(m_file, e.type == T::Picture);
        for (QWidget* w : {static_cast<QWidget*>(m_fontFamily), static_cast<QWidget*>(m_fontSize), static_cast<QWidget*>(m_bold),
                           static_cast<QWidget*>(m_italic), static_cast<QWidget*>(m_align)})
            m_elementForm->setRowVisible(w, text);
        m_elementForm->setRowVisible(m_pen, e.type == T::Line || e.type == T::Box);
    }
    const BandSlot band = m_canvas.currentBand();
    m_bandBox->setTitle(QStringLiteral("區段:") + band.caption(layout));
    m_bandHeight->setValue(band.in(layout).heightMm);
    m_bandPrintWhen->setText(band.in(layout).printWhen);
    m_top->setValue(layout.marginsMm.top());
    m_bottom->setValue(layout.marginsMm.bottom());
    m_left->setValue(layout.marginsMm.left());
    m_right->setValue(layout.marginsMm.right());
    showFamily(m_layoutFont, layout.font.family);
    // A layout without a size of its own shows 10; the 10 is not stored until the user changes the
    // box.
    m_layoutFontSize->setValue(layout.font.sizePt > 0 ? layout.font.sizePt : 10);
    m_refreshing = false;
}

}  // namespace tav::reporting::windows
