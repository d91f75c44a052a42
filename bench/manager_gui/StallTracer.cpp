// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/manager_gui/StallTracer.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <juce_events/juce_events.h>
#include <semaphore.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace corvantide::bench {
namespace {

// The constructor installs the handler for this signal and the destructor puts back the default,
// so a second tracer alive at the same time would share or remove the first one's handler.
constexpr int kSignal = SIGPROF;

// Where the signal handler leaves the stack it took.
StallTracer::Stack* target = nullptr;
// The handler posts this once the stack is taken; sample() waits on it with a deadline, so a
// handler that never runs costs the watcher at most 100 ms.
sem_t taken;

// Runs on the message thread inside the signal: it fills whatever target points at, up to kFrames
// addresses, records the depth and then wakes the waiting watcher.
extern "C" void takeStack(int) {
  if (target != nullptr) target->depth = backtrace(target->frames.data(), StallTracer::kFrames);
  sem_post(&taken);
}

// "function at file:line" of an address, from the debug information.
std::string describe(void* address) {
  Dl_info info{};
  // Without an owning object there is no file to hand to addr2line, so the address is shown as
  // "?".
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "?";
  // The return address points after the call: one byte back is inside it.
  const auto offset = reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
  char command[1200];
  std::snprintf(command, sizeof command, "addr2line -f -C -e '%s' 0x%lx 2>/dev/null", info.dli_fname,
                static_cast<unsigned long>(offset));
  std::string text;
  if (std::FILE* pipe = ::popen(command, "r")) {
    char line[1024];
    // addr2line prints the function name and then file:line; the second line is cut to its file
    // name, so "/src/ui/View.cpp:42" becomes "  (View.cpp:42)".
    for (int i = 0; i < 2 && std::fgets(line, sizeof line, pipe) != nullptr; ++i) {
      std::string part(line);
      while (!part.empty() && (part.back() == '\n' || part.back() == '\r')) part.pop_back();
      text += i == 0
                  ? part
                  : "  (" + part.substr(part.rfind('/') == std::string::npos ? 0 : part.rfind('/') + 1) + ")";
    }
    ::pclose(pipe);
  }
  if (text.empty() || text.front() == '?') {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        info.dli_sname ? abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status) : nullptr,
        &std::free);
    text = name ? name.get() : (info.dli_sname ? info.dli_sname : "?");
  }
  return text;
}

}  // namespace

// pthread_self() here becomes the thread that is later signalled, and its processor clock supplies
// each stall's busyMs.
StallTracer::StallTracer() : messageThread_(pthread_self()) {
  pthread_getcpuclockid(messageThread_, &messageThreadClock_);
  sem_init(&taken, 0, 0);
  // The first backtrace loads what it needs; not inside a signal handler.
  void* warm[4];
  backtrace(warm, 4);
  struct sigaction action {};
  action.sa_handler = takeStack;
  sigemptyset(&action.sa_mask);
  // SA_RESTART makes a system call that the message thread was blocked in resume after the handler
  // instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(kSignal, &action, nullptr);
}

StallTracer::~StallTracer() {
  stop();
  signal(kSignal, SIG_DFL);
  sem_destroy(&taken);
}

void StallTracer::start() {
  // Any running watcher is stopped first so only one exists; earlier stalls are dropped, and each
  // atMs counts from started_.
  stop();
  stalls_.clear();
  started_ = Clock::now();
  running_ = true;
  watcher_ = std::thread([this] { watch(); });
}

void StallTracer::stop() {
  // Clearing running_ ends both of the watcher's loops; the join means stalls_ is no longer
  // written once stop() returns.
  running_ = false;
  if (watcher_.joinable()) watcher_.join();
}

