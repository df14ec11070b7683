#pragma once
// Keys as a user types them, for the keyboard tests of the windows: each key goes to the
// widget that has the focus when its turn comes (the active window when nothing has), its
// access keys and shortcuts included. typeAhead() posts a burst of keys before the event
// loop runs, as the keys of a fast typist wait in the queue while the program works.

#include <QApplication>
#include <QList>
#include <QString>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

namespace tav::test {

inline QWidget* keyTarget()
{
    QWidget* at = QApplication::focusWidget();
    return at ? at : QApplication::activeWindow();
}

// One key to the focus of its moment, without turning the event loop.
inline void deliver(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget* at = keyTarget())
        QTest::keyClick(at, key, modifiers);
}
inline void deliver(QChar c)
{
    if (QWidget* at = keyTarget())
        QTest::keyClicks(at, QString(c));
}

// A key as a user presses it: delivered, then the event loop turns before the next.
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    deliver(key, modifiers);
    QCoreApplication::processEvents();
}

// Each character to the focus of its moment (the first key typed into a grid's cell opens
// its box, which takes the rest), the event loop turning between them.
inline void typeKeys(const QString& text)
{
    for (const QChar c : text) {
        deliver(c);
        QCoreApplication::processEvents();
    }
}

struct TypedKey {
    Qt::Key key = Qt::Key_unknown;      // a key, or
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text = {};                  // characters typed
};

inline TypedKey key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { return {k, m, {}}; }
inline TypedKey text(const QString& t) { return {Qt::Key_unknown, Qt::NoModifier, t}; }

// Posts every key of `keys` at once, each character a key of its own, then lets the event
// loop deliver them in order and settle.
inline void typeAhead(const QList<TypedKey>& keys)
{
    auto pending = std::make_shared<int>(0);
    auto post = [pending](std::function<void()> deliver) {
        ++*pending;
        QMetaObject::invokeMethod(
            qApp,
            [deliver, pending] {
                deliver();
                --*pending;
            },
            Qt::QueuedConnection);
    };
    for (const TypedKey& k : keys) {
        if (k.text.isEmpty())
            post([k] { deliver(k.key, k.modifiers); });
        else
            for (const QChar c : k.text)
                post([c] { deliver(c); });
    }
    QTest::qWaitFor([pending] { return *pending == 0; }, 5000);
    QTest::qWait(200);   // what the keys started settles (a toolkit's delayed press included)
}

}  // namespace tav::test
