#include "sound_thread.h"

#include <pthread.h>
#include <signal.h>

#include <vector>

#include "pc/ports.h"

namespace host {

namespace {

// Room for the writes and marks that wait for the core. A mark, one a
// frame, takes the room of many writes, so that at most MaxLead of marks
// fit; writes come in bursts of a few dozen at a tick.
constexpr size_t EventRoom = 4096;
constexpr size_t MarkWeight = EventRoom / size_t(SoundThreads::MaxLead / pc::FramePeriod);
// The core hands on its samples through room for two thirds of a second;
// the sound path takes them in blocks of up to half that, so that it wakes
// seldom.
constexpr size_t SampleRoom = 32768;
constexpr size_t SampleBlock = SampleRoom / 2;
// The core takes this many writes and marks at a time.
constexpr size_t EventBatch = 64;

// Starts a thread with every signal blocked, so that a break (SIGINT,
// SIGTERM) always reaches the run's own thread and ends any system call it
// waits in.
template <typename Work> std::thread QuietThread(Work work) {
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    std::thread thread(std::move(work));
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return thread;
}

} // namespace

void Opl2Core::write(pc::Time time, uint8_t reg, uint8_t value) {
    chip_.out(pc::OplIndexPort, reg, time);
    chip_.out(pc::OplDataPort, value, time);
}

SoundThreads::SoundThreads(std::unique_ptr<FmCore> core, SoundPath::Sink sink, bool promptly,
                           std::function<bool()> breakRequested)
    : core_(std::move(core)), path_(std::make_unique<SoundPath>(std::move(sink))),
      breakRequested_(std::move(breakRequested)),
      events_(EventRoom, 1, [](const Event& e) { return e.write ? size_t(1) : MarkWeight; }),
      samples_(SampleRoom, promptly ? 1 : SampleBlock) {
    core_->setSampleSink([this](const int16_t* samples, size_t count) {
        if (!coreStopped_ && !samples_.push(samples, count, breakRequested_)) coreStopped_ = true;
    });
    coreThread_ = QuietThread([this] { runCore(); });
    pathThread_ = QuietThread([this] { runPath(); });
}

SoundThreads::~SoundThreads() {
    if (!coreThread_.joinable()) return;
    events_.abandon();
    events_.close();
    samples_.abandon();
    coreThread_.join();
    pathThread_.join();
}

void SoundThreads::put(const Event& event) {
    // Once a write is lost (after a break, with the queue full), the core
    // gets nothing more: what it renders stays the run's sound up to there.
    if (!dropping_ && !events_.push(event, breakRequested_)) dropping_ = true;
}

void SoundThreads::write(pc::Time time, uint8_t reg, uint8_t value) {
    put({time, reg, value, true});
}

void SoundThreads::renderUntil(pc::Time time) {
    put({time, 0, 0, false});
}

void SoundThreads::finish(pc::Time end) {
    renderUntil(end);
    end_ = end;
    finishing_ = true;
    deadline_ = std::chrono::steady_clock::now() + BreakDrain;
    broken_.store(breakRequested_());
    events_.close();
    coreThread_.join();
    pathThread_.join();
}

// After a break, past the deadline.
bool SoundThreads::late() const {
    return broken_.load() && std::chrono::steady_clock::now() > deadline_;
}

void SoundThreads::runCore() {
    Event batch[EventBatch];
    while (size_t count = events_.pop(batch, EventBatch)) {
        for (size_t i = 0; i < count && !coreStopped_; ++i) {
            const Event& e = batch[i];
            if (e.write)
                core_->write(e.time, e.reg, e.value);
            else
                core_->renderUntil(e.time);
            if (late()) coreStopped_ = true;
        }
        if (coreStopped_) {
            events_.abandon();
            break;
        }
    }
    samples_.close();
}

void SoundThreads::runPath() {
    std::vector<int16_t> block(SampleBlock);
    while (size_t count = samples_.pop(block.data(), block.size())) {
        path_->feed(block.data(), count);
        if (late()) {
            samples_.abandon();
            break;
        }
    }
    if (finishing_) path_->finish(end_);
}

} // namespace host
