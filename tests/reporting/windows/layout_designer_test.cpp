// The report designer: elements chosen and moved with the mouse and the arrow keys, sized,
// their properties edited, saved whole and printed where they were put; the questions and
// refusals that keep a layout file from being lost.

#include "reporting/windows/layout_designer.h"

#include "platform/report/page_outputs.h"
#include "platform/report/paginator.h"
#include "platform/report/row_source.h"
#include "platform/ui/answerer.h"
#include "platform/ui/msgbox.h"
#include "reporting/windows/layout_canvas.h"
#include "reporting/windows/layout_document.h"
#include "reporting/windows/layout_properties.h"
#include "support/boxes.h"
#include "support/files.h"
#include "support/pdf_text.h"
#include "support/temp_site.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tav::reporting::windows {
namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

using K = BandSlot::Kind;
// The number in a reference is the element's place within its band, so these constants depend on
// the order in which customerLayout() lists the caption and the field.
const BandSlot detail{K::Detail};
const ElementRef caption{detail, 0};
const ElementRef name{detail, 1};

// A customer line: the caption "客戶:" and the field `ctmname` beside it.
report::Layout customerLayout()
{
    report::Layout layout;
    layout.name = QStringLiteral("rpcustomer");
    layout.detail.heightMm = 8;
    report::Element label;
    label.type = report::Element::Type::Label;
    label.text = S("客戶:");
    // Rectangles are in millimetres from the band's corner. The caption ends at 18 and the field
    // starts at 20, so a click at either centre meets one element only.
    label.rect = QRectF(0, 1, 18, 6);
    report::Element field;
    field.type = report::Element::Type::Field;
    field.expression = QStringLiteral("ctmname");
    field.rect = QRectF(20, 1, 60, 6);
    // The size is set outright, so that the later change to 14 points has a known starting value.
    field.font = report::FontSpec{QString(), 10, false, false};
    layout.detail.elements = {label, field};
    return layout;
}

// Gives each test a saved layout file and a visible designer opened on it. Tests act through the
// window and then look at the document in memory with element(), or at the file with saved().
class Designer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder has to exist before the layout can be saved into it.
        QDir().mkpath(site.path(QStringLiteral("rpt")));
        path = site.path(QStringLiteral("rpt/rpcustomer.json"));
        QString error;
        ASSERT_TRUE(report::saveLayout(path, customerLayout(), &error)) << error.toStdString();
        // The layout is read back from the file, so later comparisons use what the reader delivers
        // and not the hand-built structure.
        ASSERT_TRUE(report::loadLayout(path, loaded, &error)) << error.toStdString();
        designer = std::make_unique<LayoutDesigner>(path, loaded);
        designer->show();
        // Mouse positions are worked out from the canvas as laid out on screen, so the window must
        // be exposed before the first click.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(designer.get()));
        canvas = designer->canvas();
    }
    void TearDown() override
    {
        // A changed document asks its question on closing. It is answered with no here, so a test
        // may end with unsaved changes. A test that has already dropped the designer skips this.
        if (designer && designer->document().isModified()) {
            tav::test::Boxes boxes;
            boxes.expect(S("是否存檔"), ui::IDNO);
            designer->reject();
        }
    }

    // The scene is measured in millimetres, but the mouse works in whole pixels. The rounding here
    // is why tests of dragged positions allow 0.25 mm.
    QPoint at(const QPointF& mm) const { return canvas->mapFromScene(mm); }
    void click(const ElementRef& e, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, keys, at(canvas->elementRect(e).center()));
    }
    // The event is delivered before this returns, so a test can check the result at once. `held`
    // lists the buttons down after the event, which is none for a release.
    void mouse(QEvent::Type type, const QPointF& mm, Qt::MouseButtons held)
    {
        const QPoint p = at(mm);
        QMouseEvent event(type, p, canvas->viewport()->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(canvas->viewport(), &event);
    }
    // A stop halfway makes the drag arrive in two moves. The result must follow the end point and
    // not add the moves up: 5 mm by way of 2.5 has to give 5, not 7.5.
    void drag(const QPointF& fromMm, const QPointF& toMm)
    {
        mouse(QEvent::MouseButtonPress, fromMm, Qt::LeftButton);
        mouse(QEvent::MouseMove, (fromMm + toMm) / 2, Qt::LeftButton);
        mouse(QEvent::MouseMove, toMm, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, toMm, Qt::NoButton);
    }
    void keys(Qt::Key key, int times, Qt::KeyboardModifiers modifiers = {})
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(canvas, key, modifiers);
    }
    const report::Element& element(const ElementRef& e) const
    {
        // The reference points into the document's current layout, so fetch it again after an edit
        // instead of keeping it.
        return e.band.in(designer->document().layout()).elements.at(e.index);
    }
    template <class T>
    T* editor(const char* objectName) const
    {
        // Both the object name and the widget class must match. A mismatch is reported here with
        // the name, before the caller uses the pointer.
        auto* w = designer->properties()->findChild<T*>(QString::fromLatin1(objectName));
        EXPECT_NE(w, nullptr) << objectName;
        return w;
    }
    void trigger(const char* action) { designer->findChild<QAction*>(QString::fromLatin1(action))->trigger(); }
    report::Layout saved() const
    {
        // Reads the file anew, so a test sees what was really written and not what the designer
        // holds in memory.
        report::Layout layout;
        QString error;
        EXPECT_TRUE(report::loadLayout(path, layout, &error)) << error.toStdString();
        return layout;
    }

    // Declared first and so destroyed last: the designer is gone before its site folder is
    // removed.
    tav::test::TempSite site{false};
    QString path;
    report::Layout loaded;
    std::unique_ptr<LayoutDesigner> designer;
    LayoutCanvas* canvas = nullptr;
};

