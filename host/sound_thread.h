// The chip's sound, made beside the run. The chip only takes writes (its
// status reads give a constant), so nothing flows back to the program: the
// run hands each register write with its time, and a mark at each frame, to
// a thread of the FM core's own, whose samples go on to a second thread
// through the sound path (DC blocker, resampler, 16 bits) to the outputs.
// Both hand-overs are bounded queues, so memory stays flat; the run waits
// only when the core falls a second of the show behind.
//
// A break must end the run at once with every output whole: once one is
// asked for, the run no longer waits for the threads, and finishing renders
// what waits for at most BreakDrain; the rest of the run's length is
// silence. Without a break, the samples are those the core gives in the
// run's own thread, bit for bit.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "bounded_queue.h"
#include "pc/clock.h"
#include "pc/opl2.h"
#include "sound.h"

namespace host {

// The FM core as the chip's thread drives it: register writes in time
// order, each rendering the samples up to its time first.
class FmCore {
  public:
    using SampleSink = pc::Opl2::SampleSink;
    virtual ~FmCore() = default;
    virtual void setSampleSink(SampleSink sink) = 0;
    virtual void write(pc::Time time, uint8_t reg, uint8_t value) = 0;
    virtual void renderUntil(pc::Time time) = 0;
};

// The emulated OPL2, rendering as the run's own chip would.
class Opl2Core : public FmCore {
  public:
    void setSampleSink(SampleSink sink) override { chip_.setSampleSink(std::move(sink)); }
    void write(pc::Time time, uint8_t reg, uint8_t value) override;
    void renderUntil(pc::Time time) override { chip_.renderUntil(time); }

  private:
    pc::Opl2 chip_;
};

class SoundThreads {
  public:
    // How far in the show's time the run may go ahead of the core.
    static constexpr pc::Time MaxLead = pc::TimeUnitsPerSecond;
    // How long finishing after a break may render what still waits.
    static constexpr auto BreakDrain = std::chrono::milliseconds(40);

    // Runs `core` on a thread and its samples through a SoundPath into
    // `sink`, on another. `promptly`: the sound is heard as it is made (the
    // window), so each frame's samples go on at once rather than in larger
    // blocks. `breakRequested` tells whether a break has been asked for.
    SoundThreads(std::unique_ptr<FmCore> core, SoundPath::Sink sink, bool promptly,
                 std::function<bool()> breakRequested);
    // Ends both threads, dropping what waits (a run that does not finish).
    ~SoundThreads();
    SoundThreads(const SoundThreads&) = delete;
    SoundThreads& operator=(const SoundThreads&) = delete;

    // From the run's thread, in time order: a write, and the frame's mark.
    void write(pc::Time time, uint8_t reg, uint8_t value);
    void renderUntil(pc::Time time);
    // The sound ends at `end`: both threads finish and end (see above).
    void finish(pc::Time end);

    // The most writes and marks that have waited for the core at once.
    size_t mostQueued() const { return events_.peak(); }

  private:
    struct Event {
        pc::Time time;
        uint8_t reg, value;
        bool write; // else a mark: render up to `time`
    };

    void put(const Event& event);
    void runCore();
    void runPath();
    bool late() const;

    std::unique_ptr<FmCore> core_;
    std::unique_ptr<SoundPath> path_;
    std::function<bool()> breakRequested_;
    BoundedQueue<Event> events_;
    BoundedQueue<int16_t> samples_;
    bool dropping_ = false;    // the run's side: a write was lost, so none follows
    bool coreStopped_ = false; // the core's side: it renders no more
    // Set by finish() before the queues close.
    pc::Time end_ = 0;
    bool finishing_ = false;
    std::chrono::steady_clock::time_point deadline_;
    std::atomic<bool> broken_{false};
    std::thread coreThread_, pathThread_;
};

} // namespace host
