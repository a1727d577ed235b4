#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <utility>

// A small bounded pool for password hashing (about 50 ms per hash): the event loop keeps relaying
// chat while hashes run, and a burst of logins queues here instead of stalling everybody.
// Jobs must touch no database, socket or core state: they get plain values and return one.
class CPasswordWorkers
{
public:
    static constexpr int kMaxThreads = 2;

    CPasswordWorkers() { m_pool.setMaxThreadCount(kMaxThreads); }
    // Waits for running jobs; their answers are then never delivered (the context dies next).
    ~CPasswordWorkers() { m_pool.waitForDone(); }

    // Runs job on a worker, then done(result) on the context's thread. The owner of the pool must
    // destroy it (waiting for the jobs) before the context goes.
    template <typename Result>
    void Run(QObject *context, std::function<Result()> job, std::function<void(Result)> done)
    {
        m_pool.start([context, job = std::move(job), done = std::move(done)]() {
            Result result = job();
            QMetaObject::invokeMethod(
                context, [done, result = std::move(result)]() { done(result); },
                Qt::QueuedConnection);
        });
    }

    void WaitForDone() { m_pool.waitForDone(); }

private:
    QThreadPool m_pool;
};
