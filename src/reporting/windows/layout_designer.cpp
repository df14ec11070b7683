/*
 * Builds the designer dialog around one document shared by the canvas and the property panel, and
 * handles saving, test printing and closing. Toolbar actions edit the document or call the canvas;
 * changes of either the document or the selection come back through showState, which refreshes the
 * title, the undo button and the status line. designLayout is the way in: it loads or starts a
 * layout and runs the dialog through ui::ask, or writes a layout that came back as text.
 */
#include "reporting/windows/layout_designer.h"

#include "core/site.h"
#include "platform/report/page_outputs.h"
#include "platform/report/paginator.h"
#include "platform/report/row_source.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"
#include "reporting/windows/layout_canvas.h"
#include "reporting/windows/layout_document.h"
#include "reporting/windows/layout_properties.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace tav::reporting::windows {

namespace {

const QString kTitle = QStringLiteral("報表設計");

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// Leaves a band that needs no data to print: conditions are dropped, and a field becomes a label
// reading its own expression.
void clearPrintWhen(report::Band& band)
{
    band.printWhen.clear();
    for (report::Element& e : band.elements) {
        e.printWhen.clear();
        if (e.type == report::Element::Type::Field) {
            e.type = report::Element::Type::Label;
            e.text = e.expression;
        } else if (e.type == report::Element::Type::Picture && e.file.isEmpty()) {
            e.type = report::Element::Type::Box;   // a picture taken from the data
        }
    }
}

}  // namespace

