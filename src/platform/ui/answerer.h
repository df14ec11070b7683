#pragma once
// Scoped answerer for tests: records every prompt shown while it lives and answers them
// from a script in order. A prompt that the script did not expect is recorded as
// unexpected and gets its fallback answer, so a test can fail on it instead of blocking.

#include "platform/ui/prompt.h"

#include <QList>

namespace tav::ui {

class Answerer {
public:
    Answerer();
    ~Answerer();
    Answerer(const Answerer&) = delete;
    Answerer& operator=(const Answerer&) = delete;

    // The next prompt must contain `fragment` in its text; it is answered with `answer`,
    // after `whenShown` has run (a test's move at the moment the box is on screen).
    Answerer& expect(const QString& fragment, const QVariant& answer = 1, std::function<void()> whenShown = {});
    // Prompts of this kind are answered with their fallback and never counted unexpected
    // (wait windows of kind C are progress notes, not questions).
    Answerer& allowWaitWindows(bool allow = true);

    // The prompt is shown for real (its dialog runs) and answered by whoever closes it; a
    // test's `whenShown` of expect() cannot reach a dialog that runs, a timer can.
    static QVariant showIt();

    QStringList shown() const { return m_shown; }
    // For every prompt but the wait windows, in order: the text of the wait window on screen
    // when it appeared (empty: none).
    QStringList waitsAtPrompts() const { return m_waitsAtPrompts; }
    QStringList unexpected() const { return m_unexpected; }
    QStringList pending() const;   // expected prompts that never came

    QVariant answer(const Prompt& prompt, const std::function<QVariant()>& show);

private:
    struct Expectation {
        QString fragment;
        QVariant answer;
        std::function<void()> whenShown;
    };
    QList<Expectation> m_script;
    QStringList m_shown;
    QStringList m_unexpected;
    QStringList m_waitsAtPrompts;
    bool m_allowWait = true;
    Answerer* m_outer = nullptr;
};

}  // namespace tav::ui
