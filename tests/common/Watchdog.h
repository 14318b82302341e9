#pragma once
// Runs code that must not block on a FIFO. While a watchdog lives, a thread
// waits; when the code has not let it go after a while, it is taken to hang on
// a FIFO: the test fails, and each FIFO is opened for writing until the reader
// is set free, so the run goes on.
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <thread>
#include <unistd.h>

namespace zvtest {

class FifoWatchdog {
public:
    explicit FifoWatchdog(const QStringList& fifos)
        : m_released(m_done.get_future()), m_thread([this, fifos] {
              if (m_released.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
                  return;
              ADD_FAILURE() << "a reader blocked on a FIFO";
              while (m_released.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
                  for (const QString& f : fifos) {
                      const int fd = ::open(QFile::encodeName(f).constData(), O_WRONLY | O_NONBLOCK);
                      if (fd >= 0)
                          ::close(fd);
                  }
              }
          })
    {
    }
    ~FifoWatchdog()
    {
        m_done.set_value();
        m_thread.join();
    }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

private:
    std::promise<void> m_done;
    std::future<void> m_released;
    std::thread m_thread;
};

// `fn` under a watchdog.
inline void withoutBlocking(const QStringList& fifos, const std::function<void()>& fn)
{
    const FifoWatchdog watchdog(fifos);
    fn();
}

} // namespace zvtest
