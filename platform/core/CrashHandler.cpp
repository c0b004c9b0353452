/*
 * Turns a fatal signal or std::terminate into a text report on disk and one line on stderr.
 * Install fills the fixed global state with folder and version and registers the handlers;
 * SetScene updates the same state later. An uncaught exception reaches OnTerminate, which stores
 * its text and aborts, so SIGABRT takes it down the same path as other faults. OnFatalSignal then
 * opens a new file, writes the report through Out and raises the signal again.
 */
#include "platform/core/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <typeinfo>

#include "platform/core/Log.h"

namespace ot {
namespace {

constexpr std::size_t kPathBytes = 4096;
constexpr std::size_t kFrames = 64;
constexpr std::array<int, 5> kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the handler reads is set up beforehand in fixed storage: it must not allocate.
struct CrashState {
    std::array<char, kPathBytes> dir{};
    std::array<char, kPathBytes> report{};
    std::array<char, 64> version{};
    std::array<char, 256> scene{};
    std::array<char, 512> exception{};  // what() of an uncaught exception, when there was one
    std::array<void*, kFrames> frames{};
    volatile sig_atomic_t handling = 0;
};

CrashState g_crash;
std::array<char, 64 * 1024> g_altStack;

// Copies a NUL-terminated text into a fixed buffer, cutting it to fit.
template <std::size_t N>
void CopyInto(std::array<char, N>& out, std::string_view text) {
    // One byte is kept for the terminator: with N = 64, a text of 100 bytes is cut to 63.
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(out.data(), text.data(), n);
    out[n] = '\0';
}

// A tiny writer on a stack buffer: text and decimal numbers, no allocation, no locale.
class Out {
public:
    explicit Out(int fd) : fd_(fd) {}
    Out& operator<<(const char* s) {
        Put(s, std::strlen(s));
        return *this;
    }
    Out& operator<<(std::string_view s) {
        Put(s.data(), s.size());
        return *this;
    }
    // Digits come out lowest first, are padded with zeros up to `width`, then are sent in reverse,
    // so 7 with width 2 gives "07". The 24 slots hold any 64-bit value; `width` must not exceed
    // 24.
    Out& Number(unsigned long long v, int width = 0) {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0 && n < 24);
        while (n < width) digits[n++] = '0';
        while (n > 0) Put(&digits[--n], 1);
        return *this;
    }
    // The buffer is emptied whether or not the write succeeds, so the loop in Put always gains
    // room and ends.
    void Flush() {
        if (used_ > 0 && fd_ >= 0) {
            const ssize_t ignored = ::write(fd_, buf_.data(), used_);
            (void)ignored;
        }
        used_ = 0;
    }
    ~Out() { Flush(); }

private:
    void Put(const char* s, std::size_t n) {
        // A text longer than the space left is split across flushes, so its length is not limited
        // by the buffer.
        while (n > 0) {
            if (used_ == buf_.size()) Flush();
            const std::size_t take = n < buf_.size() - used_ ? n : buf_.size() - used_;
            std::memcpy(buf_.data() + used_, s, take);
            used_ += take;
            s += take;
            n -= take;
        }
    }
    int fd_;
    std::array<char, 1024> buf_{};
    std::size_t used_ = 0;
};

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV (invalid memory access)";
        case SIGBUS:
            return "SIGBUS (bus error)";
        case SIGFPE:
            return "SIGFPE (arithmetic error)";
        case SIGILL:
            return "SIGILL (illegal instruction)";
        case SIGABRT:
            return "SIGABRT (aborted)";
        default:
            return "a fatal signal";
    }
}

// Civil date from days since 1970-01-01 (Howard Hinnant's algorithm): gmtime is not signal-safe.
void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
    // Moves the origin so that years start in March and a leap day falls at the end of one. For z
    // = 0 this gives era 4, yoe 369, doy 306 and mp 10, which end as 1970, month 1, day 1.
    z += 719468;
    // The subtraction turns truncating division into rounding down for negative z.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<long long>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
}

// "YYYYMMDD-HHMMSS" (UTC) into `out`.
void FormatStamp(std::time_t now, char (&out)[16]) {
    const long long secs = static_cast<long long>(now);
    long long days = secs / 86400;
    long long rest = secs % 86400;
    // Times before 1970 leave a negative remainder: -1 s becomes day -1, second 86399.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    long long y = 0;
    unsigned m = 0;
    unsigned d = 0;
    CivilFromDays(days, y, m, d);
    const unsigned long long fields[6] = {static_cast<unsigned long long>(y),
                                          m,
                                          d,
                                          static_cast<unsigned long long>(rest / 3600),
                                          static_cast<unsigned long long>(rest / 60 % 60),
                                          static_cast<unsigned long long>(rest % 60)};
    const int widths[6] = {4, 2, 2, 2, 2, 2};
    int p = 0;
    for (int f = 0; f < 6; ++f) {
        unsigned long long v = fields[f];
        // Each field is filled from its right end at a fixed width. The 14 digits, the dash and
        // the terminator fill the 16 bytes exactly.
        for (int k = widths[f] - 1; k >= 0; --k) {
            out[p + k] = static_cast<char>('0' + v % 10);
            v /= 10;
        }
        p += widths[f];
        if (f == 2) out[p++] = '-';
    }
    out[p] = '\0';
}