struct Word {
    QString text;
    QRectF box;   // points
};

// The words of the first page of a PDF with their boxes, as poppler reads them.
QList<Word> pdfWords(const QString& pdf)
{
    // The four numbers are the left, top, right and bottom edges, and the fifth group is the word
    // itself. The pattern depends on the attribute order of the tool's output.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> words;
    const QString html = test::pdfText(pdf, {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                             QStringLiteral("-l"), QStringLiteral("1")});
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        // The edges are passed as two corner points, because the four-number form of QRectF would
        // take the last two as width and height.
        words.append({w.captured(5), QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                            QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))});
    }
    return words;
}

// The customer layout printed to PDF over one customer; the box of the customer's name.
QRectF printedName(const report::Layout& layout, const QString& pdf)
{
    report::TableRows rows({QStringLiteral("ctmname")});
    // One row makes the detail band print once, so the name stands on the page once and the first
    // match is the right one.
    rows.append({S("大同公司")});
    report::Document document;
    QString error;
    EXPECT_TRUE(report::paginate(layout, rows, {}, document, &error)) << error.toStdString();
    EXPECT_TRUE(report::writePdf(document, pdf, {}, &error)) << error.toStdString();
    for (const Word& w : pdfWords(pdf))
        if (w.text == S("大同公司"))
            return w.box;
    // The failure is recorded here, and the empty box lets the caller run on to its own checks.
    ADD_FAILURE() << "the name is not in " << pdf.toStdString();
    return QRectF();
}

TEST_F(Designer, AFieldMovedTwoMillimetresAndItsFontChangedPrintsThere)
{
    click(name);
    ASSERT_EQ(canvas->selectedElements(), QList<ElementRef>{name});
    keys(Qt::Key_Right, 4);   // 4 x 0.5 mm
    editor<QDoubleSpinBox>("fontSize")->setValue(14);
    editor<QCheckBox>("bold")->click();
    trigger("save");
    EXPECT_FALSE(designer->document().isModified());

    const report::Layout after = saved();
    const report::Element& field = after.detail.elements.at(1);
    // The field started at 20 mm, and four steps of 0.5 bring it to 22. Its height on the band
    // must not change.
    EXPECT_DOUBLE_EQ(field.rect.x(), 22.0);
    EXPECT_DOUBLE_EQ(field.rect.y(), 1.0);
    EXPECT_EQ(field.font, (report::FontSpec{QString(), 14, true, false}));
    EXPECT_EQ(after.detail.elements.at(0).rect, loaded.detail.elements.at(0).rect);   // the caption stays

    // Both layouts are printed the same way, so margins and the text's place within its box cancel
    // out when the two left edges are subtracted.
    const QRectF before = printedName(loaded, site.path(QStringLiteral("before.pdf")));
    const QRectF moved = printedName(after, site.path(QStringLiteral("after.pdf")));
    // PDF boxes are in points, 72 to the inch of 25.4 mm, so 2 mm is about 5.67 points.
    const double twoMm = 2 * 72 / 25.4;
    EXPECT_NEAR(moved.left() - before.left(), twoMm, 0.3);
    // The sizes alone would give a factor of 1.4. Asking for 1.2 leaves room for how the reader
    // measures a word's box.
    EXPECT_GT(moved.height(), before.height() * 1.2);   // 14 points against 10
}

