#pragma once
// What the ordering classes read of the host's globals and the system parameters, gathered
// once by the host so that every routine takes them as one value.

#include <QString>

namespace tav::touch {

struct TouchSettings {
    // lcFont_Default_mark "1": menu, kind and goods buttons take colours and fonts from rows.
    bool rowLook = false;
    QString fontString;          // lcFont_Default_String
    QString fontName;            // lcFont_Default_name
    double fontSize = 9;         // lnFont_Default_size
    int menuBack = 0;            // lnTmbtn_default_color
    int kindBack = 0;            // lnTkbtn_default_color
    int goodsBack = 0;           // lnTgbtn_default_color
    int itemBack = 0;            // lnTsmbtn_default_color
    bool itemRowLook = false;    // mark6_55_btncolor "1"
    bool standardCost = false;   // mark328_stdcost "0": the cost is the master's scost
    bool itemDiscount = false;   // mark8_317_itemdiscount "1"
    bool promo[5] = {};          // mark8_362_promo1 .. mark8_366_promo5 "1"
    int cpridec = 0;
    int camodec = 0;
    int cqtydec = 0;
};

// The settings from the system parameters and decimals of this site, with the host's
// defaults for the globals that the host provides.
TouchSettings systemSettings(const TouchSettings& hostDefaults);

}  // namespace tav::touch
