#include "framework/base/pick_call.h"

#include "core/window_registry.h"
#include "framework/base/stdforms.h"
#include "framework/rules/fixed_width.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace tav::framework {

namespace {

// Takes the answer of the window that the call opens: the first window of the base class
// shown during the call (windows it opens in turn come later), whose run ends as it hides.
// Pick windows bear the name "stdforms", so the window is known by its showing, not its name.
class AnswerCatcher : public QObject {
public:
    explicit AnswerCatcher(const QVariant& initial) : answer(initial) { qApp->installEventFilter(this); }
    ~AnswerCatcher() override { qApp->removeEventFilter(this); }
    QVariant answer;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Show && e->type() != QEvent::Hide)
            return false;
        auto* w = qobject_cast<stdforms*>(watched);
        if (!w || !w->isWindow())
            return false;
        if (e->type() == QEvent::Show && !m_window)
            m_window = w;
        else if (e->type() == QEvent::Hide && w == m_window)
            answer = w->pkeyvalue;
        return false;
    }

private:
    QPointer<stdforms> m_window;
};

}  // namespace

bool PickAnswer::chosen() const
{
    return rightTrimmed(value.toString()) != QLatin1String("NOSHOW");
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
    AnswerCatcher catcher(value);
    const core::Opened opened = openFrom(window, name, {value, row, column});
    result.opened = opened.ok;
    result.value = catcher.answer;
    return result;
}

core::Opened openFrom(stdforms* caller, const QString& form, QVariantList extra)
{
    core::WindowArgs args;
    args.extra = std::move(extra);
    if (caller)
        args.extra << QVariant::fromValue(static_cast<QObject*>(caller));
    return core::windowRegistry().open(form.trimmed(), args);
}

stdforms* callerOf(const QVariantList& extra)
{
    if (extra.isEmpty() || extra.last().typeId() != QMetaType::QObjectStar)
        return nullptr;
    return qobject_cast<stdforms*>(extra.last().value<QObject*>());
}

PickArgs pickArgs(const QVariantList& given)
{
    QVariantList extra = given;
    if (callerOf(extra))
        extra.removeLast();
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
