/*
 * A polling thread flags the engine as interrupted when the outermost armed run exceeds the limit;
 * disarm() clears that flag and reports whether the watchdog fired.
 */
#include "platform/script/watchdog.h"

#include <QJSEngine>

#include <chrono>

namespace tav::script {

namespace {

// The added 1 keeps a reading from being 0, which in m_startedMs means no run.
long long nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + 1;
}

constexpr auto pollInterval = std::chrono::milliseconds(20);

}  // namespace

Watchdog::Watchdog(QJSEngine* engine) : m_engine(engine), m_thread([this] { watch(); }) {}

Watchdog::~Watchdog()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void Watchdog::arm()
{
    if (m_depth++ != 0)
        return;
    std::lock_guard lock(m_mutex);
    m_fired = false;
    m_engine->setInterrupted(false);
    m_startedMs = nowMs();
}

bool Watchdog::disarm()
{
    if (--m_depth != 0)
        return false;
    // Holding the lock keeps the watching thread from firing between these steps, so the returned
    // value and the cleared flag agree.
    std::lock_guard lock(m_mutex);
    m_startedMs = 0;
    const bool fired = m_fired;
    m_fired = false;
    m_engine->setInterrupted(false);
    return fired;
}

void Watchdog::watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        m_wake.wait_for(lock, pollInterval);
        if (m_startedMs != 0 && !m_fired && nowMs() - m_startedMs > m_limitMs.load()) {
            m_fired = true;
            m_engine->setInterrupted(true);
        }
    }
}

}  // namespace tav::script