TEST_F(Designer, TheMouseMovesAndSizesElementsAndBandsOnTheGrid)
{
    // A drag moves by whole tenths of a millimetre.
    const QRectF start = canvas->elementRect(name);
    // Held at its centre the field moves without changing size: x goes from 20 to 25 and y from 1
    // to 4.
    drag(start.center(), start.center() + QPointF(5, 3));
    EXPECT_NEAR(element(name).rect.x(), 25, 0.25);
    EXPECT_NEAR(element(name).rect.y(), 4, 0.25);
    // Ten times the value must be a whole number, which proves the grid of 0.1 mm whatever pixel
    // the mouse landed on.
    for (double v : {element(name).rect.x(), element(name).rect.y()})
        EXPECT_NEAR(v * 10, std::round(v * 10), 1e-6) << v;
    EXPECT_EQ(element(name).rect.size(), QSizeF(60, 6));

    // The lower right corner sizes it.
    const QRectF moved = canvas->elementRect(name);
    // The grip starts just inside the corner, so that the press still meets the element. Moving it
    // by -10 and 2 turns 60 by 6 into 50 by 8.
    drag(moved.bottomRight() - QPointF(0.1, 0.1), moved.bottomRight() + QPointF(-10, 2));
    EXPECT_NEAR(element(name).rect.width(), 50, 0.25);
    EXPECT_NEAR(element(name).rect.height(), 8, 0.25);
    // Sizing must leave the left edge alone. elementRect() gives places in the scene, so the
    // band's own left edge is taken off before comparing.
    EXPECT_NEAR(element(name).rect.x(), moved.x() - canvas->bandRect(detail).x(), 1e-6);

    // The detail band's lower edge sets its height.
    const QRectF band = canvas->bandRect(detail);
    // The field now hangs over the band's lower edge. The drag starts 60 mm right of the band's
    // middle, clear of the field, so that it takes hold of the edge and raises 8 mm to 12.
    drag(QPointF(band.center().x() + 60, band.bottom()), QPointF(band.center().x() + 60, band.bottom() + 4));
    EXPECT_NEAR(designer->document().layout().detail.heightMm, 12, 0.25);

    // Each drag is one step back.
    for (int i = 0; i < 3; ++i)
        trigger("undo");
    // Comparing the written form covers the whole layout at once. Three undos suffice only if the
    // moves within a drag are not steps of their own, and they also bring back the unmodified
    // state.
    EXPECT_EQ(report::layoutToJson(designer->document().layout()), report::layoutToJson(loaded));
    EXPECT_FALSE(designer->document().isModified());
}

TEST_F(Designer, KeysMoveSizeAndRemoveTheChosenElements)
{
    click(caption);
    // Ctrl adds the field to the choice instead of replacing the caption.
    click(name, Qt::ControlModifier);
    ASSERT_EQ(canvas->selectedElements().size(), 2);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QRectF caption, name;
    };
    // The cases build on one another, so their order matters. A plain arrow moves by 0.5 mm and
    // Ctrl makes the step 0.1. Shift changes the size instead: right widens 18 to 18.5, and up
    // with both keys lowers the height from 6 to 5.9. A place left of the band, such as -0.1, is
    // accepted.
    const Case cases[] = {
        {Qt::Key_Down, {}, {0, 1.5, 18, 6}, {20, 1.5, 60, 6}},
        {Qt::Key_Left, Qt::ControlModifier, {-0.1, 1.5, 18, 6}, {19.9, 1.5, 60, 6}},
        {Qt::Key_Right, Qt::ShiftModifier, {-0.1, 1.5, 18.5, 6}, {19.9, 1.5, 60.5, 6}},
        {Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier, {-0.1, 1.5, 18.5, 5.9}, {19.9, 1.5, 60.5, 5.9}},
    };
    for (const Case& c : cases) {
        keys(c.key, 1, c.modifiers);
        SCOPED_TRACE(c.key);
        EXPECT_EQ(element(caption).rect, c.caption);
        EXPECT_EQ(element(name).rect, c.name);
    }
    // Ctrl on a chosen element takes it out of the choice; Delete removes the rest.
    click(caption, Qt::ControlModifier);
    EXPECT_EQ(canvas->selectedElements(), QList<ElementRef>{name});
    keys(Qt::Key_Delete, 1);
    ASSERT_EQ(designer->document().layout().detail.elements.size(), 1);
    // The caption is still at place 0, which shows that the element taken out of the choice was
    // spared.
    EXPECT_EQ(designer->document().layout().detail.elements.at(0).text, S("客戶:"));
    trigger("undo");
    EXPECT_EQ(designer->document().layout().detail.elements.size(), 2);
}

