#pragma once
// Hand-off from a worker thread to the main thread.
#include <functional>

namespace MainThread {

bool isCurrent();
// Runs fn on the main thread and returns when it is done. On the main thread
// itself fn runs at once (a blocking hand-off to oneself would dead-lock).
void runBlocking(const std::function<void()>& fn);
// Queues fn for the main thread and returns at once.
void post(std::function<void()> fn);

} // namespace MainThread
