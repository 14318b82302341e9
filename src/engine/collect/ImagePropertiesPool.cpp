#include "engine/collect/ImagePropertiesPool.h"

#include "engine/collect/ImageProperties.h"
#include "platform/DateFormat.h"

#include <algorithm>

namespace {

// Tasks handed over at once: one lock and wake-up per batch, not per file.
constexpr size_t kBatch = 256;
// Tasks a worker takes at once.
constexpr size_t kTake = 16;
// Workers while the walk goes on: more make the walk itself slower (they
// contend with it in the kernel), and one or two keep up with it.
constexpr unsigned kDuringWalk = 2;

} // namespace

ImagePropertiesPool::ImagePropertiesPool(const std::atomic<bool>& cancel) : m_cancel(cancel) { }

ImagePropertiesPool::~ImagePropertiesPool()
{
    if (!m_closed)
        finish();
}

void ImagePropertiesPool::add(const FileSystemItemPtr& item, bool noFollow, qsizetype tag)
{
    m_pending.push_back(Task{item, tag, noFollow});
    if (m_pending.size() >= kBatch)
        flush();
}

void ImagePropertiesPool::flush()
{
    if (m_pending.empty())
        return;
    bool wake = false;
    {
        const std::lock_guard lock(m_mutex);
        for (Task& t : m_pending)
            m_tasks.push_back(std::move(t));
        wake = m_waiting > 0;
        startWorkers(kDuringWalk);
    }
    m_pending.clear();
    if (wake)
        m_wake.notify_one();
}

void ImagePropertiesPool::startWorkers(unsigned count)
{
    if (m_workers.size() >= count)
        return;
    ImageProperties::prepareExiv2(); // once, before any worker uses Exiv2
    DateFormat::prepareHostZone(); // the workers format dates: they copy the zone found here
    try {
        m_workers.reserve(count);
        while (m_workers.size() < count)
            m_workers.emplace_back([this] { work(); });
    } catch (const std::exception&) {
        // No more threads to be had: those running do the work, or finish() does.
    }
}

void ImagePropertiesPool::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_cancel)
            return;
        if (m_next == m_tasks.size()) {
            if (m_closed)
                return;
            ++m_waiting;
            m_wake.wait(lock);
            --m_waiting;
            continue;
        }
        // Taken under the lock: the deque's index may move while it grows, its
        // elements do not.
        Task* taken[kTake];
        size_t count = 0;
        while (count < kTake && m_next < m_tasks.size())
            taken[count++] = &m_tasks[m_next++];
        // The walk wakes one worker a batch; another is woken only for a backlog,
        // since every wake-up costs more than a few files.
        const bool more = m_tasks.size() - m_next >= 2 * kTake && m_waiting > 0;
        lock.unlock();
        if (more)
            m_wake.notify_one();
        for (size_t i = 0; i < count; ++i) {
            if (m_cancel)
                break;
            Task& t = *taken[i];
            try {
                // Nothing is written to an item that is no image: the walk is
                // making its neighbours in memory at the same time.
                const ImageProperties image = ImageProperties::read(t.item->fullPath(), t.noFollow);
                if (image.opened)
                    t.item->setImageProperties(image);
            } catch (...) {
                // No exception leaves a worker; the item keeps empty image fields.
            }
            t.done = true;
        }
        lock.lock();
    }
}

qsizetype ImagePropertiesPool::finish()
{
    flush();
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
        if (m_next < m_tasks.size() && !m_cancel)
            startWorkers(std::max(1u, std::thread::hardware_concurrency()));
    }
    m_wake.notify_all();
    if (m_workers.empty())
        work(); // no thread could be started
    for (std::thread& w : m_workers)
        w.join();
    m_workers.clear();
    // Joined: every write of the workers is seen here.
    for (const Task& t : m_tasks) {
        if (!t.done)
            return t.tag;
    }
    return -1;
}
