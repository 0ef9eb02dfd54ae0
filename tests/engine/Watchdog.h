// Ends the test program when a test hangs: a thread that waits for the test to
// finish and aborts the process, naming the test, when it does not in time. A hang
// in the scheduler then fails the run in seconds instead of stalling it.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class CWatchdog {
 public:
  CWatchdog(std::string what, unsigned seconds)
      : mWhat(std::move(what)), mThread([this, seconds] { Watch(seconds); }) {}
  CWatchdog(const CWatchdog&) = delete;
  CWatchdog& operator=(const CWatchdog&) = delete;
  ~CWatchdog() {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mDone = true;
    }
    mCondition.notify_one();
    mThread.join();
  }

 private:
  void Watch(unsigned seconds) {
    std::unique_lock<std::mutex> lock(mMutex);
    if (mCondition.wait_for(lock, std::chrono::seconds(seconds), [this] { return mDone; })) return;
    std::fprintf(stderr, "watchdog: %s did not finish within %u s\n", mWhat.c_str(), seconds);
    std::fflush(stderr);
    std::abort();
  }

  std::string mWhat;
  std::mutex mMutex;
  std::condition_variable mCondition;
  bool mDone = false;
  std::thread mThread;  // last: it starts once the rest is made
};
