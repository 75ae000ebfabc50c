#include "app/QuitSignals.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t signalled = 0;
extern "C" void onQuitSignal(int) { signalled = 1; }
}  // namespace

void installQuitSignals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction sa {};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);  // the terminal went away: save like any other quit
}

bool quitSignalled() { return signalled != 0; }