TEST_F(Designer, ThePropertyListEditsTheChosenElementAndItsBand)
{
    click(name);
    auto* expression = editor<QLineEdit>("expression");
    EXPECT_EQ(expression->text(), QStringLiteral("ctmname"));
    EXPECT_FALSE(editor<QLineEdit>("text")->isVisible());   // a field has no fixed text
    expression->setText(QStringLiteral("ctmname.trim()"));
    // setText() does not emit editingFinished, which a user's Enter or leaving the field would.
    // The signal is sent by hand so that the new text reaches the document.
    Q_EMIT expression->editingFinished();
    editor<QLineEdit>("pattern")->setText(QStringLiteral("@!"));
    Q_EMIT editor<QLineEdit>("pattern")->editingFinished();
    // A spin box reports a value set by code as a change, so no signal is needed by hand here.
    editor<QDoubleSpinBox>("width")->setValue(45.5);
    // With an element chosen the list also edits the band that holds it, so no separate choice of
    // the band is needed.
    editor<QDoubleSpinBox>("bandHeight")->setValue(10);
    EXPECT_EQ(element(name).expression, QStringLiteral("ctmname.trim()"));
    EXPECT_EQ(element(name).pattern, QStringLiteral("@!"));
    EXPECT_EQ(element(name).rect, QRectF(20, 1, 45.5, 6));
    EXPECT_EQ(designer->document().layout().detail.heightMm, 10);

    // Placed from the paper's corner, it stays where it prints.
    const QRectF onPaper = canvas->elementRect(name);
    editor<QCheckBox>("pagePosition")->click();
    EXPECT_TRUE(element(name).pagePosition);
    EXPECT_EQ(element(name).rect, onPaper);
    EXPECT_EQ(canvas->elementRect(name), onPaper);

    // A font goes to every chosen element that prints text.
    click(caption, Qt::ControlModifier);
    // One click must set both elements, although the caption and the field differ in type.
    editor<QCheckBox>("italic")->click();
    EXPECT_TRUE(element(caption).font.italic);
    EXPECT_TRUE(element(name).font.italic);
}

TEST_F(Designer, ANewLayoutGetsItsElementsAndIsWrittenWhole)
{
    // The file does not exist yet, and adding elements must not create it. It appears with the
    // save.
    const QString fresh = site.path(QStringLiteral("rpt/rpoutptax.json"));
    report::Layout empty;
    empty.name = QStringLiteral("rpoutptax");
    empty.font.family = report::defaultFontFamily();   // as a file without a font reads
    LayoutDesigner d(fresh, empty);
    d.show();
    // New elements go into the chosen band, so the header is selected before the two actions run.
    d.canvas()->selectBand(BandSlot{K::PageHeader});
    d.findChild<QAction*>(QStringLiteral("addLabel"))->trigger();
    d.findChild<QAction*>(QStringLiteral("addField"))->trigger();
    const report::Layout& layout = d.document().layout();
    ASSERT_EQ(layout.pageHeader.elements.size(), 2);
    EXPECT_EQ(layout.pageHeader.heightMm, 5);   // grown to show them
    // The element added last is the chosen one, ready for editing: the field at place 1.
    EXPECT_EQ(d.canvas()->selectedElements(), (QList<ElementRef>{{BandSlot{K::PageHeader}, 1}}));
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_TRUE(d.save());
    report::Layout back;
    ASSERT_TRUE(report::loadLayout(fresh, back));
    // The file is read back and compared in its written form, so a property lost on the way would
    // show up as a difference in the text.
    EXPECT_EQ(report::layoutToJson(back).toStdString(), report::layoutToJson(layout).toStdString());
}

