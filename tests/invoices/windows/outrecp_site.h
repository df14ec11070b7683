#pragma once
// What the tests of the sales invoice window share: a modal window that answers a scripted
// text as it is shown (in place of the number window and the pull criteria window), and the
// number window's answer for range R1 of the sales site (../sales_site.h).

#include "core/init.h"
#include "core/window_registry.h"
#include "framework/base/stdforms.h"

#include <QDate>
#include <QString>
#include <QTimer>

namespace tav::test {

// A modal window that answers the scripted text as it is shown.
class Scripted : public framework::stdforms {
public:
    explicit Scripted(QString answer) : stdforms(QStringLiteral("stdforms")), m_answer(std::move(answer)) {}

protected:
    void showEvent(QShowEvent* e) override
    {
        stdforms::showEvent(e);
        QTimer::singleShot(0, this, [this] {
            pkeyvalue = m_answer;
            release();
        });
    }

private:
    QString m_answer;
};

// The window `name` opened by name answers `answer`.
inline void script(const QString& name, const QString& answer)
{
    core::windowRegistry().add(name, core::WindowMode::Modal, [answer](const core::WindowArgs&) {
        auto* w = new Scripted(answer);
        w->open();
        return w;
    });
}

// The number window's answer for range R1, copy type `copy`, 5 April 2026, with the number
// `typed` (typed numbering).
inline QString numberAnswer(const char* copy = "1", const QString& typed = QString())
{
    return QStringLiteral("C1").leftJustified(10) + QStringLiteral("11503 11504 ") + core::dateText(QDate(2026, 4, 5)).leftJustified(10)
           + QString::fromLatin1(copy) + typed.leftJustified(10) + QStringLiteral("R1").leftJustified(10);
}

}  // namespace tav::test
