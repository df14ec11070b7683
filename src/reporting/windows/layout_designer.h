#pragma once
// The report designer: a layout drawn on its paper with the property list beside it, new
// labels, fields, lines and boxes, undo, a test print and the save, which writes the file
// whole. Closing with changes not saved asks first.

#include "platform/report/layout.h"
#include "platform/report/page_model.h"

#include <QDialog>

class QAction;
class QLabel;

namespace tav::reporting::windows {

class LayoutCanvas;
class LayoutDocument;
class LayoutProperties;

class LayoutDesigner : public QDialog {
    Q_OBJECT
public:
    LayoutDesigner(const QString& path, report::Layout layout, QWidget* parent = nullptr);

    LayoutDocument& document() const { return *m_document; }
    LayoutCanvas* canvas() const { return m_canvas; }
    LayoutProperties* properties() const { return m_properties; }

    bool save();
    // The test print: the layout as testPrintLayout() gives it, in the preview.
    void testPrint();
    // What the test print prints: every field shows its expression and every band and element
    // prints, so that the places can be held against the printed form; nothing is computed.
    static report::Layout testPrintLayout(const report::Layout& layout);

    void reject() override;

private:
    QAction* action(const char* name, const QString& caption, const QKeySequence& keys = {});
    void addElement(report::Element::Type type);
    void showState();

    LayoutDocument* m_document;
    LayoutCanvas* m_canvas;
    LayoutProperties* m_properties;
    QLabel* m_status;
    QAction* m_undo;
};

// Opens the layout file `path` in the designer and waits until it is closed; a file that does
// not exist yet opens an empty layout, one that cannot be read is told and left as it is.
// The designer passes through the prompt layer (a prompt of kind Other titled "報表設計" with
// the path): an answer is the layout's text as it is to be written, an invalid answer a close
// without saving.
bool designLayout(const QString& path);

}  // namespace tav::reporting::windows
