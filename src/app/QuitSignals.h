#pragma once
// SIGINT, SIGTERM and SIGHUP as a polled "quit" request, so a loop can end cleanly and save.

// Installs the handlers (once; later calls do nothing).
void installQuitSignals();
// Whether SIGINT, SIGTERM or SIGHUP arrived since the handlers were installed.
bool quitSignalled();
