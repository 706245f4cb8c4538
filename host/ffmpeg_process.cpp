#include "ffmpeg_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "error.h"

extern char** environ;

namespace host {

using namespace std::chrono_literals;

namespace {

// Descriptors handed to the child are first moved at least this high, so
// that placing them at 2, 3, 4, ... in the child never overwrites another.
constexpr int FirstFreeDescriptor = 16;
// A frame of video is up to 768 KB; a large pipe lets it go in one piece.
constexpr int PipeSize = 1 << 20;
// The end of ffmpeg's log that a failure shows.
constexpr size_t LogTail = 600;
// Waits look at the pipes, the break and the clock this often.
constexpr int PollStepMs = 10;
constexpr auto ExitPollStep = std::chrono::milliseconds(5);
// How long a write waits in place for ffmpeg to take it before the rest is
// queued: ffmpeg takes a frame every few milliseconds once it runs.
constexpr auto WriteInPlace = std::chrono::milliseconds(20);
constexpr auto Forever = FfmpegProcess::Clock::duration::max();
// What activity() gives before the first look.
constexpr long long NotSeen = -2;

// A file of /proc, whole (they are small), or empty.
std::string ReadSmallFile(const char* path) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char text[2048];
    ssize_t n = ::read(fd, text, sizeof text);
    ::close(fd);
    return n > 0 ? std::string(text, size_t(n)) : std::string();
}

int MoveHigh(int fd) {
    int moved = fcntl(fd, F_DUPFD_CLOEXEC, FirstFreeDescriptor);
    ::close(fd);
    if (moved < 0)
        throw Error(OutputExitCode, std::string("no descriptor: ") + std::strerror(errno));
    return moved;
}

bool IsProgram(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// Ends the child of a failed start, writing its errno for the parent.
[[noreturn]] void ReportAndExit(int report) {
    int error = errno;
    ssize_t ignored = ::write(report, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

// What the child does between fork and exec, with only calls that are safe
// in the child of a process with threads. It dies with this program (a run
// killed by SIGKILL leaves no ffmpeg behind; strictly, with the thread that
// starts it, the one that runs the show), takes the default handling of the
// signals this program changes, gets a process group of its own (a Ctrl+C
// at the terminal reaches this program only, which ends the streams itself)
// and sees `log` as descriptor 2 and `inputs` as 3, 4, ... On a failure it
// writes errno to `report` and ends.
[[noreturn]] void StartChild(const char* program, char* const* argv, pid_t parent, int log,
                             const std::vector<int>& inputs, int report) {
    auto fail = [report] { ReportAndExit(report); };
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) fail();
    if (getppid() != parent) _exit(127); // the parent died before prctl
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (setpgid(0, 0) != 0) fail();
    // Every descriptor here is close-on-exec; a copy placed is not.
    auto place = [&fail](int fd, int target) {
        if (fd < 0 || (fd == target ? fcntl(fd, F_SETFD, 0) : dup2(fd, target)) < 0) fail();
    };
    place(::open("/dev/null", O_RDONLY | O_CLOEXEC), 0);
    place(::open("/dev/null", O_WRONLY | O_CLOEXEC), 1);
    place(log, 2);
    for (size_t i = 0; i < inputs.size(); ++i) place(inputs[i], 3 + int(i));
    execve(program, argv, environ);
    ReportAndExit(report);
}

} // namespace

std::string FfmpegProcess::Find() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = (dir.empty() ? "." : dir) + "/ffmpeg";
        if (IsProgram(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

FfmpegProcess::FfmpegProcess(const std::string& program, const std::vector<std::string>& args,
                             int inputs, const std::string& scratchStem,
                             std::function<bool()> breakRequested, Clock::duration stallLimit)
    : queues_(size_t(inputs)), breakRequested_(std::move(breakRequested)), stallLimit_(stallLimit) {
    // A pipe whose reader has gone must give an error to the writer, not
    // end this program.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &oldPipe_);

    std::string pattern = scratchStem + "log-XXXXXX";
    std::vector<char> logName(pattern.begin(), pattern.end());
    logName.push_back('\0');
    log_ = mkostemp(logName.data(), O_CLOEXEC);
    if (log_ < 0)
        throw Error(OutputExitCode, "cannot make a log file for ffmpeg as " + pattern + ": " +
                                        std::strerror(errno));
    unlink(logName.data());
    log_ = MoveHigh(log_);

    std::vector<int> readEnds;
    for (int i = 0; i < inputs; ++i) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            throw Error(OutputExitCode, "cannot make a pipe for ffmpeg");
        readEnds.push_back(MoveHigh(ends[0]));
        pipes_.push_back(MoveHigh(ends[1]));
        fcntl(pipes_.back(), F_SETPIPE_SZ, PipeSize); // a smaller pipe works too
        fcntl(pipes_.back(), F_SETFL, O_NONBLOCK);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int error = start(program, argv.data(), readEnds);
    for (int fd : readEnds) ::close(fd);
    if (error != 0) {
        closeInputs();
        throw Error(OutputExitCode, "cannot start " + program + ": " + std::strerror(error));
    }
}

// Forks and execs the child; returns 0, or the errno of what failed, in
// which case no child is left.
int FfmpegProcess::start(const std::string& program, char* const* argv,
                         const std::vector<int>& inputs) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return errno;
    report[1] = MoveHigh(report[1]); // clear of the child's 0, 1, 2, 3, ...
    pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) StartChild(program.c_str(), argv, parent, log_, inputs, report[1]);
    int error = pid_ < 0 ? errno : 0;
    ::close(report[1]);
    // The report pipe closes without a word once exec succeeds.
    while (pid_ > 0 && ::read(report[0], &error, sizeof error) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (error != 0 && pid_ > 0) {
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (error != 0) pid_ = -1;
    return error;
}

FfmpegProcess::~FfmpegProcess() {
    closeInputs();
    if (pid_ > 0) end();
    if (log_ >= 0) ::close(log_);
    sigaction(SIGPIPE, &oldPipe_, nullptr);
}

void FfmpegProcess::write(int input, const void* data, size_t size) {
    Queue& queue = queues_[size_t(input)];
    queue.borrowed = static_cast<const char*>(data);
    queue.borrowedSize = size;
    queue.bytes += size;
    // While ffmpeg takes this input the write waits in place; when it does
    // not, the rest is queued at once.
    Waiting waiting = pump(input, 0, queue.flowing ? WriteInPlace : Clock::duration::zero(), true);
    keepBorrowed(queue);
    if (waiting == Waiting::Idle) pump(input, QueueLimit, Forever, true);
}

// Writes to every pipe that has something queued, as ffmpeg takes it, until
// at most `limit` bytes of `input` are left. Returns Idle when ffmpeg has
// taken nothing of `input` for `patience` (which grows to WriteInPlace once
// it takes some), and Break when a break is asked for and the caller may
// leave the rest queued (`leaveOnBreak`).
FfmpegProcess::Waiting FfmpegProcess::pump(int input, size_t limit, Clock::duration patience,
                                           bool leaveOnBreak) {
    std::vector<pollfd> waiting;
    std::vector<size_t> which;
    Queue& mine = queues_[size_t(input)];
    Clock::time_point lastTaken = Clock::now();
    bool idle = false; // the latest round took nothing
    while (mine.bytes > limit) {
        bool broken = breaking();
        if (leaveOnBreak && broken) return Waiting::Break;
        if (broken && Clock::now() - *breakSeen_ >= BreakStopLimit) {
            stop();
            break;
        }
        // An ffmpeg that has ended takes nothing more, even when something
        // it started still holds its pipes open.
        if (idle && exited()) {
            end();
            throw Error(OutputExitCode, failure("ffmpeg ended before its input did"));
        }
        // After a break the time left is looked at on every round, also
        // while ffmpeg takes its data slowly.
        if (idle || broken) checkStall("taken nothing", false);
        waiting.clear();
        which.clear();
        for (size_t i = 0; i < pipes_.size(); ++i)
            if (queues_[i].bytes) {
                waiting.push_back({pipes_[i], POLLOUT, 0});
                which.push_back(i);
            }
        int timeout = int(std::min<Clock::rep>(
            PollStepMs, std::chrono::duration_cast<std::chrono::milliseconds>(patience).count()));
        if (poll(waiting.data(), waiting.size(), timeout) < 0 && errno != EINTR) {
            end();
            throw Error(OutputExitCode, failure("waiting for ffmpeg failed"));
        }
        Clock::time_point now = Clock::now();
        idle = true;
        for (size_t k = 0; k < waiting.size(); ++k) {
            if (!waiting[k].revents) continue;
            Queue& queue = queues_[which[k]];
            size_t before = queue.bytes;
            if (!send(queue, pipes_[which[k]])) {
                end();
                throw Error(OutputExitCode, failure("ffmpeg stopped reading"));
            }
            if (queue.bytes == before) continue;
            queue.flowing = true;
            idle = false;
            lastActive_ = now;
            if (&queue == &mine) lastTaken = now;
        }
        if (lastTaken == now) {
            patience = std::max<Clock::duration>(patience, WriteInPlace);
        } else if (now - lastTaken >= patience) {
            mine.flowing = false;
            return Waiting::Idle;
        }
    }
    return Waiting::Done;
}

// Writes what the pipe takes now; false when its reader has gone.
bool FfmpegProcess::send(Queue& queue, int fd) {
    while (queue.bytes) {
        bool owned = !queue.pieces.empty();
        const char* data = owned ? queue.pieces.front().data() : queue.borrowed;
        size_t size = owned ? queue.pieces.front().size() : queue.borrowedSize;
        ssize_t n = ::write(fd, data + queue.sent, size - queue.sent);
        if (n < 0) return errno == EAGAIN || errno == EINTR;
        queue.sent += size_t(n);
        queue.bytes -= size_t(n);
        if (queue.sent < size) continue;
        if (owned)
            queue.pieces.pop_front();
        else
            queue.borrowed = nullptr;
        queue.sent = 0;
    }
    return true;
}

// Copies the caller's bytes, which write() must give back; a piece under
// way stays one piece (its written part included), so that dropping the
// queue never cuts one.
void FfmpegProcess::keepBorrowed(Queue& queue) {
    if (!queue.borrowed) return;
    queue.pieces.emplace_back(queue.borrowed, queue.borrowedSize);
    queue.borrowed = nullptr;
}

// Drops what waits for the pipes and asks ffmpeg to stop: at once if its
// inputs have ended, else once they are (its readers must see their end).
void FfmpegProcess::stop() {
    if (stopped_) return;
    stopped_ = true;
    for (Queue& queue : queues_) queue = Queue{};
    if (pipes_.empty()) kill(pid_, SIGINT);
}

// Whether the user has asked for a break; notes when that was first seen.
bool FfmpegProcess::breaking() {
    if (!breakSeen_ && breakRequested_ && breakRequested_()) breakSeen_ = Clock::now();
    return breakSeen_.has_value();
}

// Ends ffmpeg and throws when it has moved no byte for the stall limit, or
// when a break has left it no more time. While its inputs are open only the
// bytes it takes from them count; once they have ended, what it reads and
// writes. Processor time never counts: an ffmpeg that spins without reading
// never ends by itself.
void FfmpegProcess::checkStall(const std::string& what, bool byOwnBytes) {
    Clock::time_point now = Clock::now();
    long long activity = byOwnBytes ? this->activity() : activity_;
    if (activity != activity_) {
        // The first look only sets the mark: ffmpeg may have worked before.
        if (activity_ != NotSeen) lastActive_ = now;
        activity_ = activity;
    }
    if (breaking() && now - *breakSeen_ >= BreakStopLimit) stop();
    if (breaking() && now - *breakSeen_ >= BreakFinishLimit) {
        end();
        throw Error(OutputExitCode, "the break ended ffmpeg, which had " + what + " " +
                                        std::to_string(BreakFinishLimit / 1ms) + " ms after it");
    }
    Clock::duration idle = now - lastActive_;
    if (idle < stallLimit_) return;
    end();
    throw Error(OutputExitCode, failure("ffmpeg had " + what + " and moved no byte for " +
                                        std::to_string(idle / 1s) + " s, so it was ended"));
}

// The bytes ffmpeg has read and written so far (its inputs, its output, its
// log), a count that grows while it works; -1 where the system does not
// tell.
long long FfmpegProcess::activity() const {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/io", int(pid_));
    std::string io = ReadSmallFile(path);
    size_t read = io.find("rchar:"), written = io.find("wchar:");
    if (read == std::string::npos || written == std::string::npos) return -1;
    return std::atoll(io.c_str() + read + 6) + std::atoll(io.c_str() + written + 6);
}

// Kills ffmpeg's whole process group (its leader is not yet reaped, so the
// group's number is still its own) and reaps ffmpeg.
void FfmpegProcess::end() {
    if (pid_ <= 0) return;
    endGroup();
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

void FfmpegProcess::endGroup() {
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
}

void FfmpegProcess::closeInputs() {
    for (int fd : pipes_) ::close(fd);
    pipes_.clear();
}

// Whether ffmpeg has ended (it is not reaped, so its process group still
// bears its number).
bool FfmpegProcess::exited() const {
    siginfo_t info{};
    return waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid_;
}

// Waits for ffmpeg to end; ends it when it stalls. Whatever it started and
// left running is ended with it.
int FfmpegProcess::waitForExit() {
    for (;;) {
        if (exited()) {
            endGroup();
            int status = 0;
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            pid_ = -1;
            return status;
        }
        checkStall("not ended", true);
        std::this_thread::sleep_for(ExitPollStep);
    }
}

bool FfmpegProcess::finish() {
    for (size_t i = 0; i < pipes_.size(); ++i) pump(int(i), 0, Forever, false);
    closeInputs();
    if (stopped_) kill(pid_, SIGINT);
    int status = waitForExit();
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0 || (stopped_ && code == StoppedExitCode)) return !stopped_;
    throw Error(OutputExitCode, failure(stopped_ ? "ffmpeg did not end the file when the break "
                                                   "asked it to stop"
                                                 : "ffmpeg failed"));
}

// What failed, with the end of ffmpeg's log (only that end is read: the log
// of an ffmpeg that kept talking may be large).
std::string FfmpegProcess::failure(const std::string& what) const {
    struct stat info {};
    off_t size = fstat(log_, &info) == 0 ? info.st_size : 0;
    off_t start = std::max<off_t>(0, size - off_t(2 * LogTail));
    std::string log;
    char buffer[2 * LogTail];
    for (off_t at = start; at < size;) {
        ssize_t n = pread(log_, buffer, std::min<off_t>(sizeof buffer, size - at), at);
        if (n <= 0) break;
        log.append(buffer, size_t(n));
        at += n;
    }
    while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
    if (start > 0 || log.size() > LogTail)
        log = "..." + log.substr(log.size() - std::min(log.size(), LogTail));
    return log.empty() ? what : what + ": " + log;
}

} // namespace host
