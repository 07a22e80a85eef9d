#include "app/StopSignal.hpp"

#include <csignal>

namespace kolva {

namespace {

volatile std::sig_atomic_t g_Raised = 0;

void OnStopSignal(int /*signal*/) {
  g_Raised = 1;
}

}  // namespace

void StopSignal::Install() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // The handler gives way to the default after one signal: a second Ctrl-C
  // stops a program that does not get to its next frame.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopSignal::IsRaised() {
  return g_Raised != 0;
}

}  // namespace kolva
