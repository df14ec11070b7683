/*
 * Builds the factories that a grid calls to create a cell's editor, either a fixed drop-down list
 * or the clerk key box.
 */
#include "invoices/windows/code_lists.h"

#include "framework/controls/bgetkey.h"
#include "framework/controls/row_list.h"

#include <QComboBox>

namespace tav::invoices::windows {

framework::xbrowse::EditorFactory cellList(const QList<QStringList>& rows)
{
    // The rows are captured by value, so the factory can be called long after the caller's list is
    // gone.
    return [rows](QWidget* parent) -> QWidget* {
        auto* list = new QComboBox(parent);
        list->setEditable(false);
        framework::showRowsInList(list, rows);
        return list;
    };
}

framework::xbrowse::EditorFactory clerkCell()
{
    return [](QWidget* parent) -> QWidget* {
        auto* box = new framework::bgetkey(parent);
        box->pshowform = QStringLiteral("seekwaker");
        box->pshowselect = QStringLiteral("waker");
        box->pshoworder = QStringLiteral("wakern");
        box->pshowkey = QStringLiteral("wakerno");
        box->pexitcond = false;
        return box;
    };
}

}  // namespace tav::invoices::windows
