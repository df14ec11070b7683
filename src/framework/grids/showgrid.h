#pragma once
// The pick grid `showgrid` of the pick windows: the grid `Grid1` of the picker's rows with
// an OK (`Command1`) and a cancel button (`Command2`). Choosing a row (a double-click or
// Enter on its first cell, a double-click on its second cell, OK) sets the pick window's
// `pshowmark` and hands the row's first-column value back in its `pkeyvalue`; cancelling
// hands back "NOSHOW". Either closes the pick window. The active row is painted in
// RGB(128,255,255), the other rows white.

#include "framework/grids/grid_model.h"

#include <QFrame>
#include <QTableView>
#include <functional>

namespace tav::store {
class Cursor;
struct FieldDef;
}

namespace tav::framework {

class scmdbtn;

// The grid of the pick grid: Enter on a first-column cell chooses its row.
class PickGridView : public QTableView {
    Q_OBJECT
public:
    explicit PickGridView(QWidget* parent = nullptr);

Q_SIGNALS:
    void enterOnCell(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

class showgrid : public QFrame {
    Q_OBJECT
public:
    explicit showgrid(QWidget* parent = nullptr, const QString& name = QStringLiteral("showgrid1"));

    PickGridView* Grid1;
    scmdbtn* Command1;   // OK
    scmdbtn* Command2;   // cancel

    // The picker's rows and the grid's columns (the first column's value is the answer).
    void setSource(store::Cursor* cursor, std::vector<GridColumn> columns);
    GridModel* model() const { return m_model; }

    // Chooses model row `row`: its first-column value, or the first column's empty value
    // when there is no such row.
    void choose(int row);
    // OK: the choice of the current row.
    void chooseCurrent();
    // Cancel: "NOSHOW".
    void cancel();

    // A window of another pattern hands the choice back its own way: with a hook set,
    // choosing passes the row's answer (as choose() computes it) to it, and cancelling
    // calls its own hook, instead of the pick window's pkeyvalue and release.
    void setChooseHook(std::function<void(const QVariant& answer)> hook) { m_chooseHook = std::move(hook); }
    void setCancelHook(std::function<void()> hook) { m_cancelHook = std::move(hook); }

private:
    void onDoubleClicked(const QModelIndex& index);
    const store::FieldDef* answerField() const;
    QVariant answerOf(int row) const;
    QVariant emptyValue() const;
    GridModel* m_model;
    std::function<void(const QVariant&)> m_chooseHook;
    std::function<void()> m_cancelHook;
};

}  // namespace tav::framework
