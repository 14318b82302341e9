#pragma once
// Reads the image properties of listed items on a pool of threads (one per
// hardware thread) while the walk goes on, each item filled in place. Items
// are taken in the order they are handed in; until finish() returns, only the
// pool touches their image fields.
#include "engine/FileSystemItem.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class ImagePropertiesPool {
public:
    explicit ImagePropertiesPool(const std::atomic<bool>& cancel);
    ~ImagePropertiesPool(); // waits for the workers, as finish() does
    ImagePropertiesPool(const ImagePropertiesPool&) = delete;
    ImagePropertiesPool& operator=(const ImagePropertiesPool&) = delete;

    // Queues an item whose name suggests an image; `noFollow` when its path is
    // known to be no link. `tag` comes back from finish() (the caller's place
    // of the item in its list). Handed to the workers in batches (flush()).
    void add(const FileSystemItemPtr& item, bool noFollow, qsizetype tag);
    void flush();

    // Waits until every item is filled, or the workers stop on a cancel. Returns
    // the tag of the first item left unfilled, or -1 when all were filled.
    qsizetype finish();

private:
    struct Task {
        FileSystemItemPtr item;
        qsizetype tag;
        bool noFollow;
        bool done = false; // written by the worker that took the task
    };

    void startWorkers(unsigned count); // up to count, with the lock held
    void work();

    const std::atomic<bool>& m_cancel;
    std::vector<Task> m_pending; // the walk's batch, not yet handed over
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_tasks; // references stay valid while it grows at the back
    size_t m_next = 0; // the first task no worker has taken
    int m_waiting = 0;
    bool m_closed = false;
    std::vector<std::thread> m_workers;
};
