#pragma once
// The address tree maintenance `addredit`: loads one level of the tree (the counties, a
// county's districts or a district's roads) into a work list, lets the user correct names,
// area codes and remarks or add rows, and stores the ticked rows in one transaction. It
// opens the import and the conversion of address files.

#include "framework/base/stdforms.h"

class QPushButton;

namespace tav::framework {
class stextbox;
class xbrowse;
}

namespace tav::master::windows {

class addredit : public framework::stdforms {
    Q_OBJECT
public:
    addredit();
    ~addredit() override;

    framework::stextbox* County;
    framework::stextbox* District;
    framework::xbrowse* Grid;
    QPushButton* Load;
    QPushButton* Save;
    QPushButton* Exit;
    QPushButton* Import;
    QPushButton* Convert;

    // The work list's alias in the window's session.
    QString workList() const { return m_workList; }
    // The parent serial of the level that the next load brings: the district's, the county's or
    // blank. A save stores under the parent of the level it loaded, whatever was chosen since.
    QString levelParent() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickLevel(bool district);
    void load();
    void save();
    void importFile();
    void emptyWorkList();

    QString m_workList;
    QString m_loadedParent;   // the parent of the level in the work list, kept from its load
    QString m_county;     // serial of the chosen county
    QString m_district;   // serial of the chosen district
};

}  // namespace tav::master::windows
