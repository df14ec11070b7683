#pragma once
// What the two register windows (`trecp`, `elsrecp`) share on the framework's record
// window: New shows the next serial (taken only at save) with today's date and period;
// Edit and Delete refuse an entry of a closed period; the period box keeps the focus on a
// closed period and the company box clears a period closed for the company; Save runs the
// register's entry save (the questions, then one transaction that tests the other entries
// again and writes) and ends as the toolbar's save ends. Search opens the register's query
// window by name and moves to the entry it hands back; Print opens the entry print by name;
// the button "帶入資料" brings in the documents of a date range asked by `loadform`. The
// input register writes its audit rows of New, Search, Edit and Delete.

#include "framework/patterns/record_pattern.h"
#include "registers/line_rules.h"

#include <QDate>

class QPushButton;

namespace tav::registers::windows {

class LineCells;

class RegisterWindow : public framework::RecordWindow {
    Q_OBJECT
public:
    RegisterWindow(const framework::RecordDecl& decl, Register side);

    // The leave rules of the period box and the company box.
    bool periodLeft();
    bool companyLeft();

    // The search: the query window, then the entry whose number it handed back.
    void search();
    // The bring-in button's work (in COND_NEW and COND_EDIT only).
    void bringInLines();
    QPushButton* bringInButton() const { return m_bringIn; }
    LineCells* cells() const { return m_cells; }

    // The register window that holds a control (for the declarations' leave rules).
    static RegisterWindow* of(QWidget* control);

    // A register's control table: the serial, company, entry date and period boxes that both
    // registers declare alike, on the first two rows, then `rest`.
    static framework::ControlTable entryControls(const QString& serialLabel, const QString& picker, const QString& table,
                                                 framework::ControlTable rest);

    // In COND_NEW or COND_EDIT; the entry's line cursor.
    bool editing() const;
    store::Cursor* lines() const;

private:
    void newEntry();
    void saveEntry();
    bool closedWith(const QString& message);
    // An audit row of the input register (the entry number box's number unless given).
    void audit(const QString& button, const QString& mark, QString billno = QString());
    QDate closedAt(const QString& titleno, const QString& monthno) const;   // empty when open
    QDate typedClosing() const;   // the closing of the company and period in the boxes
    Register m_side;
    QPushButton* m_bringIn;
    LineCells* m_cells = nullptr;
};

}  // namespace tav::registers::windows
