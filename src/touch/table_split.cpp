// The split command (split and split cancel) and the merge selection of a table button.

#include "platform/ui/msgbox.h"
#include "touch/table_plan_internal.h"

#include <algorithm>

namespace tav::touch::detail {

namespace {

const QString kTstable = QStringLiteral("tstable");

// Ends a command that was refused: ordering is in force again and the plan's timer runs. The merge
// selection does not use it, because its command has to outlast a refused table.
void endCommand(TablePlan& plan)
{
    plan.pcmdtype = TABLECMD_ORDER;
    plan.timerRunning = true;
}

// The parent's design, kept before the split form runs.
struct Parent {
    Row row;
    int key = 0;
    QString tableno;
};

// A piece of a split family drawn from its work row, the parent's design and its own state.
void drawPiece(TableButton& b, int key, const Row& work, const Row& parent, const Row& state, const TablePlanSettings& s,
               const QDateTime& now)
{
    // Three rows feed the button: the work row gives number, place and size, the parent gives
    // shape, colour and font, and the state row gives condition, guests and entry time. A new
    // piece comes with an empty state row, so the parent's guests and time are not shown twice.
    b.visible = true;
    b.prunmode = 0;
    b.ppkno = key;
    b.pnowtableno = text(work, "tableno").trimmed();
    b.pusetime = static_cast<int>(number(parent, "usetime"));
    b.pbtableno.clear();
    b.pnowcond = text(state, "nowcond").trimmed();
    b.nameWidth = number(work, "tbwidth") - 0.5;
    if (s.compact) {
        b.compact = true;
        b.nowcondVisible = b.inpnoVisible = false;
    }
    b.ptablebind = BIND_SPLIT;
    b.top = number(work, "tbtop");
    b.left = number(work, "tbleft");
    b.width = number(work, "tbwidth");
    b.height = number(work, "tbheight");
    b.curvature = static_cast<int>(number(parent, "tbtype"));
    if (number(parent, "tbcolor") != 0)
        b.fill = static_cast<int>(number(parent, "tbcolor"));
    // A piece shows its number alone; drawParent puts the table's name behind it again after a
    // cancel.
    b.tbname = b.pnowtableno;
    applyTableFont(b, text(parent, "tbfont"));
    b.tbintime = text(state, "intime").trimmed();
    b.tbinpno = guestsText(number(state, "inpeople"), number(state, "tamount"), b.pnowcond, s);
    b.tbnowcond = b.pnowcond;
    b.fill = stateColour(b.pnowcond, number(parent, "tbcolor"), s);
    // The parent's button is redrawn in place, so without an entry time the bar and the lights
    // have to be cleared here, or those of the earlier drawing would stay.
    if (!b.tbintime.isEmpty()) {
        const double usetime = number(work, "usetime");
        if (usetime > 0)
            showShare(b, elapsedShare(b.tbintime, usetime, now), s);
        b.prnlight = number(work, "prncond") == 1;
    } else {
        b.timebarWidth = 0;
        b.notelight = b.notelight2 = b.prnlight = false;
    }
}

// The parent back at its design after a split cancel.
void drawParent(TableButton& b, const Row& r, const TablePlanSettings& s)
{
    // The row was read before the cancel's update and still holds the old condition, time and
    // guests, so these are blanked here and not taken from it. The tb fields do give the old
    // design back, since a split writes the parent's new place only to the act fields.
    b.visible = true;
    b.prunmode = 0;
    b.ppkno = static_cast<int>(number(r, "pkno"));
    b.pnowtableno = text(r, "tableno").trimmed();
    b.pusetime = static_cast<int>(number(r, "usetime"));
    b.pbtableno.clear();
    b.ptablebind = BIND_ALONE;
    b.pnowcond.clear();
    // Takes back the compact look that drawPiece may have set, which would go on hiding the
    // condition and the guest count.
    b.compact = false;
    b.nowcondVisible = b.inpnoVisible = true;
    b.top = number(r, "tbtop");
    b.left = number(r, "tbleft");
    b.width = number(r, "tbwidth");
    b.height = number(r, "tbheight");
    b.curvature = static_cast<int>(number(r, "tbtype"));
    b.nameWidth = b.width - 0.5;
    b.tbname = b.pnowtableno + text(r, "tablename").trimmed();
    applyTableFont(b, text(r, "tbfont"));
    b.tbintime.clear();
    b.tbinpno = QStringLiteral("0人");
    b.tbnowcond.clear();
    // A tbcolor of 0 or below means no colour of its own, so the table takes the empty colour.
    b.fill = number(r, "tbcolor") > 0 ? static_cast<int>(number(r, "tbcolor")) : s.emptyColour;
    b.timebarWidth = 0;
    b.notelight = b.notelight2 = b.prnlight = false;
}

// Undoes a split: the pieces' rows are removed, the parent's row is reset, and the buttons follow.
// The family is found by mpkno, which the split sets to the parent's key on the parent's own row
// too, so one read brings them all.
bool cancelSplit(TablePlan& plan, int parentKey, OrderingSource& source, const TablePlanSettings& s)
{
    auto family = areaRows(source, plan.pNowareano, {{QStringLiteral("mpkno"), parentKey}});
    if (!family)
        return channelFailed();
    // Descending by table number as text, so a longer number comes before the one it starts with:
    // 12-2, 12-1, 12. This order also decides which dining table the refusal below names.
    std::stable_sort(family->begin(), family->end(),
                     [](const Row& a, const Row& b) { return text(a, "tableno") > text(b, "tableno"); });
    // The whole family is checked before the first write; splitTouch has looked only at the
    // touched table, and a single dining piece must stop the cancel.
    for (const Row& row : *family) {
        if (text(row, "nowcond").trimmed() == stateDining()) {
            say(QStringLiteral("W桌位") + text(row, "tableno").trimmed() + QStringLiteral("用餐中無法取消拆桌!"));
            endCommand(plan);
            return true;
        }
    }
    const QString area = QStringLiteral("areano");
    const QString key = QStringLiteral("pkno");
    // Removals and reset stand or fall together, so a failed statement cannot leave a parent reset
    // beside pieces that still point to it.
    const bool done = source.transaction([&] {
        for (const Row& row : *family) {
            const int k = static_cast<int>(number(row, "pkno"));
            const std::vector<Condition> where = {{area, plan.pNowareano}, {key, k}};
            if (k == parentKey) {
                // With kvmark 0 the next split touch divides the table again and does not ask for
                // a cancel. The mpkno left in the row does no harm there, as splitTouch reads it
                // only when kvmark is 1.
                const Row back = {{QStringLiteral("kvmark"), 0},    {QStringLiteral("tablebind"), BIND_ALONE},
                                  {QStringLiteral("acttop"), 0},    {QStringLiteral("actleft"), 0},
                                  {QStringLiteral("actheight"), 0}, {QStringLiteral("actwidth"), 0},
                                  {QStringLiteral("nowcond"), QStringLiteral("")}, {QStringLiteral("intime"), QStringLiteral("")},
                                  {QStringLiteral("inpeople"), 0},  {QStringLiteral("tamount"), 0}};
                if (!source.update(kTstable, where, back))
                    return false;
            } else if (!source.remove(kTstable, where)) {
                return false;
            }
        }
        return true;
    });
    if (!done)
        return statementFailed(source);
    // The buttons change only after the transaction has succeeded, so a failure leaves the plan
    // showing the family as it was.
    for (const Row& row : *family) {
        const int k = static_cast<int>(number(row, "pkno"));
        if (k == parentKey) {
            if (TableButton* parent = plan.button(k))
                drawParent(*parent, row, s);
        } else {
            plan.buttons.erase(k);
        }
    }
    plan.timerRunning = true;
    say(QStringLiteral("S桌位併桌已取消完成!"));
    return true;
}

// Divides a table in three steps: the user makes the work rows, one transaction stores them, then
// the buttons are drawn. The form runs before the transaction, so no transaction stays open while
// the user decides.
bool split(TablePlan& plan, TableButton& b, const Row& parentRow, OrderingSource& source, const TablePlanSettings& s,
           const TablePlanHost& host)
{
    const Parent parent{parentRow, b.ppkno, text(parentRow, "tableno").trimmed()};
    b.pnowtableno = parent.tableno;
    std::vector<Row> pieces;
    // A host without a split form counts as the user giving up.
    const bool divided = host.split && host.split(parent.tableno, plan.pNowareano.trimmed(), parent.key, pieces);
    plan.pcmdtype = TABLECMD_ORDER;
    if (!divided) {
        say(QStringLiteral("W放棄拆桌作業"));
        plan.timerRunning = true;
        return true;
    }
    const QString area = QStringLiteral("areano");
    struct Made {
        int key;
        const Row* work;
    };
    std::vector<Made> made;
    int parentPiece = -1;
    // One transaction: the area's key counter and line numbers are read and advanced with the
    // inserts, so a split is whole or absent and two workstations never share a key.
    const bool done = source.transaction([&] {
        // Cleared inside the body, so that running it again would not add to the results of an
        // earlier run.
        made.clear();
        parentPiece = -1;
        const auto areaRow = source.first({QStringLiteral("tsarea"), {{area, plan.pNowareano}}});
        // Sorted by line_no, so the last row holds the highest line in use.
        const auto lines = source.rows({kTstable, {{area, plan.pNowareano}}, {QStringLiteral("line_no")}});
        if (!areaRow || !lines)
            return false;
        const int baseKey = static_cast<int>(number(*areaRow, "imaxno"));
        const double baseLine = lines->empty() ? 1 : number(lines->back(), "line_no");
        int n = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Row& w = pieces[i];
            const auto num = [&](const char* f) { return number(w, f); };
            // The work row with the parent's number becomes an update of the existing row, not an
            // insert, so the parent keeps its key. Numbers are compared trimmed.
            if (text(w, "tableno").trimmed() == parent.tableno) {
                parentPiece = static_cast<int>(i);
                // The new place goes to the act fields only; the tb fields keep the design that a
                // cancel draws again. The parent's own key in mpkno marks it as the main table of
                // the family.
                const Row mark = {{QStringLiteral("sonmark"), 0},          {QStringLiteral("kvmark"), 1},
                                  {QStringLiteral("tablebind"), BIND_SPLIT}, {QStringLiteral("acttop"), num("tbtop")},
                                  {QStringLiteral("actleft"), num("tbleft")}, {QStringLiteral("actheight"), num("tbheight")},
                                  {QStringLiteral("actwidth"), num("tbwidth")}, {QStringLiteral("mtableno"), parent.tableno},
                                  {QStringLiteral("mpkno"), parent.key}};
                if (!source.update(kTstable, {{area, plan.pNowareano}, {QStringLiteral("pkno"), parent.key}}, mark))
                    return false;
                continue;
            }
            // Counted apart from i, because the parent's work row uses up no key; otherwise the
            // keys would have a gap.
            ++n;
            Row row = {{area, plan.pNowareano},
                       {QStringLiteral("pkno"), baseKey + n},
                       {QStringLiteral("line_no"), baseLine + n},
                       {QStringLiteral("tableno"), text(w, "tableno")},
                       {QStringLiteral("tbpamt"), num("tbpamt")},
                       {QStringLiteral("mpkno"), parent.key},
                       {QStringLiteral("mtableno"), parent.tableno},
                       {QStringLiteral("sonmark"), 1},
                       {QStringLiteral("kvmark"), 1},
                       {QStringLiteral("tablebind"), BIND_SPLIT}};
            for (const char* f : {"tbtype", "tbcolor", "tbfont", "usetime"})
                row.insert(QLatin1String(f), parentRow.value(QLatin1String(f)));
            // A piece has no earlier design to keep, so its design and actual place are both the
            // work row's.
            for (const auto& [design, act] : {std::pair{"tbtop", "acttop"}, {"tbleft", "actleft"}, {"tbwidth", "actwidth"},
                                              {"tbheight", "actheight"}}) {
                row.insert(QLatin1String(design), num(design));
                row.insert(QLatin1String(act), num(design));
            }
            if (!source.insert(kTstable, row))
                return false;
            // The pointer stays good until the drawing below, as pieces is not changed once the
            // form has returned.
            made.push_back({baseKey + n, &w});
        }
        if (n == 0)
            return true;
        // The area's counter; an area without its row gets one, so that its keys are never given twice.
        const Row counter = {{QStringLiteral("imaxno"), baseKey + n}};
        if (!areaRow->isEmpty())
            return source.update(QStringLiteral("tsarea"), {{area, plan.pNowareano}}, counter);
        Row made = counter;
        made.insert(area, plan.pNowareano);
        return source.insert(QStringLiteral("tsarea"), made);
    });
    if (!done)
        return statementFailed(source);
    const QDateTime now = host.now();
    // The parent's row serves as design and as state, so a table split while dining keeps its
    // guests and entry time on its own button.
    if (parentPiece >= 0)
        drawPiece(b, parent.key, pieces[static_cast<size_t>(parentPiece)], parentRow, parentRow, s, now);
    for (const Made& m : made) {
        // Creates the button for a new key. Inserting into a std::map moves no other element, so
        // references to buttons already on the plan stay valid.
        TableButton& piece = plan.buttons[m.key];
        drawPiece(piece, m.key, *m.work, parentRow, Row{}, s, now);
    }
    say(QStringLiteral("W") + parent.tableno + QStringLiteral("拆桌作業完成!"));
    plan.timerRunning = true;
    return true;
}

}  // namespace

