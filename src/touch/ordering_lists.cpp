/*
 * Fills and turns the three button rows by describing each as a list: a query, a function that
 * empties a button and one that fills it from a row, which the shared paging functions then run.
 * Control goes downwards: a menu touch fills the kinds and then the goods, a kind touch only the
 * goods. The window's current menu and kind keys link these steps, so they must be set before the
 * goods are shown or their pages turned.
 */
#include "touch/ordering_lists.h"

#include "platform/text/big5.h"
#include "touch/pager_core.h"

namespace tav::touch {

OrderingWindow::OrderingWindow(int menuPlaces, int kindPlaces, int goodsPlaces)
    : menus(menuPlaces), kinds(kindPlaces), goods(goodsPlaces)
{
}

// The cut comes before the trimming, so blanks that end up last after the cut go too. A Chinese
// character takes two positions: at width 3, "大A1" becomes "大A".
QString keyText(const QString& code, int width)
{
    QString s = text::big5Left(code, width);
    while (!s.isEmpty() && s.back() == QLatin1Char(' '))
        s.chop(1);
    return s;
}

// Nothing is returned only when the read fails. A goods code without a master row gives an empty
// row, whose price reads as 0, so the entry's price is used: master 50 and entry 45 give 50,
// master 0 and entry 45 give 45.
std::optional<double> goodsPrice(OrderingSource& source, const Row& entry)
{
    const auto master = source.first({QStringLiteral("goods"), {{QStringLiteral("goodno"), text(entry, "goodno")}}});
    if (!master)
        return std::nullopt;
    const double price = number(*master, "listprice");
    return price != 0 ? price : number(entry, "listprice");
}

namespace {

Look defaultLook(const TouchSettings& s, int back) { return {0, back, s.fontName, s.fontSize}; }

// The look of a menu or kind row: its text colour, its back colour, its font or the default string.
void rowLook(TouchButton& b, const TouchSettings& s, int colour, int back, int defaultBack, const QString& font)
{
    // With row looks switched off the button keeps the look it already has. Otherwise a text
    // colour of 0 means "not set" and leaves the present colour, while a back colour of 0 takes
    // the row's default.
    if (!s.rowLook)
        return;
    if (colour != 0)
        b.look.textColour = colour;
    b.look.backColour = back != 0 ? back : defaultBack;
    applyFont(b.look, font.trimmed().isEmpty() ? s.fontString : font, s.fontSize);
}

// The functions in the list hold the settings by reference, here and in the two lists below, so a
// list must not outlive the settings it was made with.
ListDef menuList(const TouchSettings& s)
{
    ListDef l;
    l.list = {QStringLiteral("tsmenu"), {}, {QStringLiteral("tsmno")}};
    l.clear = [&s](TouchButton& b, bool) {
        b.ptsmenuno.clear();
        b.look = defaultLook(s, s.menuBack);
    };
    l.fill = [&s](TouchButton& b, const Row& r) {
        b.caption = text(r, "tsmname");
        b.ptsmenuno = text(r, "tsmno");
        rowLook(b, s, number(r, "tsmcolor"), number(r, "tsmbcolor"), s.menuBack, text(r, "tsmfont"));
        return true;
    };
    return l;
}

ListDef kindList(const TouchSettings& s, const QString& menu)
{
    ListDef l;
    l.list = {QStringLiteral("tsmmk"), {{QStringLiteral("tsmno"), keyText(menu, 10)}}, {QStringLiteral("line_no")}};
    l.clear = [&s](TouchButton& b, bool) {
        b.ptsmenuno.clear();
        b.ptskno = 0;
        b.look = defaultLook(s, s.kindBack);
    };
    l.fill = [&s](TouchButton& b, const Row& r) {
        b.caption = text(r, "mkdname");
        b.ptsmenuno = text(r, "tsmno");
        b.ptskno = static_cast<int>(number(r, "pkno"));
        rowLook(b, s, number(r, "tskcolor"), number(r, "tskbcolor"), s.kindBack, text(r, "tskfont"));
        return true;
    };
    return l;
}

// The goods of a kind; `kind` is the kind's own row (empty when it has none), whose text
// colour and font the goods take unless they have their own.
ListDef goodsList(const TouchSettings& s, OrderingSource& source, const QString& menu, int kindKey, const Row& kind)
{
    ListDef l;
    const QString m = keyText(menu, 10);
    l.list = {QStringLiteral("tsmmg"),
              {{QStringLiteral("tsmno"), m}, {QStringLiteral("kpkno"), kindKey}},
              {QStringLiteral("line_no")}};
    l.clear = [&s](TouchButton& b, bool) {
        b.ptsmenuno.clear();
        b.pgoodno.clear();
        b.pgoodname.clear();
        b.ptskno = 0;
        b.ptsgno = 0;
        b.pprice = 0;
        b.look = defaultLook(s, s.goodsBack);
    };
    // The menu code, kind key and kind row are copied into the function because the callers'
    // values may change or end first; the source is held by reference and must outlive the list.
    l.fill = [&s, &source, m, kindKey, kind](TouchButton& b, const Row& r) {
        b.caption = text(r, "goodname2");
        b.pgoodname = b.caption;
        b.pgoodno = text(r, "goodno");
        b.ptsmenuno = m;
        b.ptskno = kindKey;
        b.ptsgno = static_cast<int>(number(r, "pkno"));
        if (s.rowLook) {
            // The later assignment wins: the kind's colour is set first and the goods' own
            // replaces it if not 0. With 255 on the kind and 0 on the goods the text gets 255. The
            // font falls back from goods to kind to settings, but the back colour skips the kind.
            if (number(kind, "tskcolor") != 0)
                b.look.textColour = number(kind, "tskcolor");
            if (number(r, "tsgcolor") != 0)
                b.look.textColour = number(r, "tsgcolor");
            QString font = text(r, "tsgfont");
            if (font.trimmed().isEmpty())
                font = text(kind, "tskfont");
            if (font.trimmed().isEmpty())
                font = s.fontString;
            applyFont(b.look, font, s.fontSize);
            b.look.backColour = number(r, "tsgbcolor") != 0 ? static_cast<int>(number(r, "tsgbcolor")) : s.goodsBack;
        }
        // Each goods button costs one more read, for its master row. A failed read reports the
        // button as not filled instead of showing a price of 0.
        const auto price = goodsPrice(source, r);
        if (!price)
            return false;
        b.pprice = *price;
        return true;
    };
    return l;
}

std::optional<Row> kindRow(OrderingSource& source, const QString& menu, int kindKey)
{
    return source.first({QStringLiteral("tsmmk"),
                         {{QStringLiteral("pkno"), kindKey}, {QStringLiteral("tsmno"), keyText(menu, 10)}}});
}

bool showGoods(OrderingWindow& w, OrderingSource& source, const TouchSettings& s)
{
    const auto kind = kindRow(source, w.ptsmenuno, w.ptskno);
    if (!kind)
        return channelFailed();
    Row first;
    if (!showFirstPage(w.goods, w.goodsPages, source, goodsList(s, source, w.ptsmenuno, w.ptskno, *kind), &first))
        return false;
    // The value is the mode by which `turnOrderingPage` knows this row. A single page leaves
    // `ppmode` as it was.
    if (w.goodsPages.total > 1)
        w.goods.ppmode = 3;
    if (!first.isEmpty())
        w.ptsgno = static_cast<int>(number(first, "pkno"));
    return true;
}

}  // namespace

bool showMenus(OrderingWindow& w, OrderingSource& source, const TouchSettings& s)
{
    if (!showFirstPage(w.menus, w.menuPages, source, menuList(s)))
        return false;
    w.menus.ppmode = 1;
    return true;
}

bool touchMenu(OrderingWindow& w, OrderingSource& source, const TouchSettings& s, int place)
{
    if (place < 1 || place > w.menus.places())
        return false;
    w.ptsmenuno = w.menus.buttons[place - 1].ptsmenuno;
    Row first;
    // The goods go before the kinds are read, so a failed read does not leave the former menu's
    // goods beside the new menu. Clearing uses nothing of the kind's row, hence the empty one.
    clearRow(w.goods, goodsList(s, source, w.ptsmenuno, w.ptskno, {}), true);
    if (!showFirstPage(w.kinds, w.kindPages, source, kindList(s, w.ptsmenuno), &first))
        return false;
    if (w.kindPages.total > 1)
        w.kinds.ppmode = 2;
    if (!first.isEmpty())
        w.ptskno = static_cast<int>(number(first, "pkno"));
    return showGoods(w, source, s);
}

bool touchKind(OrderingWindow& w, OrderingSource& source, const TouchSettings& s, int place)
{
    if (place < 1 || place > w.kinds.places())
        return false;
    // Both keys are taken from the button because the goods query and the kind's row are looked up
    // by menu and kind together.
    const TouchButton& b = w.kinds.buttons[place - 1];
    w.ptsmenuno = b.ptsmenuno;
    w.ptskno = b.ptskno;
    return showGoods(w, source, s);
}

bool turnOrderingPage(OrderingWindow& w, OrderingSource& source, const TouchSettings& s, int mode, bool next)
{
    switch (mode) {
    case 1:
        return turnPage(w.menus, w.menuPages, source, menuList(s), next);
    case 2:
        return turnPage(w.kinds, w.kindPages, source, kindList(s, w.ptsmenuno), next);
    case 3: {
        // The kind's row is read again for each turn, since the goods on the new page take their
        // colour and font from it and the window keeps only its key.
        const auto kind = kindRow(source, w.ptsmenuno, w.ptskno);
        if (!kind) {
            clearRow(w.goods, goodsList(s, source, w.ptsmenuno, w.ptskno, {}), next);
            return channelFailed();
        }
        return turnPage(w.goods, w.goodsPages, source, goodsList(s, source, w.ptsmenuno, w.ptskno, *kind), next);
    }
    default:
        return true;
    }
}

}  // namespace tav::touch
