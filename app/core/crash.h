#pragma once
// Crash log: on a fatal signal (or an exception nobody catches) write "crash.txt" with a header
// line and up to 40 stack frames, then die of the same signal as before.

#include <string>

namespace app {

// The program version named in the crash log and sent to the school's server.
inline constexpr const char* kAppVersion = "1.0.30";

// Installs the handlers for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT on an alternate stack (so
// a stack overflow is recorded too) and the terminate handler. Call first thing in main.
void installCrashHandlers();

// Where the log goes; until it is set a fault writes nothing. Kept in a fixed buffer so the
// handler reads it without allocating, even while globals are being destroyed.
void setCrashFilePath(const std::string& path);

}  // namespace app
