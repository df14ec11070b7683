#include "platform/ui/answerer.h"

namespace tav::ui {

namespace {
Answerer* g_current = nullptr;
}

QVariant ask(const Prompt& prompt, const std::function<QVariant()>& show)
{
    if (g_current)
        return g_current->answer(prompt);
    return show ? show() : prompt.fallback;
}

bool answering() { return g_current != nullptr; }

Answerer::Answerer() : m_outer(g_current) { g_current = this; }

Answerer::~Answerer() { g_current = m_outer; }

Answerer& Answerer::expect(const QString& fragment, const QVariant& answer)
{
    m_script.append({fragment, answer});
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

QVariant Answerer::answer(const Prompt& prompt)
{
    const QString shownText = prompt.letter.isNull() ? prompt.text : QString(prompt.letter) + prompt.text;
    m_shown << shownText;
    if (!m_script.isEmpty() && prompt.text.contains(m_script.first().fragment)) {
        return m_script.takeFirst().answer;
    }
    if (prompt.kind == PromptKind::Wait && m_allowWait)
        return prompt.fallback;
    m_unexpected << shownText;
    return prompt.fallback;
}

}  // namespace tav::ui
