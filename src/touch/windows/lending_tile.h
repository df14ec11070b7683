#pragma once
// The goods-lending tile (`gobj`): the goods' code and name, and while it is lent the customer
// and the lending's last day; a touch opens the lending window for a free goods and the
// return window for a lent one.

#include "touch/ordering_source.h"

#include <QFrame>
#include <functional>

class QLabel;
class QLineEdit;

namespace tav::touch::windows {

// The lending windows of the screen that places the tiles. Each answers the caller's
// `lChkmark`: true when the goods is free once the window has closed.
struct LendingWindows {
    std::function<bool(const QString& goodno, const QString& ctmno)> borrowadd;
    std::function<bool(const QString& goodno, const QString& ctmno, const QString& tradeno)> retboradd;
};

class LendingTile : public QFrame {
public:
    LendingTile(OrderingSource& source, LendingWindows windows, const QString& name, QWidget* parent = nullptr);

    QString pgoodno, pgoodname, pctmno, pctmname, pbedate, ptradeno;
    QString prgb = QStringLiteral("255,255,255");
    bool pgstatus = false;   // true: the goods is free
    bool pshow = false;

    // Shows the settings: a free goods opaque with code and name; a lent one transparent with
    // all four; with `pshow` transparent with code and name, and nothing without a goods.
    void refreshTile();
    QLineEdit* box(int n) const { return m_boxes[n - 1]; }     // Stextbox1 .. Stextbox4
    QLabel* label(int n) const { return m_labels[n - 1]; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void reload();

    OrderingSource& m_source;
    LendingWindows m_windows;
    QLineEdit* m_boxes[4];
    QLabel* m_labels[4];
};

}  // namespace tav::touch::windows
