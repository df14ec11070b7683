/*
 * Builds a small dialog from a declaration, with its table of controls, a confirm and a quit
 * button, and hands back one text. Both buttons end in answer(), which sets the declared global
 * and pkeyvalue before the window is released. Confirming can stop short of that: the focused box
 * may refuse to be left, or the declaration's composer may return an empty text.
 */
#include "framework/criteria_window.h"

#include "core/globals.h"
#include "core/site.h"
#include "core/window_registry.h"
#include "framework/bar_button.h"
#include "framework/focus_controller.h"
#include "framework/simple_controls.h"
#include "platform/text/big5.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tav::framework {

// Writes all three out pointers unconditionally, so each needs a valid address. The widgets become
// children of `window`.
void addConfirmRow(QWidget* window, QBoxLayout* layout, scmdbtn** ok, scmdbtn** cancel, QLabel** picture)
{
    auto* row = new QHBoxLayout;
    *picture = new QLabel(window);
    (*picture)->setObjectName(QStringLiteral("Image1"));
    (*picture)->setPixmap(QPixmap(core::site().path(QStringLiteral("jpg/kvlook.gif"))));
    row->addWidget(*picture);
    row->addStretch();
    const BarButton buttons[] = {{"Command1", "", "", "", "kvsure.bmp", 0}, {"Command2", "", "", "", "kvquit.bmp", 0}};
    for (int i = 0; i < 2; ++i) {
        auto* b = new scmdbtn(window);
        dressBarButton(b, buttons[i], false);
        b->setIconSize(QSize(32, 32));
        b->setMinimumSize(48, 40);
        row->addWidget(b);
        *(i == 0 ? ok : cancel) = b;
    }
    layout->addLayout(row);
}

CriteriaWindow::CriteriaWindow(CriteriaDeclaration declaration, QWidget* parent)
    : stdforms(declaration.name, parent), m_decl(std::move(declaration))
{
    setWindowTitle(m_decl.caption);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    pxytype = 5;             // centred
    pcondflag = COND_EDIT;   // its boxes take input
    auto* grid = new QGridLayout;
    m_controls = layOutControls(this, grid, m_decl.controls);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    addConfirmRow(this, lay, &Command1, &Command2, &Image1);
    resize(m_decl.size);
    connect(Command1, &QPushButton::clicked, this, &CriteriaWindow::confirm);
    connect(Command2, &QPushButton::clicked, this, &CriteriaWindow::cancel);
}

void CriteriaWindow::confirm()
{
    // The box is left first: its own check (a key box's look-up) may keep the focus.
    if (!focusController().checkFocusedLeave())
        return;
    if (m_decl.composeAnswer) {
        // An empty composed text gives no answer, so the window stays open for another try.
        if (const QString composed = m_decl.composeAnswer(*this); !composed.isEmpty())
            answer(composed);
        return;
    }
    const QString typed = m_controls->value(m_decl.answerControl).toString();
    // Cut first and then padded, so the answer has a fixed width: at width 6, "AB" gains four
    // blanks and "ABCDEFGH" becomes "ABCDEF". An empty box answers blanks, not an empty text.
    answer(text::big5Pad(text::big5Left(typed, m_decl.answerWidth), m_decl.answerWidth));
}

// Takes the same way out as a confirmed answer, but without the padding.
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
    // The declaration is captured by value because the factory outlives this call and may make
    // several windows from it.
    return [declaration](const core::WindowArgs&) -> QWidget* {
        auto* w = new CriteriaWindow(declaration);
        w->open();
        return w;
    };
}

}  // namespace tav::framework