bool StallTracer::sample(Stack& stack) {
  target = &stack;
  // Returns false when the signal cannot be sent or the handler does not post within 100 ms;
  // target is cleared either way.
  if (pthread_kill(messageThread_, kSignal) != 0) return false;
  timespec deadline{};
  clock_gettime(CLOCK_REALTIME, &deadline);
  // sem_timedwait takes an absolute realtime deadline, so the nanoseconds may carry: 950,000,000
  // plus 100 ms becomes one more second and 50,000,000.
  deadline.tv_nsec += 100'000'000;
  if (deadline.tv_nsec >= 1'000'000'000) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1'000'000'000;
  }
  const bool ok = sem_timedwait(&taken, &deadline) == 0;
  target = nullptr;
  return ok;
}

void StallTracer::watch() {
  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  const auto busyMs = [this] {
    timespec t{};
    clock_gettime(messageThreadClock_, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  };
  while (running_) {
    // Shared ownership lets the posted call set the flag even if it only runs after this round has
    // ended.
    auto ran = std::make_shared<std::atomic<bool>>(false);
    const Clock::time_point posted = Clock::now();
    const double busyAtPost = busyMs();
    juce::MessageManager::callAsync([ran] { ran->store(true); });
    Stall stall;
    stall.atMs = ms(posted - started_);
    // The first stack is due 30 ms after the post, and further ones every 10 ms until the call
    // runs.
    Clock::time_point nextSample = posted + std::chrono::milliseconds(kThresholdMs);
    while (!ran->load()) {
      const Clock::time_point now = Clock::now();
      if (now >= nextSample) {
        Stack stack;
        // A stack taken after the call has already run shows other work, so it is not counted;
        // only the first counted stack is kept.
        if (sample(stack) && !ran->load()) {
          if (stall.samples++ == 0) stall.first = stack;
        }
        nextSample = now + std::chrono::milliseconds(kSampleEveryMs);
      }
      // stop() holds the message thread while it waits for this thread: a
      // call still waiting then is the tracer's own, not a stall.
      if (!running_) break;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // The call has not run only when stop() broke the loop, so this round is dropped and the
    // watcher ends.
    if (!ran->load()) break;
    stall.ms = ms(Clock::now() - posted);
    // A busy time close to ms means the thread was working; close to zero means it was waiting for
    // a processor.
    stall.busyMs = busyMs() - busyAtPost;
    if (stall.samples > 0 && stall.ms >= kThresholdMs) stalls_.push_back(stall);
    std::this_thread::sleep_for(std::chrono::milliseconds(kPostEveryMs));
  }
}

double StallTracer::longestMs() const {
  double longest = 0;
  for (const auto& stall : stalls_) longest = std::max(longest, stall.ms);
  return longest;
}

double StallTracer::longestBusyMs() const {
  double longest = 0;
  for (const auto& stall : stalls_) longest = std::max(longest, stall.busyMs);
  return longest;
}

// stalls arrives as a copy, so it can be sorted and cut to count; the total printed first is taken
// before the cut.
void StallTracer::reportWorst(std::FILE* out, std::vector<Stall> stalls, int count) {
  std::fprintf(out, "  message-thread callbacks over %d ms: %zu\n", kThresholdMs, stalls.size());
  std::sort(stalls.begin(), stalls.end(), [](const Stall& a, const Stall& b) { return a.ms > b.ms; });
  if (stalls.size() > static_cast<size_t>(count)) stalls.resize(static_cast<size_t>(count));
  for (const Stall& s : stalls) {
    const Stall* stall = &s;
    std::fprintf(out,
                 "  stall of %.1f ms (%.1f ms of it the message thread's processor time) at %.0f ms, stack"
                 " taken at %d ms:\n",
                 stall->ms, stall->busyMs, stall->atMs, kThresholdMs);
    // The signal handler's own frames first: skipped.
    // Up to the message loop's dispatch, which every callback has below it.
    for (int i = 2; i < stall->first.depth && i < 26; ++i) {
      const std::string where = describe(stall->first.frames[static_cast<size_t>(i)]);
      if (where.find("dispatchNextMessageOnSystemQueue") != std::string::npos) break;
      std::fprintf(out, "      %s\n", where.c_str());
    }
  }
}

}  // namespace corvantide::bench
