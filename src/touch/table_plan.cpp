/*
 * Carries out a touch on a table of the plan according to the command in force: ordering,
 * clearing, reserving, changing, splitting or merging. placeTables must first build the buttons
 * from the area's rows; touchTable then finds the button and hands it to the command's function.
 * The commands share the TablePlan: pcmdtype picks the command, poldpkno remembers the first table
 * of a change, and pPklist collects chosen keys. Database statements go through OrderingSource,
 * and a failed read ends the command with the result of channelFailed.
 */
#include "touch/table_plan.h"

#include "core/globals.h"
#include "platform/ui/msgbox.h"
#include "touch/second_screen.h"
#include "touch/table_plan_internal.h"

namespace tav::touch {

namespace detail {

// Callers tell two cases apart: no value means the read failed, an empty row means there is no
// such table.
std::optional<Row> tableRow(OrderingSource& source, const QString& areano, int key)
{
    return source.first({QStringLiteral("tstable"), {{QStringLiteral("areano"), areano}, {QStringLiteral("pkno"), key}}});
}

std::optional<std::vector<Row>> areaRows(OrderingSource& source, const QString& areano, std::vector<Condition> more)
{
    // The area condition is always added, so the caller's conditions can only narrow the tables of
    // that area.
    more.insert(more.begin(), {QStringLiteral("areano"), areano});
    return source.rows({QStringLiteral("tstable"), std::move(more), {QStringLiteral("pkno")}});
}

void say(const QString& text) { ui::msgbox(text); }

bool statementFailed(const OrderingSource& source)
{
    // Only a failed read still needs channelFailed; a failed write has already shown its box, so
    // it just answers false.
    return source.lastFailure() == Failure::Read ? channelFailed() : false;
}

}  // namespace detail

using detail::say;

namespace {

const QString kTstable = QStringLiteral("tstable");

// Tables are addressed by number together with area, while tableRow uses the key instead.
std::vector<Condition> tableWhere(const QString& areano, const QString& tableno)
{
    return {{QStringLiteral("tableno"), tableno}, {QStringLiteral("areano"), areano}};
}

// Set-up mode: the table's design fields into the form's set-up fields.
void selectForSetUp(TablePlan& plan, TableButton& b)
{
    // While either flag is set, a touch leaves the selected table and the set-up fields as they
    // are.
    if (plan.pTablesize || plan.pTablemove)
        return;
    // Only one table carries the set-up border, so the previous one is reset first. Touching the
    // same table again still works, because its border is set anew at the end.
    if (plan.pprepkno != 0) {
        if (TableButton* before = plan.button(plan.pprepkno))
            before->border = Border::Plain;
    }
    // Searches the rows that placeTables kept rather than the database, so the fields show the
    // values of the last placing. Without a matching row the old field contents stay.
    for (const Row& row : plan.tstable_v) {
        if (static_cast<int>(number(row, "pkno")) != b.ppkno)
            continue;
        const auto num = [&](const char* f) { return QString::number(number(row, f)); };
        // The positions in getkey are fixed: 2 to 11 hold the design values, with the table's key
        // at 9.
        plan.getkey[2] = num("tbtype");
        plan.getkey[3] = num("tbwidth");
        plan.getkey[4] = num("tbheight");
        plan.getkey[5] = num("tbcolor");
        plan.getkey[6] = text(row, "tbfont");
        plan.getkey[7] = text(row, "tableno");
        plan.getkey[8] = text(row, "tablename");
        plan.getkey[9] = QString::number(b.ppkno);
        plan.getkey[10] = num("tbleft");
        plan.getkey[11] = num("tbtop");
        break;
    }
    b.border = Border::SetUp;
    plan.pprepkno = b.ppkno;
}

// The merged group of a table follows its state, bar and lights.
bool refreshMergedGroup(TablePlan& plan, const Row& main, double share, const TableButton& mainButton, OrderingSource& source,
                        const TablePlanSettings& s)
{
    const QString tableno = text(main, "tableno");
    // The members of a group are the rows of the area whose btableno is the main table's number.
    const std::vector<Condition> where = {{QStringLiteral("areano"), plan.pNowareano}, {QStringLiteral("btableno"), tableno}};
    Row values;
    // These values are copied from the main row to the members, so the whole group shows the same
    // state, bill and opening time.
    for (const char* f : {"nowcond", "tamount", "prncond", "intime", "inpeople"})
        values.insert(QLatin1String(f), main.value(QLatin1String(f)));
    source.update(kTstable, where, values);   // a failed write has shown its box; the group is still shown
    const auto group = source.rows({kTstable, where, {QStringLiteral("pkno")}});
    if (!group)
        return channelFailed();
    // The members are read again after the update, so the buttons show what the table really
    // holds, even when the write failed.
    for (const Row& row : *group) {
        TableButton* other = plan.button(static_cast<int>(number(row, "pkno")));
        if (!other)
            continue;
        showRow(*other, row, s);
        showShare(*other, share, s);
        // showShare has just sized the bar by the member's own width; this replaces it with the
        // main table's bar, so that bars in a group are equally long. It has to come after
        // showShare.
        other->timebarWidth = share > 0 ? mainButton.timebarWidth : 0;
    }
    return true;
}

// Shows the table's row again after ordering.
bool refresh(TablePlan& plan, TableButton& b, OrderingSource& source, const TablePlanSettings& s, const TablePlanHost& host)
{
    // Read afresh, since the order that has just run may have changed the state, amount or opening
    // time.
    const auto row = source.first({kTstable, tableWhere(plan.pNowareano.trimmed(), b.pnowtableno.trimmed())});
    if (!row)
        return channelFailed();
    // When the row is gone the button keeps its old look, but the timer is still restarted.
    if (!row->isEmpty()) {
        showRow(b, *row, s);
        const double share = showTime(b, *row, s, host.now());
        // Without an open time there is no elapsed share to pass on, and the group is left alone.
        if (number(*row, "tablebind") == BIND_MERGED && !text(*row, "intime").trimmed().isEmpty()) {
            if (!refreshMergedGroup(plan, *row, share, b, source, s))
                return false;
        }
    }
    // Undoes the stop made in touchTable. The failure exits above return before this, so the timer
    // then stays stopped.
    plan.timerRunning = true;
    return true;
}

bool orderTouch(TablePlan& plan, TableButton& b, OrderingSource& source, const TablePlanSettings& s, const TablePlanHost& host)
{
    // Ordering drops the first table of a change that was begun but not completed.
    plan.poldpkno = 0;
    if (b.pnowcond.trimmed() == stateReserved()) {
        say(QStringLiteral("W本桌保留中,無法執行點餐作業!"));
        return true;
    }
    Verification who;
    // The person ordering comes from one of two places: a verification dialog, or the salesno of
    // the logged-in user. With verification on but no dialog supplied, userno stays empty and no
    // order is opened.
    if (s.verifyOpening) {
        if (host.verify)
            who = host.verify(s.openForm == QLatin1String("0") ? QStringLiteral("class2") : QStringLiteral("class3"));
    } else {
        const auto user = source.first({QStringLiteral("psusermark"),
                                        {{QStringLiteral("logno"), core::globals().text(QStringLiteral("_xnowuser")).trimmed()}}});
        if (!user)
            return channelFailed();
        who.userno = text(*user, "salesno");
    }
    if (who.userno.trimmed().isEmpty())
        say(QStringLiteral("S請輸入正確的資訊"));

    const QString tableno = b.pnowtableno.trimmed();
    const QString areano = plan.pNowareano.trimmed();
    bool mayOrder = false;
    if (who.userno.trimmed().isEmpty()) {
        // No order, but another workstation's mark is still told.
        const auto row = source.first({kTstable, tableWhere(areano, tableno)});
        if (!row)
            return channelFailed();
        // Only another workstation's mark is worth a message; a mark of this workstation is passed
        // over.
        const QString opuser = text(*row, "opuser").trimmed();
        if (number(*row, "opmark") == 1 && opuser != host.workstation)
            say(QStringLiteral("S目前此桌") + opuser + QStringLiteral("已在點餐中"));
    } else {
        // The table is claimed before the order opens, so that two workstations do not order for
        // it at the same time.
        const ClaimResult claim = claimTable(source, areano, tableno, host.workstation);
        if (claim.claim == Claim::Failed)
            return channelFailed();
        if (claim.claim == Claim::Busy)
            say(QStringLiteral("S目前此桌") + claim.opuser + QStringLiteral("已在點餐中"));
        // Both a new claim and one this workstation already holds allow the order.
        mayOrder = claim.claim != Claim::Busy;
    }
    if (mayOrder) {
        // A blank schno leaves the global at its earlier value.
        if (!who.schno.trimmed().isEmpty())
            core::globals().setText(QStringLiteral("_xSchno"), who.schno);
        if (host.order)
            host.order({tableno, host.now().toString(QStringLiteral("HH:mm")), areano, who.userno, plan.paddmode});
        // The mode applies to a single order, so it is reset once it has been handed over.
        plan.paddmode = false;
        // The order of the tests matters: serveSecondScreen writes to the file, so it runs only
        // for display setting 2, and its answer decides whether the program is started.
        if (s.poleDisplay == QLatin1String("2") && serveSecondScreen(host.secondScreen) && host.startDisplay)
            host.startDisplay();
    }
    // Runs even when no order was opened, so the button is brought up to date and the timer
    // restarted on those paths as well.
    return refresh(plan, b, source, s, host);
}

bool clearTouch(TablePlan& plan, TableButton& b, OrderingSource& source)
{
    b.border = Border::Chosen;
    // A key enters the list once; a repeated touch only tells the user.
    if (listed(plan.pPklist, b.ppkno)) {
        say(QStringLiteral("W本桌已選入,不必重覆選取"));
        return true;
    }
    appendKey(plan.pPklist, b.ppkno);
    // A table outside a merge is chosen alone; a merged one brings its group with it below.
    if (b.ptablebind != BIND_MERGED)
        return true;
    const auto merged = detail::areaRows(source, plan.pNowareano, {{QStringLiteral("tablebind"), BIND_MERGED}});
    if (!merged)
        return channelFailed();
    const QString tableno = b.pnowtableno.trimmed();
    for (const Row& row : *merged) {
        // A row belongs when either number matches: touching table 5 takes the merged rows with
        // btableno 5 and the row of table 5 itself.
        if (text(row, "btableno") != tableno && text(row, "tableno") != tableno)
            continue;
        const int key = static_cast<int>(number(row, "pkno"));
        // Skips the touched table, which was added above, and members chosen earlier.
        if (listed(plan.pPklist, key))
            continue;
        appendKey(plan.pPklist, key);
        // A key without a button on the plan is still listed; only its border is left out.
        if (TableButton* other = plan.button(key))
            other->border = Border::Chosen;
    }
    return true;
}

bool changeFrom(TablePlan& plan, TableButton& b, OrderingSource& source)
{
    const QString state = b.pnowcond.trimmed();
    QString refusal;
    QString tradeno;
    // A blank state is let through, because the search for an order below decides whether there is
    // anything to move.
    if (!state.isEmpty() && state != stateDining() && state != statePaid()) {
        refusal = QStringLiteral("W本桌") + state + QStringLiteral(",無法執行換桌作業!");
    } else if (b.ptablebind == BIND_MERGED) {
        refusal = QStringLiteral("W本桌已併桌,無法執行換桌作業!");
    } else {
        // Asked only after the checks that need no database. An empty answer means that no order
        // stands on this table, so there is nothing to move.
        const auto order = source.first({QStringLiteral("toutp"), {{QStringLiteral("deskno"), b.pnowtableno.trimmed()}}});
        if (!order)
            return channelFailed();
        tradeno = text(*order, "tradeno").trimmed();
        if (order->isEmpty())
            refusal = QStringLiteral("W本桌無點餐資料,不須執行換桌作業!");
    }
    if (!refusal.isEmpty()) {
        say(refusal);
        // A refusal ends the change command, so the next touch orders again.
        plan.pcmdtype = TABLECMD_ORDER;
        plan.timerRunning = true;
        return true;
    }
    // A key other than 0 here sends the next touch to changeTo. The order's number is kept as
    // well, so the second step can move the order without searching for it again.
    plan.poldpkno = b.ppkno;
    plan.pOldtradeno = tradeno;
    plan.pOldtableno = b.pnowtableno;
    b.border = Border::Chosen;
    return true;
}

// Moves the order and the state of the old table to this one, all or nothing.
bool moveTable(TablePlan& plan, TableButton& b, OrderingSource& source)
{
    static const char* const movedTexts[] = {"nowcond", "intime", "btableno"};
    static const char* const movedNumbers[] = {"inpeople", "tamount", "prncond"};
    return source.transaction([&] {
        // The order is found by its number and given the new table's number; the two table rows
        // follow in the same transaction.
        if (!source.update(QStringLiteral("toutp"), {{QStringLiteral("tradeno"), plan.pOldtradeno}},
                           {{QStringLiteral("deskno"), b.pnowtableno.trimmed()}}))
            return false;
        // Must be read before the old row is cleared, because its values are what the new table
        // receives.
        const auto old = detail::tableRow(source, plan.pNowareano, plan.poldpkno);
        if (!old)
            return false;
        Row cleared = {{QStringLiteral("savemark"), 0}};
        for (const char* f : movedTexts)
            cleared.insert(QLatin1String(f), QStringLiteral(""));
        for (const char* f : movedNumbers)
            cleared.insert(QLatin1String(f), 0);
        // Starts as a copy of the cleared values, so the new table also gets savemark 0, and
        // blanks and zeros if the old row was not found.
        Row taken = cleared;
        if (!old->isEmpty()) {
            for (const char* f : movedTexts)
                taken.insert(QLatin1String(f), old->value(QLatin1String(f)));
            for (const char* f : movedNumbers)
                taken.insert(QLatin1String(f), old->value(QLatin1String(f)));
        }
        const std::vector<Condition> from = {{QStringLiteral("areano"), plan.pNowareano}, {QStringLiteral("pkno"), plan.poldpkno}};
        const std::vector<Condition> to = {{QStringLiteral("areano"), plan.pNowareano}, {QStringLiteral("pkno"), b.ppkno}};
        // The new table is written only if clearing the old one succeeded; a false from either
        // undoes the whole change, the moved order included.
        return source.update(kTstable, from, cleared) && source.update(kTstable, to, taken);
    });
}

bool changeTo(TablePlan& plan, TableButton& b, OrderingSource& source)
{
    QString refusal;
    // The target must have no state and stand outside a merge, since its row is about to be
    // overwritten.
    if (!b.pnowcond.trimmed().isEmpty())
        refusal = QStringLiteral("W本桌不是空桌,無法執行換桌作業,請重新點選");
    else if (b.ptablebind == BIND_MERGED)
        refusal = QStringLiteral("W本桌已併桌,無法執行換桌作業,請重新點選");
    if (!refusal.isEmpty()) {
        say(refusal);
        plan.pcmdtype = TABLECMD_ORDER;
        plan.timerRunning = true;
        return true;
    }
    bool ok = true;
    // Starts as something other than yes, so the move needs an explicit confirmation.
    int answer = 0;
    ui::msgbox(QStringLiteral("Y確定換桌至") + b.pnowtableno.trimmed() + QStringLiteral("?"), &answer);
    if (answer == ui::IDYES) {
        if (!moveTable(plan, b, source)) {
            ok = detail::statementFailed(source);   // nothing of the change stays
        } else {
            say(QStringLiteral("S換桌完成!"));
            // The old button's border, bar and lights are reset by hand, because showTime leaves
            // them alone for a row without an open time. The texts and colours of both tables are
            // not touched here; placeTables takes them from the rows.
            if (TableButton* old = plan.button(plan.poldpkno)) {
                old->border = Border::Plain;
                old->timebarWidth = 0;
                old->notelight = old->notelight2 = old->prnlight = false;
            }
        }
    }
    // The change ends here whatever the answer or outcome, so another attempt starts with choosing
    // the first table again.
    plan.poldpkno = 0;
    plan.pOldtableno.clear();
    plan.pOldtradeno.clear();
    plan.pcmdtype = TABLECMD_ORDER;
    plan.timerRunning = ok;   // a failed statement leaves the timer stopped
    return ok;
}

}  // namespace

TableButton* TablePlan::button(int key)
{
    // Uses find because indexing the map would create an empty button for an unknown key. The
    // pointer is good only until placeTables rebuilds the map.
    const auto it = buttons.find(key);
    return it == buttons.end() ? nullptr : &it->second;
}

bool listed(const QString& list, int key)
{
    const QString comma(QLatin1Char(','));
    // With commas on both sides only whole keys match: key 1 is not found in ",12,7", but 12 and 7
    // are.
    return (comma + list.trimmed() + comma).contains(comma + QString::number(key) + comma);
}

// Each key gets a comma before it, the first one too: an empty list and key 12 give ",12".
void appendKey(QString& list, int key) { list = list.trimmed() + QLatin1Char(',') + QString::number(key); }

bool placeTables(TablePlan& plan, OrderingSource& source, const TablePlanSettings& s, const QDateTime& now)
{
    const auto rows = detail::areaRows(source, plan.pNowareano);
    // Returns before anything is replaced, so after a failed read the previous plan stays in
    // place.
    if (!rows)
        return channelFailed();
    plan.tstable_v = *rows;
    // What the rows do not hold stays with the table: its mode and its selection border.
    std::map<int, TableButton> before;
    // Leaves the plan's map empty, so tables no longer among the rows lose their buttons, while
    // the old ones remain at hand for the loop.
    before.swap(plan.buttons);
    for (const Row& row : *rows) {
        TableButton& b = plan.buttons[static_cast<int>(number(row, "pkno"))];
        if (const auto kept = before.find(static_cast<int>(number(row, "pkno"))); kept != before.end()) {
            b.prunmode = kept->second.prunmode;
            b.border = kept->second.border;
        }
        // Rows with kvmark 1 take position and size from the act fields instead of the tb fields,
        // and show the number without the name.
        const bool piece = number(row, "kvmark") == 1;
        b.ppkno = static_cast<int>(number(row, "pkno"));
        b.pnowtableno = text(row, "tableno").trimmed();
        b.pusetime = static_cast<int>(number(row, "usetime"));
        b.ptablebind = static_cast<int>(number(row, "tablebind"));
        b.pbtableno = text(row, "btableno");
        b.top = number(row, piece ? "acttop" : "tbtop");
        b.left = number(row, piece ? "actleft" : "tbleft");
        b.width = number(row, piece ? "actwidth" : "tbwidth");
        b.height = number(row, piece ? "actheight" : "tbheight");
        b.curvature = static_cast<int>(number(row, "tbtype"));
        b.nameWidth = b.width - 0.5;
        b.tbname = b.pnowtableno + (piece ? QString() : text(row, "tablename").trimmed());
        applyTableFont(b, text(row, "tbfont"));
        showRow(b, row, s);
        // Needs the width set above for the time bar, and follows showRow because it has the last
        // word on the bill light.
        showTime(b, row, s, now);
    }
    return true;
}

ClaimResult claimTable(OrderingSource& source, const QString& areano, const QString& tableno, const QString& workstation)
{
    // The mark changed between the read and the update: read it again, a few times at most.
    QString lastUser;
    // Suppose A and B both read mark 0. A's update sets it to 1; B's update then matches no row,
    // B's second read finds A, and its next attempt answers Busy with A's name.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto row = source.first({kTstable, tableWhere(areano, tableno)});
        if (!row)
            return {Claim::Failed, {}};
        // With no row there is nothing to mark, and the caller may go on with the order.
        if (row->isEmpty())
            return {Claim::Taken, {}};
        const double opmark = number(*row, "opmark");
        const QString opuser = text(*row, "opuser").trimmed();
        lastUser = opuser;
        // A mark of this workstation is no obstacle: the caller goes on as it would after a new
        // claim.
        if (opmark == 1)
            return opuser == workstation ? ClaimResult{Claim::AlreadyOurs, opuser} : ClaimResult{Claim::Busy, opuser};
        // Taken only if the mark is still what was read; the next read tells who won. A failed
        // write has shown its box, and the ordering goes on without the mark.
        std::vector<Condition> where = tableWhere(areano, tableno);
        where.push_back({QStringLiteral("opmark"), opmark});
        if (!source.update(kTstable, where, {{QStringLiteral("opmark"), 1}, {QStringLiteral("opuser"), workstation}}))
            return {Claim::Taken, {}};
        const auto after = source.first({kTstable, tableWhere(areano, tableno)});
        if (!after)
            return {Claim::Failed, {}};
        if (number(*after, "opmark") == 1 && text(*after, "opuser").trimmed() == workstation)
            return {Claim::Taken, {}};
    }
    // Reached when no attempt ended with the mark in this workstation's name; the user named is
    // the one read at the start of the last attempt.
    return {Claim::Busy, lastUser};
}

