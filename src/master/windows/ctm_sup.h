#pragma once
// The customer and supplier masters `ctm` and `sup`: one window class for the twins, each
// a declaration of its own. The twins differ in their fields, in which boxes pick phrases,
// in the number of address buttons, in the same-name warning (customers only) and in what
// New resets (customers' dealer level).

#include "framework/patterns/record_pattern.h"

#include <QStringList>
#include <vector>

class QPushButton;

namespace tav::master::windows {

struct PartnerDecl {
    framework::RecordDecl record;
    QString handBack;         // cCtmno or cSupno
    QString query;            // ctmsfmt or supssfmt
    QString browse;           // lookctmbrs or looksupbrs
    QString list;             // pctm or psup
    QString nameField;        // the name box (warned of a name already stored when asked)
    bool sameNameWarning = false;
    QStringList addresses;    // the address boxes with a button each
    QStringList newResets;    // numeric fields a new record starts with at 0
};

const PartnerDecl& customerDecl();
const PartnerDecl& supplierDecl();

class PartnerWindow : public framework::RecordWindow {
    Q_OBJECT
public:
    explicit PartnerWindow(const PartnerDecl& decl);

    // The address button beside an address box.
    QPushButton* addressButton(const QString& field) const;

private:
    void enableAddresses(bool on);
    void addAddress(const QString& field);
    void warnSameName();
    void search();
    void browse();
    void goToKey(const QString& key);

    const PartnerDecl& m_partner;
    std::vector<QPushButton*> m_addressButtons;
};

class ctm : public PartnerWindow {
    Q_OBJECT
public:
    ctm() : PartnerWindow(customerDecl()) {}
};

class sup : public PartnerWindow {
    Q_OBJECT
public:
    sup() : PartnerWindow(supplierDecl()) {}
};

// A business-number box's leave rule: an empty number passes, any other must pass the
// check of the eight-digit business number, else "W統一編號有錯" and the focus stays.
bool businessNumberLeave(QWidget* box);

}  // namespace tav::master::windows
