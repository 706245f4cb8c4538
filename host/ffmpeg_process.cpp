#include "ffmpeg_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "error.h"

extern char** environ;

namespace host {

namespace {

// Descriptors handed to the child are first moved at least this high, so
// that placing them at 2, 3, 4, ... in the child never overwrites another.
constexpr int FirstFreeDescriptor = 16;
// A frame of video is up to 768 KB; a large pipe lets it go in one piece.
constexpr int PipeSize = 1 << 20;
// The end of ffmpeg's log that a failure shows.
constexpr size_t LogTail = 600;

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

// Undoes the descriptors and attributes of a spawn, however it ended.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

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
                             int inputs)
    : queues_(size_t(inputs)) {
    // A pipe whose reader has gone must give an error to the writer, not
    // end this program.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &oldPipe_);

    char logName[] = "/tmp/frostnight-ffmpeg-XXXXXX";
    log_ = mkostemp(logName, O_CLOEXEC);
    if (log_ < 0) throw Error(OutputExitCode, "cannot make a log file for ffmpeg in /tmp");
    unlink(logName);
    log_ = MoveHigh(log_);

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, log_, 2);
    std::vector<int> readEnds;
    for (int i = 0; i < inputs; ++i) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            throw Error(OutputExitCode, "cannot make a pipe for ffmpeg");
        readEnds.push_back(MoveHigh(ends[0]));
        pipes_.push_back(MoveHigh(ends[1]));
        fcntl(pipes_.back(), F_SETPIPE_SZ, PipeSize); // a smaller pipe works too
        fcntl(pipes_.back(), F_SETFL, O_NONBLOCK);
        posix_spawn_file_actions_adddup2(&setup.actions, readEnds.back(), 3 + i);
    }
    sigset_t defaults, empty;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGTERM}) sigaddset(&defaults, signal);
    sigemptyset(&empty);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    posix_spawnattr_setsigmask(&setup.attributes, &empty);
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                                    POSIX_SPAWN_SETPGROUP);

    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int error = posix_spawn(&pid_, program.c_str(), &setup.actions, &setup.attributes, argv.data(),
                            environ);
    for (int fd : readEnds) ::close(fd);
    if (error != 0) {
        pid_ = -1;
        closeInputs();
        throw Error(OutputExitCode, "cannot start " + program + ": " + std::strerror(error));
    }
}

FfmpegProcess::~FfmpegProcess() {
    closeInputs();
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        wait();
    }
    if (log_ >= 0) ::close(log_);
    sigaction(SIGPIPE, &oldPipe_, nullptr);
}

void FfmpegProcess::write(int input, const void* data, size_t size) {
    Queue& queue = queues_[size_t(input)];
    queue.pieces.emplace_back(static_cast<const char*>(data), size);
    queue.bytes += size;
    pump(input, QueueLimit);
}

// Writes to every pipe that has something queued, as ffmpeg takes it, until
// at most `limit` bytes of `input` are left.
void FfmpegProcess::pump(int input, size_t limit) {
    std::vector<pollfd> waiting;
    std::vector<size_t> which;
    while (queues_[size_t(input)].bytes > limit) {
        waiting.clear();
        which.clear();
        for (size_t i = 0; i < pipes_.size(); ++i)
            if (queues_[i].bytes) {
                waiting.push_back({pipes_[i], POLLOUT, 0});
                which.push_back(i);
            }
        if (poll(waiting.data(), waiting.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw Error(OutputExitCode, failure("waiting for ffmpeg failed"));
        }
        for (size_t k = 0; k < waiting.size(); ++k)
            if (waiting[k].revents && !send(queues_[which[k]], pipes_[which[k]]))
                throw Error(OutputExitCode, failure("ffmpeg stopped reading"));
    }
}

// Writes what the pipe takes now; false when its reader has gone.
bool FfmpegProcess::send(Queue& queue, int fd) {
    while (queue.bytes) {
        const std::string& piece = queue.pieces.front();
        ssize_t n = ::write(fd, piece.data() + queue.sent, piece.size() - queue.sent);
        if (n < 0) return errno == EAGAIN || errno == EINTR;
        queue.sent += size_t(n);
        queue.bytes -= size_t(n);
        if (queue.sent == piece.size()) {
            queue.pieces.pop_front();
            queue.sent = 0;
        }
    }
    return true;
}

void FfmpegProcess::closeInputs() {
    for (int fd : pipes_) ::close(fd);
    pipes_.clear();
}

int FfmpegProcess::wait() {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
}

void FfmpegProcess::finish() {
    for (size_t i = 0; i < pipes_.size(); ++i) pump(int(i), 0);
    closeInputs();
    int status = wait();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw Error(OutputExitCode, failure("ffmpeg failed"));
}

std::string FfmpegProcess::failure(const std::string& what) const {
    std::string log;
    char buffer[4096];
    off_t offset = 0;
    for (ssize_t n; (n = pread(log_, buffer, sizeof buffer, offset)) > 0; offset += n)
        log.append(buffer, size_t(n));
    while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
    if (log.size() > LogTail) log = "..." + log.substr(log.size() - LogTail);
    return log.empty() ? what : what + ": " + log;
}

} // namespace host
