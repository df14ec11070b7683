#pragma once
// The cell handlers of the register grids, both sides: a line numbered as its format cell
// (or its 0-numbered line-number cell) is entered; a blank invoice date becomes today; the
// default tax as the format, amount or tax-type cell is left; the input totals; the track
// list narrowed by the line's format and period; digits only in the number and business-
// number cells of the output side, with their checks on leaving (the cell keeps the focus);
// the customer or supplier of the business number; on the output side the customs default
// and the right-click fills of the track and number cells. They act in COND_NEW and
// COND_EDIT only.

#include "registers/cell_rules.h"

#include <QComboBox>
#include <QModelIndex>
#include <QObject>

namespace tav::framework {
class xbrowse;
}

namespace tav::registers::windows {

class RegisterWindow;

// A cell's list of code rows ({code, text}: a track's letters and remark, a format and its
// text, ...), shown as both; its value the code.
class CodeList : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString code READ code WRITE setCode USER true)
public:
    CodeList(QWidget* parent, const QList<QStringList>& rows);
    QString code() const;
    void setCode(const QString& code);
};

class LineCells : public QObject {
    Q_OBJECT
public:
    LineCells(RegisterWindow* window, framework::xbrowse* grid, Register side);

    // The handlers, by model row and field (the grid calls them as its current cell moves).
    void entered(int row, const QString& field);
    // False: refused with its message; the cell keeps the focus.
    bool left(int row, const QString& field);
    void rightClicked(int row, const QString& field);

    // The tracks the track cell offers now.
    const QList<QStringList>& trackRows() const { return m_trackRows; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void currentMoved(const QModelIndex& now, const QModelIndex& was);
    QString fieldOf(int column) const;
    int columnOf(const QString& field) const;
    QVariant value(int row, const QString& field) const;
    void write(int row, const QString& field, const QVariant& v);
    void defaultTax(int row, bool onlyWhenZero);
    void total(const QString& field, const QString& into);

    RegisterWindow* m_window;
    framework::xbrowse* m_grid;
    Register m_side;
    std::optional<TrackChoice> m_lastTrack;
    QList<QStringList> m_trackRows;
    bool m_bouncing = false;   // moving back to a refused cell
};

}  // namespace tav::registers::windows
