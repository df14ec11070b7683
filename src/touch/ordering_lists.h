#pragma once
// The ordering window's three rows: menus, the kinds of the current menu and the goods of the
// current kind. The menu and kind buttons show a first page (and move the window's current
// menu and kind); the pager of each row turns it.

#include "touch/button_row.h"
#include "touch/ordering_source.h"
#include "touch/touch_settings.h"

namespace tav::touch {

// The form set of the ordering window as the classes read and write it.
struct OrderingWindow {
    ButtonRow menus, kinds, goods;        // menuctn.mbtn<n>, kindctn.kbtn<n>, goodctn.gbtn<n>
    QString ptsmenuno;
    int ptskno = 0;
    int ptsgno = 0;
    Paging menuPages, kindPages, goodsPages;
    OrderingWindow(int menuPlaces, int kindPlaces, int goodsPlaces);
};

// A menu code or group code as compared: cut at `width` Big5 positions.
QString keyText(const QString& code, int width);

// The window's own first filling of the menu row.
bool showMenus(OrderingWindow& w, OrderingSource& source, const TouchSettings& s);
// The touch of menu button `place` (1-based): its kinds, then the goods of its first kind.
bool touchMenu(OrderingWindow& w, OrderingSource& source, const TouchSettings& s, int place);
// The touch of kind button `place`: the goods of its kind.
bool touchKind(OrderingWindow& w, OrderingSource& source, const TouchSettings& s, int place);
// A turn of the pager of a row: mode 1 menus, 2 kinds, 3 goods; other modes change nothing.
bool turnOrderingPage(OrderingWindow& w, OrderingSource& source, const TouchSettings& s, int mode, bool next);

// The price of a goods button: the goods master's list price, else the entry's own.
std::optional<double> goodsPrice(OrderingSource& source, const Row& entry);

}  // namespace tav::touch
