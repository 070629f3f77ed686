// The draw workers: a fixed set of threads waiting on one condition for the
// next split draw; bands are claimed from a shared counter, so a busy
// machine's slow thread takes fewer of them.
#include "engine/render/DrawWorkers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::render_workers {

namespace {

class Pool {
public:
    Pool() { start(defaultThreads()); }

    int threads() const { return int(m_workers.size()) + 1; }

    void resize(int threads) {
        threads = std::max(1, std::min(threads, 64));
        if (threads == this->threads()) return;
        stop();
        start(threads);
    }

    void run(int begin, int end, int chunk, const std::function<void(int, int)>& band) {
        chunk = std::max(1, chunk);
        if (m_workers.empty() || end - begin <= chunk) {
            for (int y = begin; y < end; y += chunk) band(y, std::min(end, y + chunk));
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_band = &band;
            m_end = end;
            m_chunk = chunk;
            m_next.store(begin, std::memory_order_relaxed);
            m_open = true;
            ++m_generation;
        }
        m_wake.notify_all();
        claim();
        // Only workers that joined before the bands ran out are waited for:
        // one the machine has not scheduled yet stays out of this draw.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_open = false;
        m_done.wait(lock, [this] { return m_joined == 0; });
        m_band = nullptr;
    }

private:
    static int defaultThreads() {
        const unsigned hw = std::thread::hardware_concurrency();
        return int(std::max(1u, std::min(hw, 4u)));
    }

    void start(int threads) {
        m_stopping = false;
        // A worker counts from the generation current when it was made, so
        // one that starts running late still sees the first split draw.
        const uint64_t now = m_generation;
        for (int i = 1; i < threads; ++i) m_workers.emplace_back([this, now] { loop(now); });
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (auto& w : m_workers) w.join();
        m_workers.clear();
    }

    void claim() {
        for (;;) {
            const int y = m_next.fetch_add(m_chunk, std::memory_order_relaxed);
            if (y >= m_end) return;
            (*m_band)(y, std::min(m_end, y + m_chunk));
        }
    }

    void loop(uint64_t seen) {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stopping || m_generation != seen; });
                if (m_stopping) return;
                seen = m_generation;
                if (!m_open) continue;  // woke after the draw was done
                ++m_joined;
            }
            claim();
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (--m_joined == 0) m_done.notify_one();
            }
        }
    }

    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    uint64_t m_generation = 0;
    bool m_stopping = false;
    bool m_open = false;  // a split draw is taking workers
    int m_joined = 0;     // workers inside the split draw
    // The split draw in progress (set under the mutex before the workers
    // wake, read by them after; constant until run returns).
    const std::function<void(int, int)>* m_band = nullptr;
    int m_end = 0, m_chunk = 1;
    std::atomic<int> m_next{0};
};

Pool& pool() {
    // Never destroyed: the workers wait on it until the process ends.
    static Pool* p = new Pool();
    return *p;
}

}  // namespace

int threadCount() { return pool().threads(); }
void setThreadCount(int threads) { pool().resize(threads); }
void run(int begin, int end, int chunk, const std::function<void(int, int)>& band) {
    pool().run(begin, end, chunk, band);
}

}  // namespace engine::render_workers
