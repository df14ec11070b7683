/*
 * Shows the phrases in a two-column grid on a form placed where the caller asks. The constructor
 * unpacks the caller's arguments, builds the layout and binds the grid to the rows of
 * phraseRows(). The row and column are only stored there; initForm() turns them into a position.
 */
#include "framework/seekphra.h"

#include "framework/pick_call.h"
#include "framework/showgrid.h"
#include "platform/store/catalogue.h"
#include "platform/store/data_session.h"
#include "platform/ui/msgbox.h"

#include <QVBoxLayout>

namespace tav::framework {

namespace {

const QString kAlias = QStringLiteral("phrase_sv");

// The picker's rows: both fields of every phrase, by code.
store::Cursor* phraseRows(store::DataSession& session)
{
    const store::TableDef* table = store::findTable(QStringLiteral("phrase"));
    const store::FieldDef* name = table ? store::findField(table->fields, QStringLiteral("phrasename")) : nullptr;
    const store::FieldDef* code = table ? store::findField(table->fields, QStringLiteral("phraseno")) : nullptr;
    // Null stands for a missing table or field as well as a failed query, and the constructor
    // shows one message for both.
    if (!name || !code)
        return nullptr;
    // `_rid` settles the order of phrases with equal codes, so it stays the same from one opening
    // to the next.
    return session.query(QStringLiteral("SELECT phrasename, phraseno FROM phrase ORDER BY phraseno, _rid"), {}, kAlias,
                         {*name, *code});
}

}  // namespace

seekphra::seekphra(const QVariantList& extra, QWidget* parent) : stdforms(QStringLiteral("seekphra"), parent)
{
    setWindowTitle(QStringLiteral("片語選擇視窗"));
    const PickArgs args = pickArgs(extra);
    pkeyvalue = args.value;
    m_row = args.row;
    m_column = args.column;

    Showgrid1 = new showgrid(this, QStringLiteral("Showgrid1"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(Showgrid1);
    resize(430, 320);

    store::Cursor* rows = phraseRows(session());
    if (!rows) {
        // The widgets are already in place, so a failed read leaves a form with an empty grid.
        ui::msgbox(QStringLiteral("W片語資料無法讀取:") + session().lastError());
        return;
    }
    Showgrid1->setSource(rows, {{QStringLiteral("phrasename"), QStringLiteral("片  語  內  容")},
                                {QStringLiteral("phraseno"), QStringLiteral("代號")}});
    Showgrid1->Grid1->setColumnWidth(0, 300);
    Showgrid1->Grid1->setColumnWidth(1, 60);
}

void seekphra::initForm()
{
    stdforms::initForm();
    // Placed at the caller's row and column, in character cells of the window's font.
    const QFontMetrics fm(font());
    // With characters 7 pixels wide and 16 high, column 10 and row 5 give x = 70 and y = 80.
    move(m_column * fm.averageCharWidth(), m_row * fm.height());
}

}  // namespace tav::framework
