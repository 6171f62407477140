// The program ends by exit(); under the fuzzer, a run of it comes back to
// the target instead, with the status it ended with.
#pragma once

#include <functional>

// Run the code; the status it called exit() with, or -1 if it returned.
int fino_all_uscita(const std::function<void()> &codice);
