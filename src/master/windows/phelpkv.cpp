// The help-text list: the entries of the number range, each printed as a report run of its
// own (its pages from 1, the page range applied to each); entries that share a number are
// printed together, once for each of them.
#include "core/tempfile.h"
#include "framework/rules/fixed_width.h"
#include "master/windows/master_lists.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/ui/msgbox.h"

namespace tav::master::windows {

namespace {

MasterListDecl declaration()
{
    MasterListDecl d;
    d.print.name = QStringLiteral("phelpkv");
    d.print.caption = QStringLiteral("Korvane系統操作說明列印");
    d.print.report = QStringLiteral("rphelpkv");
    d.rangeLabel = QStringLiteral("文件編號 從");
    d.table = QStringLiteral("helpkv");
    d.key = QStringLiteral("helpno");
    d.order = QStringLiteral("helpkvn");
    d.picker = QStringLiteral("seekhelp");
    d.keyWidth = 10;
    return d;
}

}  // namespace

Phelpkv::Phelpkv() : MasterList(declaration()) {}

void Phelpkv::run(int kind, int firstPage, int lastPage, const QString& exportProgram)
{
    QStringList entries;
    {
        framework::PrintRun list(session());
        m_entry.clear();
        store::Cursor* rows = selectRows(list, core::tempfile(QStringLiteral("C")), QString(), {}, QStringLiteral("helpno"));
        if (!rows)
            return;
        for (bool more = rows->goTop(); more && !rows->eof(); more = rows->skip())
            entries << framework::rightTrimmed(rows->value(QStringLiteral("helpno")).toString());
    }
    if (entries.isEmpty()) {
        ui::msgbox(QStringLiteral("W無此資料"));
        return;
    }
    for (const QString& entry : entries) {
        m_entry = entry;
        PrintWindow::run(kind, firstPage, lastPage, exportProgram);
    }
    m_entry.clear();
}

bool Phelpkv::prepareRun(framework::PrintRun& run, QVariantMap& variables)
{
    if (!selectRows(run, core::tempfile(QStringLiteral("C")), QStringLiteral("helpno = ?"), {m_entry}, QStringLiteral("helpno")))
        return false;
    variables.insert(QStringLiteral("nTotpage"), -1.0);
    return true;
}

}  // namespace tav::master::windows
