/*
 * Closes a window of criteria boxes with one text as its answer. The boxes come from BoxesForm and
 * are read by name through m_controls. Both confirm() and cancel() end in answer(), which stores
 * the text and releases the window; a return before that call leaves the window open for another
 * try.
 */
#include "framework/patterns/criteria_window.h"

#include "core/globals.h"
#include "core/site.h"
#include "core/window_registry.h"
#include "framework/base/focus_controller.h"
#include "framework/controls/bar_button.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "framework/patterns/declared_factory.h"
#include "platform/text/big5.h"
#include "platform/ui/msgbox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tav::framework {

CriteriaWindow::CriteriaWindow(CriteriaDeclaration declaration, QWidget* parent)
    : BoxesForm(declaration.name, declaration.caption, declaration.controls, declaration.size, parent),
      m_decl(std::move(declaration))
{
    // Notes go in from position 1, below the first item of the column and in declared order: two
    // notes take positions 1 and 2.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()))
        for (int i = 0; i < m_decl.notes.size(); ++i)
            column->insertWidget(1 + i, new slabel(this, m_decl.notes[i]));
}

void CriteriaWindow::confirm()
{
    // The box is left first: its own check (a key box's look-up) may keep the focus.
    if (!focusController().checkFocusedLeave())
        return;
    // Stops at the first blank box; a box holding only spaces counts as blank.
    for (const QString& box : m_decl.requiredBoxes)
        if (m_controls->value(box).toString().trimmed().isEmpty()) {
            ui::msgbox(m_decl.requiredMessage);
            return;
        }
    // A composed answer is passed on as it is, without the padding and cutting below.
    if (m_decl.composeAnswer) {
        if (const QString composed = m_decl.composeAnswer(*this); !composed.isEmpty())
            answer(composed);
        return;
    }
    const QString typed = m_controls->value(m_decl.answerControl).toString();
    // With a width of 10, AB12 gets six blanks appended and a text of twelve letters loses its
    // last two.
    answer(text::big5Pad(text::big5Left(typed, m_decl.answerWidth), m_decl.answerWidth));
}

void CriteriaWindow::cancel() { answer(QStringLiteral("NOSHOW")); }

void CriteriaWindow::answer(const QString& text)
{
    if (!m_decl.handBack.isEmpty())
        core::globals().setText(m_decl.handBack, text);
    pkeyvalue = text;
    release();
}

std::function<QWidget*(const core::WindowArgs&)> CriteriaWindow::factory(CriteriaDeclaration declaration)
{
    return declaredFactory<CriteriaWindow>(std::move(declaration));
}

}  // namespace tav::framework
