/*
 * Holds one shared set of faults under a mutex, with an atomic flag that spares readers the lock
 * while none is set.
 */
#include "engine/log/RenameLogFaults.h"

#include <atomic>
#include <mutex>

namespace RenameLog {

namespace {

std::mutex g_faultsMutex;
Faults g_faults;
std::atomic<bool> g_anyFault{false};

} // namespace

Faults currentFaults()
{
    if (!g_anyFault.load(std::memory_order_acquire))
        return {};
    const std::lock_guard<std::mutex> lock(g_faultsMutex);
    return g_faults;
}

void setFaults(const Faults& faults)
{
    const std::lock_guard<std::mutex> lock(g_faultsMutex);
    g_faults = faults;
    // Set after the copy, under the lock; a new field has to join this test, or setting it alone
    // would go unseen.
    g_anyFault.store(faults.at || faults.failFileSync || faults.failFolderSync || faults.isOverlay
                         || faults.xmlReaderOnly,
                     std::memory_order_release);
}

} // namespace RenameLog