bool touchTable(TablePlan& plan, int key, OrderingSource& source, const TablePlanSettings& s, const TablePlanHost& host)
{
    TableButton* b = plan.button(key);
    if (!b)
        return true;
    // Comes before the set-up check and before the timer is stopped, so a paid table is refused in
    // both modes and the timer is left alone. The false here means a refusal, not a failed
    // statement.
    if (b->tbnowcond.trimmed() == statePaid() && plan.pcmdtype != TABLECMD_CLEAR) {
        say(QStringLiteral("S請先清桌後,再行點餐!"));
        return false;
    }
    // A table in set-up mode never reaches the commands, whatever pcmdtype holds.
    if (b->prunmode >= 1) {
        selectForSetUp(plan, *b);
        return true;
    }
    // Stopped before any command runs; each command decides whether to start it again. Clearing
    // and reserving leave it stopped while tables are being chosen.
    plan.timerRunning = false;
    switch (plan.pcmdtype) {
    case TABLECMD_ORDER:
        return orderTouch(plan, *b, source, s, host);
    case TABLECMD_CLEAR:
        return clearTouch(plan, *b, source);
    case TABLECMD_RESERVE:
        b->border = Border::Chosen;
        appendKey(plan.pPklist, b->ppkno);
        return true;
    case TABLECMD_CHANGE:
        // A change takes two touches: the first stores the old table's key, and a stored key makes
        // this touch the target.
        return plan.poldpkno == 0 ? changeFrom(plan, *b, source) : changeTo(plan, *b, source);
    case TABLECMD_SPLIT:
        return detail::splitTouch(plan, *b, source, s, host);
    case TABLECMD_MERGE:
        return detail::mergeTouch(plan, *b, source);
    default:
        return true;
    }
}

}  // namespace tav::touch
