#pragma once
// Interrupts a script engine whose current run has lasted longer than a limit. A thread
// of its own looks at the run's start every few milliseconds; arming and disarming take an
// uncontended lock only at the outermost run, cheap enough to wrap every report expression.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class QJSEngine;

namespace tav::script {

class Watchdog {
public:
    explicit Watchdog(QJSEngine* engine);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void setLimitMs(int ms) { m_limitMs.store(ms); }
    int limitMs() const { return m_limitMs.load(); }

    // Marks the start of a run; nested runs keep the outermost start.
    void arm();
    // Marks its end; returns true when the run was interrupted by the watchdog.
    bool disarm();

private:
    void watch();

    QJSEngine* m_engine;
    std::atomic<int> m_limitMs{5000};
    int m_depth = 0;              // runs under way, touched by the engine's thread only
    std::mutex m_mutex;           // guards the two below and the engine's interrupt flag
    long long m_startedMs = 0;    // 0: no run under way
    bool m_fired = false;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

// Scoped arming of a watchdog.
class WatchdogRun {
public:
    explicit WatchdogRun(Watchdog& dog) : m_dog(dog) { m_dog.arm(); }
    ~WatchdogRun() { if (!m_done) m_dog.disarm(); }
    bool finish() { m_done = true; return m_dog.disarm(); }

private:
    Watchdog& m_dog;
    bool m_done = false;
};

}  // namespace tav::script
