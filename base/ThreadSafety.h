// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Thread contracts the compiler checks: clang's thread-safety analysis
// (-Wthread-safety, scripts/check-thread-safety.sh) proves that a member
// marked GUARDED_BY(m) is touched only with m held and that a function
// marked REQUIRES(m) is called only with it held. Other compilers see
// nothing of the annotations.
//
//   mutable Mutex lock_;
//   int head_ GUARDED_BY(lock_) = 0;
//   void sendLocked() REQUIRES(lock_);
//   ... { const MutexLock guard(lock_); sendLocked(); }
#include <mutex>

#if defined(__clang__)
#define CORVANTIDE_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define CORVANTIDE_THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(x) CORVANTIDE_THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY CORVANTIDE_THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(x) CORVANTIDE_THREAD_ANNOTATION(guarded_by(x))
#define PT_GUARDED_BY(x) CORVANTIDE_THREAD_ANNOTATION(pt_guarded_by(x))
#define REQUIRES(...) CORVANTIDE_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define EXCLUDES(...) CORVANTIDE_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define ACQUIRE(...) CORVANTIDE_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) CORVANTIDE_THREAD_ANNOTATION(release_capability(__VA_ARGS__))

namespace corvantide {

// std::mutex as a capability the analysis knows.
class CAPABILITY("mutex") Mutex {
 public:
  void lock() ACQUIRE() { mutex_.lock(); }
  void unlock() RELEASE() { mutex_.unlock(); }

 private:
  friend class MutexLock;
  std::mutex mutex_;
};

// Holds a Mutex for its scope; a condition variable waits on native().
class SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : lock_(mutex.mutex_) {}
  ~MutexLock() RELEASE() {}
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

  // The lock a std::condition_variable waits on: released while it waits,
  // held again when the wait returns.
  std::unique_lock<std::mutex>& native() { return lock_; }

 private:
  std::unique_lock<std::mutex> lock_;
};

}  // namespace corvantide
