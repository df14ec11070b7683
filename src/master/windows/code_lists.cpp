/*
 * Registers five modeless editors of two-column code lists, each built by the shared
 * CodeTableWindow from a declaration of its view, delkey and columns. registerCodeLists makes the
 * declarations through codeList and gives the registry a factory for each. The phrase list alone
 * wraps its factory, so that numberBlankPhrases can hook the grid once the window exists.
 */
#include "master/windows/code_lists.h"

#include "core/window_registry.h"
#include "framework/grids/xbrowse.h"
#include "framework/patterns/code_table_window.h"

#include <QItemSelectionModel>

namespace tav::master::windows {

namespace {

using framework::CodeTableDeclaration;

CodeTableDeclaration codeList(const char* name, const char* caption, const char* view, const char* delkey,
                              framework::GridColumn first, framework::GridColumn second)
{
    CodeTableDeclaration d;
    d.name = QString::fromLatin1(name);
    // The captions hold Chinese text and must go through fromUtf8; the names here are plain ASCII,
    // for which fromLatin1 is enough.
    d.caption = QString::fromUtf8(caption);
    d.view = QString::fromLatin1(view);
    d.delkey = QString::fromLatin1(delkey);
    d.columns = {std::move(first), std::move(second)};
    d.sharedKeys = true;   // no code of these lists is unique: one typed twice is stored twice
    return d;
}

}  // namespace

void numberBlankPhrases(framework::CodeTableWindow* window)
{
    framework::xbrowse* grid = window->xbrowse1;
    // Runs after the grid's own bookkeeping of the new cell (connected later).
    QObject::connect(grid->Grid1->selectionModel(), &QItemSelectionModel::currentChanged, window,
                     [grid](const QModelIndex& now) {
                         // The index is invalid when the current cell is cleared, and column 0
                         // holds the number.
                         if (!now.isValid() || now.column() != 0 || !grid->editable())
                             return;
                         framework::GridModel* model = grid->model();
                         if (!model->value(now.row(), 0).toString().trimmed().isEmpty())
                             return;
                         // Rows count from 0, so row 0 gives 00001 and row 41 gives 00042. Numbers
                         // already in the list are neither consulted nor changed.
                         model->setData(model->index(now.row(), 0),
                                        QStringLiteral("%1").arg(now.row() + 1, 5, 10, QLatin1Char('0')));
                     });
}

void registerCodeLists(core::WindowRegistry& registry)
{
    const core::WindowMode mode = core::WindowMode::Modeless;
    using framework::CodeTableWindow;
    // Here delkey is the second column, as it is for phrase; the other three lists use their
    // first.
    registry.add(QStringLiteral("kind"), mode,
                 CodeTableWindow::factory(codeList("kind", "產品類別建立系統", "kind_v", "kindno", {"line_no", "項次"},
                                                   {"kindno", "類 別 名 稱"})));
    registry.add(QStringLiteral("sales"), mode,
                 CodeTableWindow::factory(codeList("sales", "業務基本資料建立", "sales_v", "salesno", {"salesno", "業務代號"},
                                                   {"salesname", "業 務 名 稱"})));
    registry.add(QStringLiteral("saletype"), mode,
                 CodeTableWindow::factory(codeList("saletype", "銷售型態建立系統", "saletype_v", "typeno", {"typeno", "代號"},
                                                   {"tname", "名         稱"})));
    registry.add(QStringLiteral("waker"), mode,
                 CodeTableWindow::factory(codeList("waker", "經辦人資料建立系統", "waker_v", "wakerno", {"wakerno", "代號"},
                                                   {"wakename", "名         稱"})));
    auto phrase = CodeTableWindow::factory(codeList("phrase", "片語資料建立", "phrase_v", "phrasename",
                                                    {"phraseno", "項次"}, {"phrasename", "片      語       內        容"}));
    // The lambda keeps its own copy of the factory, because the registry calls it after this
    // function has returned.
    registry.add(QStringLiteral("phrase"), mode, [phrase](const core::WindowArgs& args) -> QWidget* {
        QWidget* w = phrase(args);
        if (auto* editor = qobject_cast<CodeTableWindow*>(w))
            numberBlankPhrases(editor);
        return w;
    });
}

}  // namespace tav::master::windows
