/*
 * Sends each prompt to the installed Answerer or else to its real dialog. g_current points to the
 * innermost Answerer; each one remembers the one before it and puts it back when destroyed, so
 * they must be destroyed in reverse order of creation.
 */
#include "platform/ui/answerer.h"

#include "platform/ui/wait_window.h"

namespace tav::ui {

namespace {
Answerer* g_current = nullptr;
}

QVariant ask(const Prompt& prompt, const std::function<QVariant()>& show)
{
    if (prompt.kind != PromptKind::Wait)
        clearWaitWindow();
    if (g_current)
        return g_current->answer(prompt, show);
    return show ? show() : prompt.fallback;
}

bool answering() { return g_current != nullptr; }

Answerer::Answerer() : m_outer(g_current) { g_current = this; }

Answerer::~Answerer() { g_current = m_outer; }

Answerer& Answerer::expect(const QString& fragment, const QVariant& answer, std::function<void()> whenShown)
{
    m_script.append({fragment, answer, std::move(whenShown)});
    return *this;
}

Answerer& Answerer::allowWaitWindows(bool allow)
{
    m_allowWait = allow;
    return *this;
}

QStringList Answerer::pending() const
{
    QStringList out;
    for (const auto& e : m_script)
        out << e.fragment;
    return out;
}

QVariant Answerer::showIt() { return QStringLiteral("tav-answerer-show-it"); }

QVariant Answerer::answer(const Prompt& prompt, const std::function<QVariant()>& show)
{
    const QString shownText = prompt.letter.isNull() ? prompt.text : QString(prompt.letter) + prompt.text;
    m_shown << shownText;
    if (prompt.kind != PromptKind::Wait)
        m_waitsAtPrompts << waitWindowText();
    // Only the first expectation is tried: with "save" then "print" scripted, a "print" prompt is
    // unexpected and "save" stays first.
    if (!m_script.isEmpty() && prompt.text.contains(m_script.first().fragment)) {
        // Taken off the script before whenShown runs, so that a prompt raised inside it meets the
        // next expectation.
        const Expectation e = m_script.takeFirst();
        if (e.whenShown)
            e.whenShown();
        if (e.answer == showIt())
            return show ? show() : prompt.fallback;
        return e.answer;
    }
    // Comes after the script, so a test can still expect a wait window by its text.
    if (prompt.kind == PromptKind::Wait && m_allowWait)
        return prompt.fallback;
    m_unexpected << shownText;
    return prompt.fallback;
}

}  // namespace tav::ui