// One command serves both ways: a table with kvmark 1 is already split and goes to the cancel,
// another is divided. The row is read afresh, and the first refusal that fits ends the command. A
// dining table may be split, but a split one that is dining may not be cancelled.
bool splitTouch(TablePlan& plan, TableButton& b, OrderingSource& source, const TablePlanSettings& s, const TablePlanHost& host)
{
    const auto row = tableRow(source, plan.pNowareano, b.ppkno);
    if (!row)
        return channelFailed();
    const QString state = text(*row, "nowcond").trimmed();
    QString refusal;
    if (row->isEmpty())
        refusal = QStringLiteral("W本桌已撤桌無法執行拆桌作業,請重新選擇");
    else if (number(*row, "tablebind") == BIND_MERGED)
        refusal = QStringLiteral("W本桌已併桌,無法再執行拆桌作業,請重新選擇");
    else if (state == stateReserved())
        refusal = QStringLiteral("W本桌保留中,無法執行拆桌作業,請重新選擇");
    else if (number(*row, "kvmark") == 1 && state == stateDining())
        refusal = QStringLiteral("W本桌用餐中,無法取消拆桌作業,請重新選擇");
    if (!refusal.isEmpty()) {
        say(refusal);
        endCommand(plan);
        return true;
    }
    if (number(*row, "kvmark") != 1)
        return split(plan, b, *row, source, s, host);
    // Only the main table carries its own key in mpkno. If table 5 was split into 5, 21 and 22,
    // all three hold 5, so a touch on 21 or 22 is turned away.
    if (static_cast<int>(number(*row, "mpkno")) != b.ppkno) {
        say(QStringLiteral("W還原拆桌請點選主桌,請重新選擇"));
        return true;
    }
    // Starts at a value other than yes, so the cancel runs only on a clear yes.
    int answer = 0;
    ui::msgbox(QStringLiteral("Y確定執行還原拆桌處理?"), &answer);
    if (answer != ui::IDYES) {
        plan.pcmdtype = TABLECMD_ORDER;
        return true;
    }
    return cancelSplit(plan, b.ppkno, source, s);
}

