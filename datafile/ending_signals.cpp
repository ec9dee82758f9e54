/*
 * Holds back SIGINT, SIGTERM, SIGHUP and SIGQUIT in the calling thread from construction until
 * Release or the destructor puts that thread's earlier mask back, so both ends belong on the same
 * thread.
 */
#include "datafile/internal/ending_signals.h"

#include <pthread.h>

namespace tavren {

namespace {

constexpr int Ending[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

}  // namespace

EndingSignalsHeld::EndingSignalsHeld() {
  sigemptyset(&taken_);
  for (const int s : Ending) sigaddset(&taken_, s);
  ::pthread_sigmask(SIG_BLOCK, &taken_, &previous_);
  for (const int s : Ending) {
    // Signals the caller had blocked already leave taken_, so Pending does not report them.
    if (sigismember(&previous_, s)) sigdelset(&taken_, s);
  }
}

EndingSignalsHeld::~EndingSignalsHeld() { Release(); }

bool EndingSignalsHeld::Pending() const {
  sigset_t pending;
  if (::sigpending(&pending) != 0) return false;
  for (const int s : Ending) {
    struct sigaction action {};
    // An ignored signal would not end the run, so it does not count.
    if (sigismember(&taken_, s) && sigismember(&pending, s) &&
        ::sigaction(s, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) {
      return true;
    }
  }
  return false;
}

void EndingSignalsHeld::Release() {
  if (released_) return;
  released_ = true;
  ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

// Unblocks just this signal around the raise, then blocks it again.
void EndingSignalsHeld::Deliver(int signal) {
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
  ::raise(signal);
  ::pthread_sigmask(SIG_BLOCK, &one, nullptr);
}

}  // namespace tavren
