// Test-only shim, loaded into the program under test: it handles SIGUSR1
// with a handler that does nothing and asks for no restart, so that a
// SIGUSR1 makes a blocking read or write in progress fail with EINTR.

#include <csignal>

namespace {

void nulla(int) {}

// Installed as the shim is loaded, before the program's main.
const bool installato = [] {
  struct sigaction a = {};
  a.sa_handler = nulla;
  sigemptyset(&a.sa_mask);
  a.sa_flags = 0; // no SA_RESTART
  return sigaction(SIGUSR1, &a, nullptr) == 0;
}();

} // namespace
