#pragma once
// Runs a program the tests need (the tools, the show, ffmpeg) from an
// argument vector, never through a shell, so that no path or argument is
// ever read as shell syntax.
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace run_program {

struct Outcome {
    int status;           // the exit code, or -1 when the program did not exit by itself
    std::string messages; // standard output and error together
};

// Runs argv[0] (looked up in PATH when it has no slash) with `input` on its
// standard input, and waits for it to end.
inline Outcome Run(const std::vector<std::string>& argv, const std::string& input = "") {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return {-1, "pipe failed"};
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return {-1, "pipe failed"};
    }
    // The inputs are a few bytes, well inside a pipe's buffer: written
    // before the program starts, they cannot meet a reader that has gone.
    for (size_t done = 0; done < input.size();) {
        ssize_t n = write(in[1], input.data() + done, input.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    close(in[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    Outcome outcome{-1, ""};
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        outcome.messages.append(buffer, size_t(n));
    }
    close(out[0]);
    if (spawned != 0) return {-1, "cannot start " + argv[0]};
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

} // namespace run_program