// Collects the tables of a merge in the plan and writes nothing to the database. While paddtableno
// is empty the touch chooses the main table; later touches add to pPklist. Touching 3, 7 and 12
// gives main table 3 and adds 7 and 12 to the list.
bool mergeTouch(TablePlan& plan, TableButton& b, OrderingSource& source)
{
    const bool main = plan.paddtableno.trimmed().isEmpty();
    const QString state = b.pnowcond.trimmed();
    // A dining table may be the main one, since others can join its guests, but it cannot join
    // another table.
    if (state == stateReserved() || state == statePaid() || (!main && state == stateDining())) {
        say(QStringLiteral("W本桌") + state + QStringLiteral("無法執行併桌作業,請重新選擇"));
        if (main)
            plan.timerRunning = true;
        return true;
    }
    // The state above is what the button shows; the row tells whether the table has been removed
    // or merged since the plan was drawn.
    const auto row = tableRow(source, plan.pNowareano, b.ppkno);
    if (!row)
        return channelFailed();
    if (row->isEmpty()) {
        say(QStringLiteral("W本桌已撤桌無法執行併桌作業,請重新選擇"));
        return true;
    }
    if (number(*row, "tablebind") == BIND_MERGED) {
        say(QStringLiteral("W本桌已併桌,無法再執行併桌作業,請重新選擇"));
        return true;
    }
    if (main) {
        plan.paddtableno = text(*row, "tableno");
        plan.paddtablepk = static_cast<int>(number(*row, "pkno"));
        b.border = Border::Chosen;
    } else {
        b.border = Border::Joining;
        appendKey(plan.pPklist, b.ppkno);
    }
    return true;
}

}  // namespace tav::touch::detail