TEST_F(Designer, ClosingWithChangesAsksFirst)
{
    // The bytes are kept to show later that closing without saving leaves the file exactly as it
    // was.
    const QByteArray before = tav::test::readFile(path);
    click(name);
    keys(Qt::Key_Down, 2);
    {
        tav::test::Boxes boxes;
        // Cancel keeps the window open with its changes, so the same designer can be asked again
        // below.
        boxes.expect(S("報表格式已變更,是否存檔?"), ui::IDCANCEL);
        designer->reject();
    }
    EXPECT_TRUE(designer->isVisible());
    {
        tav::test::Boxes boxes;
        boxes.expect(S("報表格式已變更,是否存檔?"), ui::IDNO);
        // The close action must lead to the same question as rejecting the dialog. After a no the
        // window closes without writing.
        trigger("close");
    }
    EXPECT_FALSE(designer->isVisible());
    EXPECT_EQ(tav::test::readFile(path), before);

    LayoutDesigner again(path, loaded);
    again.show();
    // An edit made straight on the document counts as a change too, so closing has to ask about
    // it.
    again.document().edit([](report::Layout& l) { l.detail.heightMm = 9; });
    {
        tav::test::Boxes boxes;
        boxes.expect(S("是否存檔?"), ui::IDYES);
        again.reject();
    }
    EXPECT_EQ(saved().detail.heightMm, 9);
    // This designer was closed with its changes thrown away. Dropping it keeps TearDown() from
    // waiting for a second question.
    designer.reset();
}

TEST_F(Designer, AFailedSaveSaysSoAndKeepsTheChanges)
{
    // Its folder is a file: nothing can be written there.
    tav::test::writeFile(site.path(QStringLiteral("blocked")), "x");
    LayoutDesigner d(site.path(QStringLiteral("blocked/rpcustomer.json")), loaded);
    d.document().edit([](report::Layout& l) { l.detail.heightMm = 9; });
    {
        tav::test::Boxes boxes;
        boxes.expect(S("報表格式未存檔"));
        // The failure is both shown in a box and returned, so a caller can tell that nothing was
        // written.
        EXPECT_FALSE(d.save());
    }
    EXPECT_TRUE(d.document().isModified());
    tav::test::Boxes boxes;
    // After the failed save the changes still count as unsaved, so closing asks once more.
    boxes.expect(S("是否存檔?"), ui::IDNO);
    d.reject();
}

// A field's expression or a picture's file cleared in the property list: the save is refused
// with the reader's message and the file stays as it was, still readable.
TEST_F(Designer, ALayoutItsReaderWouldRefuseIsNotSaved)
{
    designer->document().edit([](report::Layout& l) {
        report::Element picture;
        picture.type = report::Element::Type::Picture;
        picture.file = QStringLiteral("jpg/logo.png");
        picture.rect = QRectF(90, 1, 10, 6);
        l.detail.elements.append(picture);
    });
    // The layout with the picture is saved while it is still complete. That gives the readable
    // file which the refused saves must leave alone.
    ASSERT_TRUE(designer->save());
    const QByteArray before = tav::test::readFile(path);
    struct Case {
        ElementRef element;
        const char* box;
        const char* reason;
    };
    // The picture was appended behind the caption and the field, so its place is 2. Each case
    // empties the one property that its element type cannot do without.
    for (const Case& c : {Case{name, "expression", "欄位元件缺少運算式"}, Case{{detail, 2}, "file", "圖片元件缺少檔名"}}) {
        SCOPED_TRACE(c.box);
        click(c.element);
        auto* box = editor<QLineEdit>(c.box);
        const QString kept = box->text();
        box->setText(QString());
        Q_EMIT box->editingFinished();
        {
            tav::test::Boxes boxes;
            // The expected message joins the reader's general complaint, the reason for this
            // element and the note that nothing was saved.
            boxes.expect(S("報表格式檔格式錯誤:") + S(c.reason) + S(",報表格式未存檔"));
            EXPECT_FALSE(designer->save());
        }
        EXPECT_EQ(tav::test::readFile(path), before);
        EXPECT_TRUE(designer->document().isModified());
        // The old text is put back so that the next round has one fault only. Otherwise the
        // field's missing expression would still be there when the picture is tested.
        box->setText(kept);
        Q_EMIT box->editingFinished();
    }
    EXPECT_EQ(saved().detail.elements.size(), 3);
}