// Opens a new report file (never an existing one, never through a link); -1 when none can be made.
int OpenReport(std::time_t now) {
    char stamp[16];
    FormatStamp(now, stamp);
    // Crashes within the same second get different names: the plain one first, then "-1" to "-9".
    // The suffix has room for one digit, which limits the attempts to ten.
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::array<char, kPathBytes>& path = g_crash.report;
        const std::size_t dirLen = std::strlen(g_crash.dir.data());
        // The longest tail is 7 + 15 + 2 + 4 characters and a terminator, 29 bytes, so the margin
        // of 40 covers it.
        if (dirLen + 40 >= path.size()) return -1;
        std::memcpy(path.data(), g_crash.dir.data(), dirLen);
        std::size_t n = dirLen;
        auto put = [&](const char* s) {
            const std::size_t len = std::strlen(s);
            std::memcpy(path.data() + n, s, len);
            n += len;
        };
        put("/crash-");
        put(stamp);
        if (attempt > 0) {
            const char suffix[3] = {'-', static_cast<char>('0' + attempt), '\0'};
            put(suffix);
        }
        put(".txt");
        path[n] = '\0';
        const int fd = ::open(path.data(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name clash is worth another attempt; other errors would come back for the next
        // name too.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

void WriteReport(int fd, int sig, std::time_t now) {
    Out out(fd);
    char stamp[16];
    FormatStamp(now, stamp);
    out << "Old Town crash report\n";
    out << "version: " << g_crash.version.data() << "\n";
    out << "time: " << stamp << " UTC, ";
    const double since = Log::SecondsSinceStart();
    out.Number(static_cast<unsigned long long>(since)) << " s after start\n";
    out << "signal: ";
    out.Number(static_cast<unsigned long long>(sig)) << " " << SignalName(sig) << "\n";
    if (g_crash.exception[0] != '\0') out << "uncaught exception: " << g_crash.exception.data() << "\n";
    out << "scene: " << (g_crash.scene[0] != '\0' ? g_crash.scene.data() : "(none loaded)") << "\n";
    out << "\nbacktrace:\n";
    // backtrace_symbols_fd writes straight to the descriptor, so buffered text must go out first
    // or it would land after the frames.
    out.Flush();
    const int depth = ::backtrace(g_crash.frames.data(), static_cast<int>(g_crash.frames.size()));
    ::backtrace_symbols_fd(g_crash.frames.data(), depth, fd);
    out << "\nlast log lines:\n";
    // Flushed for the same reason: the log writes to the descriptor itself, not through `out`.
    out.Flush();
    Log::Recent().WriteTo(fd);
}

void OnFatalSignal(int sig) {
    // A second fault while reporting goes straight to the default action.
    if (g_crash.handling != 0) {
        ::signal(sig, SIG_DFL);
        ::raise(sig);
        return;
    }
    g_crash.handling = 1;
    const int savedErrno = errno;
    const std::time_t now = std::time(nullptr);
    const int fd = OpenReport(now);
    {
        // The enclosing block ends before the signal is raised again, so the destructor gets the
        // stderr line out in time.
        Out err(STDERR_FILENO);
        if (fd >= 0) {
            WriteReport(fd, sig, now);
            ::close(fd);
            err << "oldtown: 游戏崩溃了 (the game crashed); 报告 report: " << g_crash.report.data() << "\n";
        } else {
            // OpenReport builds its path in this buffer even when opening fails; clearing it keeps
            // lastReport from naming a file that was not made.
            g_crash.report[0] = '\0';
            err << "oldtown: 游戏崩溃了 (the game crashed); 报告无法写入 no report could be written in "
                << g_crash.dir.data() << "\n";
        }
    }
    errno = savedErrno;
    // The handler was installed with SA_RESETHAND: raising again ends the process as the signal would.
    ::raise(sig);
}

void OnTerminate() {
    // Not in a signal: naming the exception may allocate.
    if (std::exception_ptr e = std::current_exception()) {
        try {
            // Rethrowing gives the exception its type back, so that what() can be read.
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            CopyInto(g_crash.exception, ex.what());
        } catch (...) {
            CopyInto(g_crash.exception, "(not a std::exception)");
        }
    } else {
        CopyInto(g_crash.exception, "std::terminate called without an exception");
    }
    std::abort();
}

}  // namespace

bool CrashHandler::Install(const std::filesystem::path& dir, std::string_view version) {
    const std::string d = dir.string();
    // The same margin as in OpenReport, so an accepted folder leaves room for the file name. On
    // false, no handler has been installed.
    if (d.empty() || d.size() + 40 >= kPathBytes) return false;
    CopyInto(g_crash.dir, d);
    CopyInto(g_crash.version, version);
    g_crash.report[0] = '\0';
    // The first call loads the unwinder (which allocates); do it now, not in the handler.
    ::backtrace(g_crash.frames.data(), 1);

    // The alternate stack belongs to the thread that calls Install; other threads do not get one
    // from here.
    stack_t alt{};
    alt.ss_sp = g_altStack.data();
    alt.ss_size = g_altStack.size();
    ::sigaltstack(&alt, nullptr);  // a stack overflow still gets its report
    struct sigaction sa {};
    sa.sa_handler = OnFatalSignal;
    // Other fatal signals are not blocked while the handler runs, so a different fault can enter
    // it again. The `handling` flag catches that case.
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (int sig : kFatalSignals) ::sigaction(sig, &sa, nullptr);
    std::set_terminate(OnTerminate);
    return true;
}

void CrashHandler::SetScene(std::string_view name) {
    CopyInto(g_crash.scene, name);
}

// Points into the global state: the pointer stays valid, but a later crash changes the text.
const char* CrashHandler::lastReport() {
    return g_crash.report.data();
}

}  // namespace ot
