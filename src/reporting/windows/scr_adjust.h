#pragma once
// The adjust windows `scr_<window>`: one class, each window a row of the table of members.
// A print window's adjust window ("調整處理視窗") offers its report layouts, its screen
// adjust program and its export program; an entry window's ("調整視窗") its screen adjust
// program alone.

#include "framework/base/stdforms.h"

#include <QStringList>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;

namespace tav::reporting::windows {

// One adjust window. For a print window, `layouts` holds the stems that button 1 opens for
// each choice of the layout picker (one entry without a picker); a stem "a|b" is "b" when
// parameter 352 is "1", else "a".
struct AdjustMember {
    QString name;                 // "scr_pgoods"
    QString served;               // "pgoods"
    bool print = false;           // false: the adjust window of an entry window
    bool screenButton = true;     // button 2 of Opkey1 shown
    enum class Picker { None, Options, Check } picker = Picker::None;
    QStringList pickerCaptions;   // Opkey2's buttons, or Chkbox2's caption
    std::vector<QStringList> layouts;
};

const std::vector<AdjustMember>& adjustMembers();

class scr_adjust : public framework::stdforms {
    Q_OBJECT
public:
    explicit scr_adjust(const AdjustMember& member);

    void run();   // Scmdbtn1
    // The layout paths that button 1 hands the designer now.
    QStringList layoutPaths() const;
    QString screenProgramPath() const;   // prg/ and the stem with the program extension
    QString exportProgramPath() const;   // prg/ex_ and pfuture2

    QButtonGroup* Opkey1;
    QButtonGroup* Opkey2 = nullptr;
    QCheckBox* Chkbox2 = nullptr;
    QPushButton* Scmdbtn1;
    QPushButton* Scmdbtn2;

protected:
    void initForm() override;

private:
    void editProgram(const QString& path, const QString& missingMessage);
    const AdjustMember& m_member;
};

}  // namespace tav::reporting::windows