TEST_F(Designer, TheTestPrintShowsEveryFieldsExpressionWhereItPrints)
{
    report::Layout layout = customerLayout();
    // The band would never print, and the field only for a filled name. The test sheet has to show
    // them in spite of both conditions.
    layout.detail.printWhen = QStringLiteral("false");
    layout.detail.elements[1].printWhen = QStringLiteral("ctmname != ''");
    report::Variable total;
    total.name = QStringLiteral("total");
    // The variable needs a column that the row below does not have, so the sheet must paginate
    // without working out its value.
    total.expression = QStringLiteral("amount");
    layout.variables = {total};
    const report::Layout sheet = LayoutDesigner::testPrintLayout(layout);
    // A row without columns is enough, since the sheet prints the expressions as text and not
    // their values.
    report::TableRows oneRow{QStringList()};
    oneRow.append({});
    report::Document document;
    QString error;
    ASSERT_TRUE(report::paginate(sheet, oneRow, {}, document, &error)) << error.toStdString();
    ASSERT_EQ(document.pageCount(), 1);
    QStringList texts;
    for (const report::Item& item : document.pages.at(0).items)
        if (item.text == QStringLiteral("ctmname"))
            EXPECT_EQ(item.rect, QRectF(30, 11, 60, 6));   // the margins and the band's place added
    for (const report::Item& item : document.pages.at(0).items)
        texts << item.text;
    // The loop over the rectangles passes silently when no item matches, so this check proves that
    // the expression was printed at all.
    EXPECT_TRUE(texts.contains(QStringLiteral("ctmname"))) << texts.join(u'|').toStdString();

    tav::test::Boxes boxes;
    boxes.expect(S("預覽列印:rpcustomer"), QVariant());
    trigger("testPrint");
}

TEST(DesignLayout, AFileThatCannotBeReadIsToldAndLeftAsItIs)
{
    tav::test::TempSite site{false};
    QDir().mkpath(site.path(QStringLiteral("rpt")));
    const QString path = site.path(QStringLiteral("rpt/rpbroken.json"));
    // The text breaks off after a key, so it cannot be parsed. The refusal is the one box
    // expected, which means that no designer opens over the file.
    tav::test::writeFile(path, "{\"format\": \"tavonel-layout\", \"detail\": ");
    {
        tav::test::Boxes boxes;
        boxes.expect(S("rpbroken.json無法讀取"));
        EXPECT_FALSE(designLayout(path));
    }
    EXPECT_EQ(tav::test::readFile(path), QByteArray("{\"format\": \"tavonel-layout\", \"detail\": "));

    // An answer that is no layout is refused too, the file kept.
    tav::test::writeFile(path, report::layoutToJson(customerLayout()));
    tav::test::Boxes boxes;
    // The prompt layer answers in place of the designer with the text of a layout. Its format name
    // is wrong, so a second box reports the refusal.
    boxes.expect(path, QStringLiteral("{\"format\": \"other\"}")).expect(S("報表格式未存檔"));
    EXPECT_FALSE(designLayout(path));
    EXPECT_EQ(tav::test::readFile(path), report::layoutToJson(customerLayout()));
}

TEST(DesignLayout, TheRealDesignerOpensOverThePathAndSavesWhatWasMoved)
{
    tav::test::TempSite site{false};
    QDir().mkpath(site.path(QStringLiteral("rpt")));
    const QString path = site.path(QStringLiteral("rpt/rpcustomer.json"));
    ASSERT_TRUE(report::saveLayout(path, customerLayout()));
    // designLayout() does not return until its window closes. The timer is set beforehand and
    // fires in the dialog's own event loop, where the window can be driven.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<LayoutDesigner*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->windowTitle().contains(QStringLiteral("rpcustomer.json")));
        // The element is chosen by reference, without a mouse click, and the arrow key then moves
        // it from 1 to 1.5 mm.
        d->canvas()->selectElements({name});
        QTest::keyClick(d->canvas(), Qt::Key_Down);
        d->findChild<QAction*>(QStringLiteral("save"))->trigger();
        d->reject();   // saved: no question
    });
    tav::test::Boxes boxes;
    // This answer lets the real designer open instead of standing in for it.
    boxes.expect(path, ui::Answerer::showIt());
    // The result is true because the layout was saved before the window was closed.
    EXPECT_TRUE(designLayout(path));
    report::Layout back;
    ASSERT_TRUE(report::loadLayout(path, back));
    EXPECT_EQ(back.detail.elements.at(1).rect, QRectF(20, 1.5, 60, 6));
}

}  // namespace
}  // namespace tav::reporting::windows
