#pragma once
// A row of touch-button places as the ordering classes fill it: what each place shows and
// carries. The button widgets show these values; the routines that fill and page the rows
// work on them alone, so every rule runs the same in a window and in a test.

#include <QString>
#include <optional>
#include <vector>

namespace tav::touch {

struct Look {
    int textColour = 0;   // colour numbers as red + green*256 + blue*65536; 0 black
    int backColour = 0;
    QString fontName;
    double fontSize = 0;
};

struct TouchButton {
    bool visible = false;
    QString caption;      // gname.Caption
    Look look;
    // menu, kind and goods buttons
    QString ptsmenuno;
    int ptskno = 0;
    int ptsgno = 0;
    QString pgoodno;
    QString pgoodname;
    double pprice = 0;
    // group buttons
    QString ptsgsno;
    // choice buttons
    int ppkno = 0;
    bool pselect = false;
    double pqty = 0;
    int pmode = 0;
};

struct ButtonRow {
    std::vector<TouchButton> buttons;   // places 1 .. B
    bool pagerVisible = false;          // point1
    int ppmode = 0;                     // the pager's mode
    explicit ButtonRow(int places = 0) : buttons(static_cast<size_t>(places)) {}
    int places() const { return static_cast<int>(buttons.size()); }
};

// Page count and current page of one list (ptsgpage / ptsgpagen and the like).
struct Paging {
    int total = 0;
    int current = 1;
};

// A font string: name, comma, size, comma (further items ignored), read after trimming.
// nullopt when nothing is applied: no comma, or a blank name. A size text that is empty
// (a single comma) keeps `fallbackSize`.
struct FontSpec {
    QString name;
    double size = 0;
};
std::optional<FontSpec> parseFont(const QString& fontString, double fallbackSize);
// Applies the font string to a look when it names a font.
void applyFont(Look& look, const QString& fontString, double fallbackSize);

}  // namespace tav::touch
