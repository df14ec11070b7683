#pragma once
// The register period lists as one window class over the table of members
// (registers/period_lists.h): a month list shows the company list and the declaration month;
// a period list shows its date range, its customer or supplier range and clerk range, the
// company box, the refund-date kind, the reference number and the sort options its member
// names. A run selects the member's lines into a cursor of the run and hands them to the
// member's layout.

#include "framework/patterns/print_window.h"
#include "registers/period_lists.h"

namespace tav::framework {
class pchoice_w;
class pchoice_x;
}  // namespace tav::framework

namespace tav::registers::windows {

class RegisterList : public framework::PrintWindow {
    Q_OBJECT
public:
    explicit RegisterList(const RegisterListMember& member);

    const RegisterListMember& member() const { return m_member; }
    framework::pchoice_x* dates() const { return m_dates; }
    framework::pchoice_w* partners() const { return m_partners; }
    framework::pchoice_w* clerks() const { return m_clerks; }

    // The criteria as the boxes hold them now.
    RegisterListCriteria criteriaNow() const;

protected:
    bool prepareRun(framework::PrintRun& run, QVariantMap& variables) override;
    void showEvent(QShowEvent* e) override;

private:
    const RegisterListMember& m_member;
    framework::pchoice_x* m_dates = nullptr;
    framework::pchoice_w* m_partners = nullptr;
    framework::pchoice_w* m_clerks = nullptr;
    // The code ranges' start values, taken when the window is first shown.
    QStringList m_partnerStart, m_clerkStart;
};

}  // namespace tav::registers::windows
