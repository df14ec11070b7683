/*
 * Opens a registered pick window by name and brings back the value it leaves behind. callPicker
 * sets an application-wide event filter before opening, and the filter copies pkeyvalue when a
 * window of that name hides. chosen tells a cancelled answer from a real one, and pickArgs unpacks
 * the value, row and column in the order callPicker packed them.
 */
#include "framework/pick_call.h"

#include "core/window_registry.h"
#include "framework/stdforms.h"

#include <QApplication>
#include <QEvent>

namespace tav::framework {

namespace {

// Takes the answer of the pick window as it hides (its run ends with the hiding).
class AnswerCatcher : public QObject {
public:
    AnswerCatcher(const QString& form, const QVariant& initial) : m_form(form), answer(initial) { qApp->installEventFilter(this); }
    ~AnswerCatcher() override { qApp->removeEventFilter(this); }
    QVariant answer;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Hide)
            if (auto* w = qobject_cast<stdforms*>(watched); w && w->isWindow()
                && w->name().compare(m_form, Qt::CaseInsensitive) == 0)
                answer = w->pkeyvalue;
        // False lets the event go on to its receiver; the filter only watches.
        return false;
    }

private:
    QString m_form;
};

}  // namespace

bool PickAnswer::chosen() const
{
    QString v = value.toString();
    // An answer padded to a fixed width, such as "NOSHOW    ", must still count as cancelled.
    while (v.endsWith(QLatin1Char(' ')))
        v.chop(1);
    return v != QLatin1String("NOSHOW");
}

PickAnswer callPicker(QWidget* caller, const QString& form, const QVariant& value, int row, int column, bool skipOnce)
{
    PickAnswer result;
    result.value = value;
    stdforms* window = stdforms::of(caller);
    const QString name = form.trimmed();
    if (name.isEmpty() || !core::windowRegistry().has(name))
        return result;
    if (window && skipOnce)
        window->pfuture2 = QStringLiteral("WINDOWS");
    // Has to exist before open, because the answer is taken from a hide event; without one it
    // stays the caller's value.
    AnswerCatcher catcher(name, value);
    core::WindowArgs args;
    args.extra = {value, row, column};
    const core::Opened opened = core::windowRegistry().open(name, args);
    result.opened = opened.ok;
    result.value = catcher.answer;
    return result;
}

PickArgs pickArgs(const QVariantList& extra)
{
    PickArgs a;
    if (!extra.isEmpty())
        a.value = extra[0];
    if (extra.size() > 1)
        a.row = extra[1].toInt();
    if (extra.size() > 2)
        a.column = extra[2].toInt();
    return a;
}

}  // namespace tav::framework
