#include "core/crash.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

// Everything reached from the handlers is async-signal-safe: no allocation, no stdio, no locks
// of our own. dladdr and backtrace are the usual exceptions (backtrace is warmed up at install).

namespace app {

namespace {

constexpr int kMaxFrames = 40;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

char g_path[4096];                    // empty until start-up names the data folder
std::atomic<long> g_writerThread{0};  // the thread writing the log, 0 when none
alignas(16) char g_altStack[64 * 1024];

// A line buffer on the handler's stack, flushed to the file descriptor.
class LogWriter {
public:
    explicit LogWriter(int fd) : fd_(fd) {}
    ~LogWriter() { flush(); }

    LogWriter& text(const char* s)
    {
        while (s && *s) put(*s++);
        return *this;
    }
    LogWriter& hex(uint64_t v, int minDigits = 1)
    {
        char digits[16];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[v & 0xf];
            v >>= 4;
        } while (v != 0);
        for (int i = n; i < minDigits; ++i) put('0');
        while (n > 0) put(digits[--n]);
        return *this;
    }
    LogWriter& dec(uint64_t v)
    {
        char digits[20];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0);
        while (n > 0) put(digits[--n]);
        return *this;
    }
    // A pointer as glibc's "%p" prints it.
    LogWriter& pointer(const void* p)
    {
        if (!p) return text("(nil)");
        return text("0x").hex(reinterpret_cast<uintptr_t>(p));
    }
    void flush()
    {
        size_t done = 0;
        while (done < len_) {
            const ssize_t w = ::write(fd_, buf_ + done, len_ - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) break;
            done += static_cast<size_t>(w);
        }
        len_ = 0;
    }

private:
    void put(char c)
    {
        if (len_ == sizeof buf_) flush();
        buf_[len_++] = c;
    }
    int fd_;
    char buf_[512];
    size_t len_ = 0;
};

const char* baseName(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/') name = p + 1;
    return name;
}

void writeFrame(LogWriter& out, int number, void* address)
{
    const auto pc = reinterpret_cast<uintptr_t>(address);
    out.text("  #").dec(static_cast<uint64_t>(number)).text(" ");
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) {
        out.text("+0x").hex(pc).text("\n");
        return;
    }
    out.text(baseName(info.dli_fname));
    if (info.dli_sname && info.dli_saddr)
        out.text("!").text(info.dli_sname).text("+0x").hex(pc - reinterpret_cast<uintptr_t>(info.dli_saddr));
    else
        out.text("+0x").hex(pc - reinterpret_cast<uintptr_t>(info.dli_fbase));
    out.text("\n");
}

// The instruction that faulted, from the signal context.
void* faultPc(void* context)
{
    if (!context) return nullptr;
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<void*>(uc->uc_mcontext.pc);
#else
    (void)uc;
    return nullptr;
#endif
}

void writeCrashLog(int code, const void* faultAddress, void* pc)
{
    void* frames[kMaxFrames + 24];
    const int count = backtrace(frames, kMaxFrames + 24);
    // Start at the faulting instruction, below the handler and the signal trampoline.
    int first = 0;
    for (int i = 0; pc && i < count; ++i)
        if (frames[i] == pc) {
            first = i;
            break;
        }

    if (g_path[0] == '\0') return;
    const int fd = ::open(g_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    {
        LogWriter out(fd);
        out.text("Tivalo ")
            .text(kAppVersion)
            .text(" crash: exception 0x")
            .hex(static_cast<uint64_t>(code), 8)
            .text(" at ")
            .pointer(faultAddress)
            .text("\n");
        for (int i = first, n = 0; i < count && n < kMaxFrames; ++i, ++n) writeFrame(out, n, frames[i]);
    }
    ::close(fd);
}

void restoreDefaultAndRaise(int sig)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    raise(sig);
}

// One log per process. A second faulting thread waits for the first, which ends the process;
// a fault inside the writer itself goes straight to the default action.
bool claimWriter()
{
    const long self = syscall(SYS_gettid);
    long expected = 0;
    if (g_writerThread.compare_exchange_strong(expected, self)) return true;
    if (expected != self) {
        timespec pause{0, 50 * 1000 * 1000};
        for (int i = 0; i < 100; ++i) nanosleep(&pause, nullptr);
    }
    return false;
}

void onFatalSignal(int sig, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    if (claimWriter())
        // si_addr is meaningful only for faults the kernel raised (si_code > 0), not for kill().
        writeCrashLog(sig, info && info->si_code > 0 ? info->si_addr : nullptr, faultPc(context));
    errno = savedErrno;
    restoreDefaultAndRaise(sig);
}

[[noreturn]] void onTerminate()
{
    if (claimWriter()) writeCrashLog(SIGABRT, nullptr, nullptr);
    signal(SIGABRT, SIG_DFL);
    std::abort();
}

}  // namespace

void installCrashHandlers()
{
    // backtrace loads its unwinder on first use; do that now, not inside a handler.
    void* warmUp[2];
    backtrace(warmUp, 2);

    stack_t altStack{};
    altStack.ss_sp = g_altStack;
    altStack.ss_size = sizeof g_altStack;
    sigaltstack(&altStack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) sigaction(sig, &action, nullptr);
    std::set_terminate(onTerminate);
}

void setCrashFilePath(const std::string& path)
{
    const size_t n = path.size() < sizeof g_path - 1 ? path.size() : 0;  // too long: no log
    g_path[0] = '\0';
    std::memcpy(g_path + 1, path.data() + (n ? 1 : 0), n ? n - 1 : 0);
    g_path[n] = '\0';
    if (n) g_path[0] = path[0];
}

}  // namespace app
