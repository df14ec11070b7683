#pragma once
// The designer's property list: the chosen element's (what it prints, its pattern, font,
// alignment, print-when, place and size in millimetres), its band's (height, print-when)
// and the layout's (margins, font). A value takes effect when its box is left; a font or an
// alignment goes to every chosen element that prints text.

#include "reporting/windows/layout_bands.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace tav::reporting::windows {

class LayoutCanvas;
class LayoutDocument;

class LayoutProperties : public QWidget {
    Q_OBJECT
public:
    LayoutProperties(LayoutDocument& document, LayoutCanvas& canvas, QWidget* parent = nullptr);

    // Shows the values of the current choice.
    void refresh();

private:
    QLineEdit* lineBox(QFormLayout* form, const char* name, const QString& caption);
    QDoubleSpinBox* numberBox(QFormLayout* form, const char* name, const QString& caption, double least);
    QCheckBox* checkBox(QFormLayout* form, const char* name, const QString& caption);
    void editElement(const std::function<void(report::Element&)>& change);
    void editTextElements(const std::function<void(report::Element&)>& change);
    void editBand(const std::function<void(report::Band&)>& change);
    void connectEditors();

    LayoutDocument& m_document;
    LayoutCanvas& m_canvas;
    bool m_refreshing = false;

    QGroupBox* m_elementBox;
    QFormLayout* m_elementForm;
    QLabel* m_kind;
    QLineEdit *m_text, *m_expression, *m_pattern, *m_printWhen, *m_file;
    QCheckBox *m_blankWhenZero, *m_bold, *m_italic, *m_pagePosition;
    QComboBox *m_fontFamily, *m_align;
    QDoubleSpinBox *m_fontSize, *m_x, *m_y, *m_width, *m_height, *m_pen;

    QGroupBox* m_bandBox;
    QDoubleSpinBox* m_bandHeight;
    QLineEdit* m_bandPrintWhen;

    QDoubleSpinBox *m_top, *m_bottom, *m_left, *m_right;
    QComboBox* m_layoutFont;
    QDoubleSpinBox* m_layoutFontSize;
};

}  // namespace tav::reporting::windows
