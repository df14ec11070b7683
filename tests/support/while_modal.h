#pragma once
// Runs a step on the modal window that an action brings up: `open` starts the action, and
// while its window of type W is in front, `inside` runs on it once (the window then ends as
// `inside` leaves it). True when the window came up.

#include <QApplication>
#include <QTimer>
#include <functional>

namespace tav::test {

template <class W>
bool whileModal(const std::function<void()>& open, const std::function<void(W&)>& inside)
{
    bool ran = false;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!w || ran)
            return;
        ran = true;
        timer.stop();
        inside(*w);
    });
    timer.start();
    open();
    return ran;
}

}  // namespace tav::test
