// Paired whole-process timing for the benchmarks: each side runs in a child
// process of its own, timed from fork to exit by the parent, so that every
// run starts from the same process state and its teardown counts too (the
// show's globals come from LoadProgram in each run); the two sides take
// turns, A B A B, and the figure is the median of the pair ratios A/B with
// its range, so that a drift of the machine's speed weighs on both sides
// alike and the spread shows how far to trust it.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

// Runs `work` in a child process and returns the wall seconds from the fork
// to the child's end; `work` may send bytes back on the descriptor it gets,
// which `receive` reads in the parent (or which are read and dropped).
inline double TimeInChild(const std::function<void(int)>& work,
                          const std::function<bool(FILE*)>& receive = {}) {
    int channel[2];
    if (pipe(channel) != 0) std::perror("pipe");
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        work(channel[1]);
        _exit(0);
    }
    close(channel[1]);
    FILE* in = fdopen(channel[0], "rb");
    bool ok = true;
    if (receive)
        ok = receive(in);
    else
        while (std::fgetc(in) != EOF) {
        }
    std::fclose(in);
    int status = 0;
    waitpid(child, &status, 0);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "bench: a run in a child process failed\n");
    return seconds;
}

// Writes all of `size` bytes; false when the reader has gone.
inline bool SendAll(int fd, const void* data, size_t size) {
    for (size_t done = 0; done < size;) {
        ssize_t n = write(fd, static_cast<const char*>(data) + done, size - done);
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

struct Spread {
    double median = 0, low = 0, high = 0;
};

inline Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

// The pairs: `a` and `b` in turn, `rounds` times each; the seconds of each
// side and the ratios a/b pair by pair.
struct Pairs {
    std::vector<double> a, b, ratios;
};

inline Pairs RunPairs(int rounds, const std::function<double()>& a,
                      const std::function<double()>& b) {
    Pairs pairs;
    for (int i = 0; i < rounds; ++i) {
        pairs.a.push_back(a());
        pairs.b.push_back(b());
        pairs.ratios.push_back(pairs.a.back() / pairs.b.back());
    }
    return pairs;
}

} // namespace bench
