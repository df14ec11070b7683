#pragma once
// The criteria window pattern: a small modal window of criteria boxes (a control table) with
// an OK and a cancel picture button and the picture `kvlook.gif`. OK answers the declared
// box's text as a fixed-width text (blanks appended, cut to the width); cancel answers
// "NOSHOW". The answer goes into the caller's hand-back variable when one is declared, and
// is the window's `pkeyvalue` as it closes. The window has no close box.

#include "framework/patterns/boxes_form.h"

#include <functional>

namespace tav::framework {

struct CriteriaDeclaration {
    QString name = QStringLiteral("stdforms");   // the window name: the stem of its adjust program
    QString caption;
    ControlTable controls;
    QString answerControl;   // the box whose text is answered
    int answerWidth = 10;    // positions of the answer
    QString handBack;        // the caller's hand-back variable ("cTradeno"); empty: none
    // OK's answer made of several boxes by the window itself; empty text keeps the window
    // open (the window has said why). Unset: the answer box's text.
    std::function<QString(class CriteriaWindow&)> composeAnswer;
    // Boxes that OK needs filled: while one is blank OK shows `requiredMessage` (its kind
    // letter first) and the window stays open.
    QStringList requiredBoxes;
    QString requiredMessage;
    QStringList notes;       // hints shown under the boxes, a line each
    QSize size{360, 160};
};

class CriteriaWindow : public BoxesForm {
    Q_OBJECT
public:
    explicit CriteriaWindow(CriteriaDeclaration declaration, QWidget* parent = nullptr);

    static std::function<QWidget*(const core::WindowArgs&)> factory(CriteriaDeclaration declaration);

    const CriteriaDeclaration& declared() const { return m_decl; }
    void confirm() override;
    void cancel() override;

private:
    void answer(const QString& text);
    CriteriaDeclaration m_decl;
};

}  // namespace tav::framework
