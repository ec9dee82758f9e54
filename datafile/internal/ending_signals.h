// The signals that end a program by default (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT), held back while a file is being put in place, so that they end
// the program only once nothing half-done is left. SIGKILL cannot be held
// back. For the data file's writer and Tavren's own programs (not installed).
#pragma once

#include <signal.h>

namespace tavren {

// Holds the ending signals back on the calling thread, and on every thread it
// starts while the hold lasts (threads inherit the mask). The mask before the
// hold comes back when it goes.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  // The ones this hold took: those held back already before it stay the
  // business of whoever held them.
  const sigset_t& Taken() const { return taken_; }

  // Whether one of those has come and would do something when let through:
  // one that is ignored stays pending while held back and goes without effect.
  bool Pending() const;

  // Lets them through now: one pending with its default action ends the
  // program here, one with a handler runs it.
  void Release();

  // Lets `signal`, taken from a signalfd of Taken(), take its course now, as
  // if it had not been held back; the hold goes on.
  static void Deliver(int signal);

 private:
  sigset_t taken_;
  sigset_t previous_;
  bool released_ = false;
};

}  // namespace tavren
