#pragma once
// Controls bound to the fields of a view. Each control of a control table that names a
// field shows that field of the view's current row whenever the window's form is refreshed
// (every move, requery, revert, new row), and writes its value into the row buffer as it
// changes while the window enters or edits a record (the entry rule's states). flush()
// writes every bound control once more before a save and refuses, naming the field, a value
// that the field cannot hold.
//
// How values cross between a control and a field:
//   text and key boxes  C: the text without trailing blanks (stored as typed);
//                       N: the number, in the numeric mask's width when it has one, else
//                       with the field's decimals; I: the number; D: the environment's
//                       date layout (core/init.h), blank for the empty date; L: "T"/"F";
//   memo box            the text as it is (C without trailing blanks);
//   check box           L; a number field holds 1 or 0;
//   option group, spin  the number (a C field holds its digits);
//   combo               C: the entry's text; N and I: the entry's number from 1 (0: none).

#include "framework/forms/control_table.h"
#include "platform/store/schema_def.h"

#include <QObject>
#include <QString>

namespace tav::framework {

class stdforms;

class FieldBinding : public QObject {
public:
    // Binds the controls of `controls` that name a field to the fields of `view` in the
    // window's data session, and follows the window's refreshes.
    FieldBinding(stdforms* window, const QString& view, ControlSet* controls);

    const QString& view() const { return m_view; }

    // Shows the current row (blank values when there is none) in every bound control.
    void show();
    // Writes every bound control into the current row; false, after a message naming the
    // field and with the focus on its control, when a value does not fit.
    bool flush();

    // The value a field shows in a control of `kind`, and back (false: no such value).
    static QVariant shownValue(ControlKind kind, const store::FieldDef& f, const QString& mask, const QVariant& stored);
    static bool storedValue(ControlKind kind, const store::FieldDef& f, const QString& mask, const QVariant& shown,
                            QVariant& out);

private:
    struct Bound {
        const ControlDecl* decl;
        QWidget* control;
    };
    const store::FieldDef* fieldOf(const Bound& b) const;
    bool write(const Bound& b);
    void changed(const Bound& b);
    // The box's name as the window shows it: its label, else its field.
    static QString shownName(const Bound& b);
    void watch(const Bound& b);

    stdforms* m_window;
    QString m_view;
    std::vector<Bound> m_bound;
    bool m_showing = false;
};

}  // namespace tav::framework