// The document is created first because the canvas and the properties hold references to it.
LayoutDesigner::LayoutDesigner(const QString& path, report::Layout layout, QWidget* parent)
    : QDialog(parent), m_document(new LayoutDocument(path, std::move(layout), this))
{
    setObjectName(QStringLiteral("layoutDesigner"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* column = new QVBoxLayout(this);
    auto* tools = new QToolBar(this);
    column->addWidget(tools);

    auto* split = new QSplitter(this);
    m_canvas = new LayoutCanvas(*m_document, split);
    auto* side = new QScrollArea(split);
    side->setWidgetResizable(true);
    m_properties = new LayoutProperties(*m_document, *m_canvas, side);
    side->setWidget(m_properties);
    // Leaves room for the vertical scroll bar beside the panel's preferred width, so the panel
    // need not scroll sideways.
    side->setMinimumWidth(m_properties->sizeHint().width() + side->verticalScrollBar()->sizeHint().width() + 4);
    split->addWidget(m_canvas);
    split->addWidget(side);
    split->setStretchFactor(0, 1);
    column->addWidget(split, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    column->addWidget(m_status);

    tools->addAction(action("save", QStringLiteral("存檔"), QKeySequence::Save));
    // Found by the object name that action() has just set, so these names must stay unique within
    // the dialog.
    connect(findChild<QAction*>(QStringLiteral("save")), &QAction::triggered, this, &LayoutDesigner::save);
    tools->addAction(action("testPrint", QStringLiteral("測試列印")));
    connect(findChild<QAction*>(QStringLiteral("testPrint")), &QAction::triggered, this, &LayoutDesigner::testPrint);
    m_undo = action("undo", QStringLiteral("復原"), QKeySequence::Undo);
    tools->addAction(m_undo);
    connect(m_undo, &QAction::triggered, m_document, &LayoutDocument::undo);
    tools->addSeparator();
    const struct {
        const char* name;
        const char* caption;
        report::Element::Type type;
    } additions[] = {{"addLabel", "新增標籤", report::Element::Type::Label},
                     {"addField", "新增欄位", report::Element::Type::Field},
                     {"addLine", "新增線條", report::Element::Type::Line},
                     {"addBox", "新增方框", report::Element::Type::Box}};
    for (const auto& a : additions) {
        QAction* add = action(a.name, QString::fromUtf8(a.caption));
        tools->addAction(add);
        // The type is captured by value, because the table is local and gone by the time the
        // action fires.
        connect(add, &QAction::triggered, this, [this, type = a.type] { addElement(type); });
    }
    QAction* remove = action("remove", QStringLiteral("刪除"));
    tools->addAction(remove);
    connect(remove, &QAction::triggered, m_canvas, &LayoutCanvas::removeSelected);
    tools->addSeparator();
    QAction* larger = action("zoomIn", QStringLiteral("放大"), QKeySequence::ZoomIn);
    QAction* smaller = action("zoomOut", QStringLiteral("縮小"), QKeySequence::ZoomOut);
    tools->addAction(larger);
    tools->addAction(smaller);
    // Zooming in and out use the same factor and so cancel out; setZoom keeps the result within
    // its limits.
    connect(larger, &QAction::triggered, this, [this] { m_canvas->setZoom(m_canvas->zoom() * 1.25); });
    connect(smaller, &QAction::triggered, this, [this] { m_canvas->setZoom(m_canvas->zoom() / 1.25); });
    tools->addSeparator();
    QAction* close = action("close", QStringLiteral("關閉"));
    tools->addAction(close);
    connect(close, &QAction::triggered, this, &LayoutDesigner::reject);

    // The canvas connected to this signal in its own constructor and Qt calls slots in order of
    // connection, so the selection is already pruned when showState looks up the current element.
    connect(m_document, &LayoutDocument::changed, this, &LayoutDesigner::showState);
    connect(m_canvas, &LayoutCanvas::selectionChanged, this, &LayoutDesigner::showState);
    resize(1180, 800);
    showState();
    m_canvas->setFocus();
}

QAction* LayoutDesigner::action(const char* name, const QString& caption, const QKeySequence& keys)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (!keys.isEmpty()) {
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    // Adding the action to the dialog as well as the toolbar makes its shortcut work wherever the
    // focus is in the window.
    addAction(a);
    return a;
}

void LayoutDesigner::showState()
{
    setWindowTitle(kTitle + QStringLiteral(" - ") + shown(m_document->path()) + (m_document->isModified() ? QStringLiteral(" *") : QString()));
    m_undo->setEnabled(m_document->canUndo());
    QString place;
    if (const auto current = m_canvas->currentElement()) {
        // These are the stored coordinates, which count from the band's corner unless the element
        // is placed on the page.
        const QRectF r = current->band.in(m_document->layout()).elements.at(current->index).rect;
        place = QStringLiteral("左 %1  上 %2  寬 %3  高 %4 mm    ")
                    .arg(r.x(), 0, 'f', 1)
                    .arg(r.y(), 0, 'f', 1)
                    .arg(r.width(), 0, 'f', 1)
                    .arg(r.height(), 0, 'f', 1);
    }
    m_status->setText(place + QStringLiteral("方向鍵移動 0.5 mm,Ctrl+方向鍵 0.1 mm,Shift+方向鍵改變大小"));
}

void LayoutDesigner::addElement(report::Element::Type type)
{
    const BandSlot band = m_canvas->currentBand();
    int index = -1;
    m_document->edit([&](report::Layout& layout) {
        report::Element e;
        e.type = type;
        // A line runs from corner to corner of its rectangle, so height 0 makes it level.
        e.rect = type == report::Element::Type::Line ? QRectF(0, 0, 30, 0) : QRectF(0, 0, 30, 5);
        if (type == report::Element::Type::Label)
            e.text = QStringLiteral("標籤");
        if (type == report::Element::Type::Field)
            e.expression = QStringLiteral("''");
        report::Band& b = band.in(layout);
        b.elements.append(e);
        // A 3 mm band grows to 5 mm for a new label, while a 12 mm band keeps its height.
        b.heightMm = std::max(b.heightMm, e.rect.bottom());   // a new element is seen where it prints
        index = int(b.elements.size()) - 1;
    });
    // Must follow the edit, since the canvas drops refs to elements the layout does not have yet.
    m_canvas->selectElements({ElementRef{band, index}});
}

bool LayoutDesigner::save()
{
    QString error;
    if (!m_document->save(&error)) {
        ui::msgbox(QStringLiteral("W") + error + QStringLiteral(",報表格式未存檔"));
        return false;
    }
    return true;
}

// Works on a copy, so the document being designed is not touched.
report::Layout LayoutDesigner::testPrintLayout(const report::Layout& layout)
{
    report::Layout sheet = layout;
    sheet.variables.clear();
    for (report::Band* band : {&sheet.title, &sheet.pageHeader, &sheet.detail, &sheet.pageFooter, &sheet.summary})
        clearPrintWhen(*band);
    for (report::Group& group : sheet.groups) {
        // A constant never changes between rows, so each group opens and closes once.
        group.expression = QStringLiteral("0");
        group.newPage = false;
        clearPrintWhen(group.header);
        clearPrintWhen(group.footer);
    }
    return sheet;
}

void LayoutDesigner::testPrint()
{
    report::Layout sheet = testPrintLayout(m_document->layout());
    if (sheet.name.isEmpty())
        sheet.name = QFileInfo(m_document->path()).completeBaseName();
    // One row without values makes the detail print once; clearPrintWhen has left no field that
    // would read from it.
    report::TableRows oneRow{QStringList()};
    oneRow.append({});
    report::RenderOptions options;
    options.siteFolder = core::site().root();
    report::Document document;
    QString error;
    // Pagination runs only if the page has room, and either failure leaves its message in error.
    if (!report::checkPageRoom(sheet, &error) || !report::paginate(sheet, oneRow, options, document, &error)) {
        ui::msgbox(QStringLiteral("W") + error);
        return;
    }
    report::previewDocument(document);
}

// The close button, Escape and the window's own close all end here. Returning without the base
// call keeps the dialog open, which happens on cancel and when the save fails, so changes are lost
// only if the user declines to save.
void LayoutDesigner::reject()
{
    if (m_document->isModified()) {
        const int answer = ui::msgbox(QStringLiteral("Z報表格式已變更,是否存檔?"));
        if (answer == ui::IDCANCEL || (answer == ui::IDYES && !save()))
            return;
    }
    QDialog::reject();
}

// Returns false if the file cannot be read or an answered layout cannot be parsed or written. True
// does not mean that anything was saved, as closing the dialog gives it too.
bool designLayout(const QString& path)
{
    report::Layout layout;
    const bool exists = QFileInfo::exists(path);
    QString error;
    if (exists && !report::loadLayout(path, layout, &error)) {
        // Nothing is opened: saving an empty layout over it would lose the file.
        ui::msgbox(QStringLiteral("W報表格式檔%1無法讀取:%2").arg(shown(path), error));
        return false;
    }
    if (!exists) {
        layout.name = QFileInfo(path).completeBaseName();
        layout.folder = QFileInfo(path).absolutePath();
        layout.font.family = report::defaultFontFamily();   // as a file without a font reads
    }
    const QVariant answer = ui::ask(ui::Prompt{ui::PromptKind::Other, QChar(), kTitle, path, QVariant()}, [&] {
        LayoutDesigner designer(path, layout, ui::dialogParent());
        designer.exec();
        // An invalid value marks that the dialog ran and did its own saving; a valid answer is
        // taken as the text of a layout.
        return QVariant();
    });
    if (!answer.isValid())
        return true;
    const QByteArray text = answer.toString().toUtf8();
    report::Layout answered;
    // Parsed only as a check before the file is touched; what gets written is the text as
    // answered.
    if (!report::layoutFromJson(text, answered, &error)) {
        ui::msgbox(QStringLiteral("W報表格式有誤:%1,報表格式未存檔").arg(error));
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file whole. A
    // folder that could not be made shows up as a failed open.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        ui::msgbox(QStringLiteral("W報表格式檔無法寫入:%1,報表格式未存檔").arg(shown(path)));
        return false;
    }
    return true;
}

}  // namespace tav::reporting::windows
