/*
 * Fills the rows of the two choice windows from query results and turns touches into selection
 * strings. Touching a group sets the window's current group and loads its items; touching a size
 * or item changes the selection string first, then the ticks on the buttons, then the texts,
 * prices and summary boxes, which are read anew from the source. The strings are the lasting
 * record of what is picked: buttons hold one page and take their ticks from the strings whenever
 * they are filled. Both windows share this course and differ in their tables, name columns and
 * strings.
 */
#include "touch/choice_window.h"

#include "platform/ui/msgbox.h"
#include "touch/ordering_lists.h"
#include "touch/pager_core.h"

namespace tav::touch {

using namespace selection;

ChoiceWindow::ChoiceWindow(bool setMealWindow, int sizePlaces, int groupPlaces, int itemPlaces)
    : setMeal(setMealWindow), sizes(sizePlaces), groups(groupPlaces), items(itemPlaces)
{
}

// A zero price shows nothing. Size buttons keep pmode 0 and items get 1 or 2, so a price of 5
// without decimals reads "NT$5" on a size and "+5" on an item.
QString choicePriceText(const TouchButton& b, int cpridec)
{
    if (b.pprice == 0)
        return {};
    return (b.pmode == 0 ? QStringLiteral("NT$") : QStringLiteral("+")) + QString::number(b.pprice, 'f', cpridec);
}

// Zero stands for no note, which is what markItem leaves on seasonings and unticked items; a
// quantity of 2 without decimals reads "X2".
QString choiceNoteText(const TouchButton& b, int cqtydec)
{
    return b.pqty == 0 ? QString() : QStringLiteral("X") + QString::number(b.pqty, 'f', cqtydec);
}

namespace {

// Hides the row-reading touch::number from plain name lookup in this unnamed namespace, which is
// why the row reads below are written with touch:: in front.
QString number(double v) { return QString::number(v); }

// Picks the string that belongs to the window. It returns a reference, so callers see the string
// as it stands after a change.
const QString& memoOf(const ChoiceWindow& w, const Selection& sel) { return w.setMeal ? sel.lcPmemo : sel.lcOmemo; }

// The conditions that name the goods entry of the window.
std::vector<Condition> entryOf(const ChoiceWindow& w, bool withGoods = true)
{
    // The menu number is brought to its key form of width 10 before it is compared. Without the
    // goods condition, the same list names the whole kind.
    std::vector<Condition> c{{QStringLiteral("tsmno"), keyText(w.ptsmenuno, 10)}, {QStringLiteral("kpkno"), w.ptskno}};
    if (withGoods)
        c.push_back({QStringLiteral("gpkno"), w.ptsgno});
    return c;
}

// The groups of the goods entry: its set-meal groups, or its seasoning groups (of the
// entry itself or of its whole kind).
Query groupQuery(const ChoiceWindow& w)
{
    if (w.setMeal)
        return {QStringLiteral("tsmmgp"), entryOf(w), {QStringLiteral("line_no")}};
    // podatatype counts in the seasoning window alone, as the set-meal case has already returned.
    if (w.podatatype == QLatin1String("0"))
        return {QStringLiteral("tsmmgt"), entryOf(w), {QStringLiteral("line_no")}};
    return {QStringLiteral("tsmmkt"), entryOf(w, false), {QStringLiteral("line_no")}};
}

// The table and the name column of itemName go together; changing one window's table means
// checking its column too.
QString itemTable(const ChoiceWindow& w) { return w.setMeal ? QStringLiteral("tststgi") : QStringLiteral("tststm"); }
const char* itemName(const ChoiceWindow& w) { return w.setMeal ? "pkgoodname" : "tstname"; }

// Shared by the item pages and rebuildTexts, so that the rows shown and the rows summed come from
// the same condition.
Query itemQuery(const ChoiceWindow& w, const QString& group)
{
    return {itemTable(w), {{QStringLiteral("gtstno"), keyText(group, kGroupWidth)}}, {QStringLiteral("line_no")}};
}

// The callbacks hold references to the source and the settings, so the returned list must not
// outlive them; the callers here use it up within one call.
ListDef groupList(const ChoiceWindow& w, OrderingSource& source, const TouchSettings& s)
{
    ListDef l;
    l.list = groupQuery(w);
    l.clear = [&s](TouchButton& b, bool next) {
        b.ptsmenuno.clear();
        b.ptskno = 0;
        if (next)
            b.look = {0, s.kindBack, s.fontName, s.fontSize};
    };
    const bool setMeal = w.setMeal;
    // A set-meal row carries its own caption, while a seasoning row gives just the group number
    // and needs a second read in tstst for the name. Without that row the fill answers false.
    l.fill = [&source, setMeal](TouchButton& b, const Row& r) {
        b.ptsgsno = text(r, "gtstno");
        b.pprice = 0;
        if (setMeal) {
            b.caption = text(r, "pkname");
            return true;
        }
        const auto group = source.first({QStringLiteral("tstst"), {{QStringLiteral("gtstno"), b.ptsgsno}}});
        if (!group)
            return false;
        b.caption = text(*group, "gtstname");
        return true;
    };
    return l;
}

// Ticks and quantities of the item buttons from the selection string.
void markItem(TouchButton& b, const ChoiceWindow& w, const Selection& sel)
{
    const QString key = choiceKey(w.ptsgsno, b.ppkno);
    // The button has to be visible before this runs, or an item held in the string would show
    // unticked. Quantities are read for ticked set-meal items and are 0 otherwise.
    b.pselect = b.visible && holds(memoOf(w, sel), key);
    b.pqty = w.setMeal && b.pselect ? quantityOf(sel.lcPmemo, key) : 0;
}

ListDef itemList(const ChoiceWindow& w, const TouchSettings& s, const Selection& sel)
{
    ListDef l;
    // The group number goes into the query at this moment, so ptsgsno must be set before the list
    // is made.
    l.list = itemQuery(w, w.ptsgsno);
    l.clear = [&s](TouchButton& b, bool) {
        b.ppkno = 0;
        b.pprice = 0;
        b.pselect = false;
        b.pqty = 0;
        b.look = {0, s.itemBack, s.fontName, s.fontSize};
    };
    l.fill = [&w, &s, &sel](TouchButton& b, const Row& r) {
        b.caption = text(r, itemName(w));
        b.ppkno = static_cast<int>(touch::number(r, "pkno"));
        b.pprice = touch::number(r, "addprice");
        b.pmode = w.setMeal ? 2 : 1;
        if (s.itemRowLook) {
            const int back = static_cast<int>(touch::number(r, "bbackcolor"));
            // A colour of 0 in the row means none of its own: the back falls back to the item
            // colour, and the text colour stays as it is in the look.
            b.look.backColour = back != 0 ? back : s.itemBack;
            applyFont(b.look, text(r, "gfontname"), s.fontSize);
            if (touch::number(r, "gfontcolor") != 0)
                b.look.textColour = static_cast<int>(touch::number(r, "gfontcolor"));
        }
        markItem(b, w, sel);
        return true;
    };
    return l;
}

// The size text and price from the size rows of the goods entry.
bool rebuildSize(ChoiceWindow& w, OrderingSource& source, Selection& sel)
{
    const auto rows = source.rows({QStringLiteral("tsmmgs"), entryOf(w), {QStringLiteral("line_no")}});
    if (!rows)
        return channelFailed();
    QStringList names;
    for (const Row& r : *rows) {
        // The blank test keeps an empty selection from matching any row. Price and price box are
        // written on a match alone, so touchSize has to reset them when a size is unticked.
        if (!sel.lcSmemo.trimmed().isEmpty() && sel.lcSmemo == sizeKey(static_cast<int>(touch::number(r, "pkno")))) {
            names << text(r, "sizename").trimmed();
            sel.lnSizeprice = touch::number(r, "listprice");
            w.stextbox3 = number(sel.lnSizeprice);
        }
    }
    sel.lcSmemon = joinTexts(names);
    w.stextbox1 = sel.lcSmemon;
    return true;
}

// The seasoning or set-meal text and add-on sum over every group of the goods entry.
bool rebuildTexts(ChoiceWindow& w, OrderingSource& source, Selection& sel)
{
    const auto groups = source.rows([&] {
        Query q = groupQuery(w);
        q.order.clear();   // the groups in the order read
        return q;
    }());
    if (!groups)
        return channelFailed();
    QStringList names;
    // Names and sum are gathered in locals, so a failed read of the groups or items leaves the
    // earlier texts and sums in place.
    double sum = 0;
    const QString& memo = memoOf(w, sel);
    for (const Row& g : *groups) {
        const auto rows = source.rows(itemQuery(w, text(g, "gtstno")));
        if (!rows)
            return channelFailed();
        for (const Row& r : *rows) {
            if (!holds(memo, choiceKey(text(r, "gtstno"), static_cast<int>(touch::number(r, "pkno")))))
                continue;
            names << addonText(text(r, itemName(w)), touch::number(r, "addprice"));
            sum += touch::number(r, "addprice");
        }
    }
    // Seasonings fill boxes 2 and 4, because boxes 1 and 3 of that window belong to the size; a
    // set meal uses 1 and 3.
    if (!w.setMeal) {
        sel.lcOmemon = joinTexts(names);
        sel.lnOaddprice = sum;
        w.stextbox2 = sel.lcOmemon;
        w.stextbox4 = number(sum);
        return true;
    }
    sel.lcPmemon = joinTexts(names);
    sel.lnPaddprice = sum;
    // The current group's own add-on price stands for the sum while the group has a ticked
    // item; with its last item unticked the sum of the items stays.
    const auto header = source.first({QStringLiteral("tststg"), {{QStringLiteral("gtstno"), keyText(w.ptsgsno, kGroupWidth)}}});
    if (!header)
        return channelFailed();
    // Ticked items at 10 and 20 sum to 30; a taddpri of 25 on the current group puts 25 in its
    // place, and a taddpri of 0 leaves the 30.
    if (touch::number(*header, "taddpri") > 0 && !keysOfGroup(sel.lcPmemo, w.ptsgsno, true).isEmpty())
        sel.lnPaddprice = touch::number(*header, "taddpri");
    w.stextbox1 = sel.lcPmemon;
    w.stextbox3 = number(sel.lnPaddprice);
    return true;
}

bool touchSize(ChoiceWindow& w, OrderingSource& source, Selection& sel, int place)
{
    TouchButton& b = w.sizes.buttons[place - 1];
    if (!b.pselect) {
        b.pselect = true;
        // The key replaces the whole string, so one size at most is picked; touching the picked
        // size again empties it.
        sel.lcSmemo = sizeKey(b.ppkno);
    } else {
        b.pselect = false;
        sel.lcSmemo.clear();
        w.stextbox3 = QStringLiteral("0");
        sel.lnSizeprice = 0;
    }
    // Ticks are set from the string on the whole row, which also clears the size that was picked
    // before.
    for (TouchButton& other : w.sizes.buttons)
        other.pselect = !sel.lcSmemo.trimmed().isEmpty() && other.visible && sizeKey(other.ppkno) == sel.lcSmemo;
    return rebuildSize(w, source, sel);
}

bool touchItem(ChoiceWindow& w, OrderingSource& source, Selection& sel, int place, const QuantityAsk& askQuantity)
{
    TouchButton& b = w.items.buttons[place - 1];
    const QString key = choiceKey(w.ptsgsno, b.ppkno);
    const auto rule = source.first(
        {itemTable(w), {{QStringLiteral("gtstno"), keyText(w.ptsgsno, kGroupWidth)}, {QStringLiteral("pkno"), b.ppkno}}});
    if (!rule)
        return channelFailed();
    QString& memo = w.setMeal ? sel.lcPmemo : sel.lcOmemo;
    // The group's rules count its entries in the selection string, on every page of the row.
    QStringList others = keysOfGroup(memo, w.ptsgsno, w.setMeal);
    // The touched item is left out of the count, so it can be unticked at the limit: with maxflag
    // 2 and two ticked, touching one of them counts 1 and passes, while a third item counts 2 and
    // is refused.
    others.removeAll(key);
    // A single-choice group skips the limit, since its other entries are removed below and the
    // touch replaces the earlier pick.
    const bool single = touch::number(*rule, "oneflag") > 0;
    if (const double maxflag = touch::number(*rule, "maxflag"); !single && maxflag > 0 && others.size() >= maxflag) {
        ui::msgbox(QStringLiteral("S最多只能選%1項").arg(static_cast<qlonglong>(maxflag)));
        return false;
    }
    // The quantity is asked before anything changes, so that a cancel leaves the pick as it was.
    double qty = 1;
    if (!b.pselect && w.setMeal && touch::number(*rule, "qtyflag") == 1 && askQuantity) {
        const std::optional<double> answer = askQuantity(b.pqty);
        // A cancel answers true because nothing was refused and no read failed. Without an
        // askQuantity the item goes in with quantity 1.
        if (!answer)
            return true;
        qty = *answer;
    }
    if (single) {
        for (const QString& other : others)
            remove(memo, other, w.setMeal);
    }
    // pselect still shows the state before the touch, as markItem has not run since; it decides
    // between adding and removing.
    if (!b.pselect) {
        if (!w.setMeal)
            addSeasoning(memo, key);
        else
            setMeal(memo, key, qty);
    } else {
        remove(memo, key, w.setMeal);
    }
    // The whole page is marked again because a single-choice touch may have unticked a neighbour.
    // Other pages get their marks when they are filled.
    for (TouchButton& item : w.items.buttons)
        markItem(item, w, sel);
    return rebuildTexts(w, source, sel);
}

}  // namespace

bool showSizes(ChoiceWindow& w, OrderingSource& source, const TouchSettings& s, const Selection& sel)
{
    // The query is limited to the number of places, so size rows beyond the row's end are not
    // fetched.
    const auto rows = source.rows({QStringLiteral("tsmmgs"), entryOf(w), {QStringLiteral("line_no")}, w.sizes.places()});
    if (!rows)
        return channelFailed();
    for (size_t i = 0; i < w.sizes.buttons.size(); ++i) {
        TouchButton& b = w.sizes.buttons[i];
        // Starting from a blank button hides the places past the last row and drops what an
        // earlier goods entry left there.
        b = TouchButton{};
        b.look = {0, s.itemBack, s.fontName, s.fontSize};
        if (i >= rows->size())
            continue;
        const Row& r = (*rows)[i];
        b.visible = true;
        b.caption = text(r, "sizename");
        b.ppkno = static_cast<int>(touch::number(r, "pkno"));
        b.pprice = touch::number(r, "listprice");
        b.pselect = !sel.lcSmemo.trimmed().isEmpty() && sizeKey(b.ppkno) == sel.lcSmemo;
    }
    return true;
}

bool showGroups(ChoiceWindow& w, OrderingSource& source, const TouchSettings& s)
{
    if (!showFirstPage(w.groups, w.groupPages, source, groupList(w, source, s)))
        return false;
    // The mode matches the one turnChoicePage expects for the group row.
    w.groups.ppmode = 2;
    return true;
}

bool touchGroup(ChoiceWindow& w, OrderingSource& source, const TouchSettings& s, const Selection& sel, int place)
{
    if (place < 1 || place > w.groups.places())
        return false;
    // Set before the list is made, because both the item query and the choice keys are built from
    // the current group.
    w.ptsgsno = w.groups.buttons[place - 1].ptsgsno;
    Row first;
    if (!showFirstPage(w.items, w.itemPages, source, itemList(w, s, sel), &first))
        return false;
    if (w.itemPages.total > 1)
        w.items.ppmode = 3;
    // An empty group has no first row, and ptsgxno then keeps its earlier value.
    if (!first.isEmpty())
        w.ptsgxno = static_cast<int>(touch::number(first, "pkno"));
    return true;
}

bool turnChoicePage(ChoiceWindow& w, OrderingSource& source, const TouchSettings& s, const Selection& sel, int mode,
                    bool next)
{
    // The list is made afresh for each turn, so the page follows the window's present entry, group
    // and ticks.
    if (mode == 2)
        return turnPage(w.groups, w.groupPages, source, groupList(w, source, s), next);
    if (mode == 3)
        return turnPage(w.items, w.itemPages, source, itemList(w, s, sel), next);
    return true;
}

bool touchChoice(ChoiceWindow& w, OrderingSource& source, Selection& sel, bool sizeRow, int place,
                 const QuantityAsk& askQuantity)
{
    ButtonRow& row = sizeRow ? w.sizes : w.items;
    // The range and visibility test for both kinds of touch stands here; touchSize and touchItem
    // index with place - 1 and rely on it.
    if (place < 1 || place > row.places() || !row.buttons[place - 1].visible)
        return false;
    return sizeRow ? touchSize(w, source, sel, place) : touchItem(w, source, sel, place, askQuantity);
}

}  // namespace tav::touch
