#pragma once
// The goods tile of a point-of-sale screen (`thobj`, and `thobjs` when its source is the
// server's): a picture or the goods name, the price, and a face that sells one of the goods
// into the screen's open order.

#include "touch/goods_tiles.h"

#include <QFrame>

class QLabel;
class QLineEdit;

namespace tav::touch::windows {

// What the screen that places the tiles lends them: its order, boxes, source and settings.
struct TileScreen {
    OrderingSource* source = nullptr;
    OrderView* order = nullptr;
    OrderBoxes* boxes = nullptr;
    TileSettings settings;
    TileHost host;
    QString customer;
    bool pshowpic = false;   // the screen's form-set settings
    bool pshowpri = false;
};

class GoodsTile : public QFrame {
public:
    GoodsTile(TileScreen& screen, const QString& name, QWidget* parent = nullptr);

    QString pgoodno, pgoodname, ppath;
    double pprice = 0;
    bool pshowname = false, pshowpic = false, pshowpri = false;

    // Shows the settings as the screen's form set asks.
    void refreshTile();
    QLabel* image() const { return m_image; }
    QLabel* nameLabel() const { return m_name; }
    QLineEdit* priceBox() const { return m_price; }
    QLineEdit* nameBox() const { return m_nameBox; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TileScreen& m_screen;
    QLabel* m_image;
    QLabel* m_name;
    QLineEdit* m_price;
    QLineEdit* m_nameBox;
};

}  // namespace tav::touch::windows
