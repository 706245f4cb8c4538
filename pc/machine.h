// The emulated PC: one virtual clock, the port bus, the interrupt flag and
// vector table with the BIOS timer tick, and the devices behind them. The
// demo reaches it only through pc.h; the front ends watch it through a
// MachineObserver and feed it keys, input lines and user breaks.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "clock.h"
#include "console.h"
#include "keyboard.h"
#include "opl2.h"
#include "pc.h"
#include "vga.h"

namespace pc {

class Machine;

// What the front ends see of a run. Each call comes from inside the
// machine's own flow at the virtual time it describes.
class MachineObserver {
  public:
    virtual ~MachineObserver() = default;
    // A vertical retrace has begun: frame `frame` (1, 2, ...) is the picture
    // shown now. The front end may present it, add keys, request a break.
    virtual void onRetrace(Machine& machine, int64_t frame) = 0;
    // A line written to the debug port (the demo's scene markers).
    virtual void onMarker(Machine&, std::string_view) {}
};

// One access to an I/O port, for the port logs of the tests.
struct PortAccess {
    Time time;
    uint16_t port;
    uint8_t value;
    bool write;
};

// The program ended through DOS, with its exit code. Thrown out of the
// program's own flow to the front end that started it.
struct ProgramEnded {
    int exitCode;
};

// A field of the program's data that the loader fills in once the program's
// image is in memory, as a loader patches an executable: `bytes` over its
// start, the rest of the field zeroed.
struct ProgramPatch {
    std::span<uint8_t> field;
    std::vector<uint8_t> bytes;
};

// The exit code of a run that the user broke off.
constexpr int UserBreakExitCode = 130;
// The exit code of an input error at a numeric read.
constexpr int InputErrorExitCode = 106;

class Machine {
  public:
    Machine();
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // The machine that pc.h reaches (the one most recently made).
    static Machine& Current();

    // A command typed at the DOS prompt and Enter: the prompt, the command
    // and a line end on the text screen.
    void typeCommand(std::string_view command);
    // Runs a program as DOS loads and starts it: `load` gives its globals
    // their load values, the patches are laid over them, then `main` runs
    // until it ends through DOS (or returns, exit code 0), and DOS shows its
    // prompt again. Returns the exit code.
    int run(void (*load)(), void (*main)());
    // Patches for every later run; throws std::invalid_argument for bytes
    // that do not fit their field.
    void setProgramPatches(std::vector<ProgramPatch> patches);

    Time now() const { return now_; }
    int64_t frame() const { return frame_; }

    uint8_t in(uint16_t port);
    void out(uint16_t port, uint8_t value);
    // Spends bus or processor time; a due interrupt is taken at the end of it.
    void access(Time cost);
    // Waits for the next event, as a program halted until an interrupt.
    void idle();

    bool interruptsEnabled() const { return interruptsEnabled_; }
    bool disableInterrupts();
    void restoreInterrupts(bool enabled);
    InterruptHandler vector(uint8_t number) const { return vectors_[number]; }
    void setVector(uint8_t number, InterruptHandler handler) { vectors_[number] = handler; }

    void setVideoMode(uint8_t mode);
    bool keyPressed();
    uint8_t readKey();
    [[noreturn]] void terminate(int exitCode);
    uint32_t timeOfDay() const;
    int32_t readInteger();
    // The message of the input error that ended the program, if one did.
    const std::string& inputError() const { return inputError_; }
    void randomize();
    uint16_t random(uint16_t range);

    Vga& vga() { return vga_; }
    const Vga& vga() const { return vga_; }
    Keyboard& keyboard() { return keyboard_; }
    const Keyboard& keyboard() const { return keyboard_; }
    Console& console() { return console_; }
    Opl2& opl() { return opl_; }

    void setObserver(MachineObserver* observer) { observer_ = observer; }
    // The time of day at power-on, in hundredths of a second since midnight.
    void setStartTimeOfDay(uint32_t hundredths) { startTimeOfDay_ = hundredths; }
    // A fixed seed for Randomize instead of the time of day.
    void setRandomSeed(std::optional<uint32_t> seed) { seed_ = seed; }

    // A user break (Ctrl+C, window closed). Safe to call from a signal
    // handler. The break is taken at the next point where interrupts are
    // enabled: DOS calls the program's break handler (vector 23h), then ends
    // the program with exit code 130.
    void requestBreak() { breakRequested_.store(true); }
    bool breakRequested() const { return breakRequested_.load(); }
    // Takes a requested break now if interrupts allow it.
    void serviceBreak();
    // The clock reached LongestRun: the machine requested a break itself.
    bool runLimitReached() const { return runLimitReached_; }

    // Identical reads of the retrace status in a row stand for the whole
    // run of reads until the next event; see in(). Tests turn it off to show
    // that nothing observable changes.
    void setPollFusion(bool on) { pollFusion_ = on; }

    // Every port access, as it happens.
    void setPortTrace(std::function<void(const PortAccess&)> trace) {
        portTrace_ = std::move(trace);
    }

    // After the program has ended the monitor still shows the screen: runs
    // the clock on to the next retrace so that the last picture is shown.
    void showFinalFrame() { runEvents(Vga::NextRetraceStart(now_)); }

  private:
    void advanceTo(Time t);
    void runEvents(Time upTo);
    void takeInterrupts();
    void writeDebugPort(uint8_t value);
    Time nextEvent() const;

    Time now_ = 0;
    int64_t frame_ = 0;
    Time nextTick_ = TickPeriod;
    bool tickPending_ = false;
    bool interruptsEnabled_ = true;
    std::array<InterruptHandler, 256> vectors_{};
    std::atomic<bool> breakRequested_{false};
    bool breaking_ = false;
    bool runLimitReached_ = false;

    // Poll fusion: the serial number of the last bus access, and of the last
    // retrace-status read with the value it returned.
    uint64_t accessSerial_ = 0;
    uint64_t lastStatusRead_ = ~uint64_t(0);
    uint8_t lastStatusValue_ = 0;
    bool pollFusion_ = true;

    Vga vga_;
    Keyboard keyboard_;
    Console console_;
    Opl2 opl_;
    std::string debugLine_;
    std::string inputError_;
    MachineObserver* observer_ = nullptr;
    std::function<void(const PortAccess&)> portTrace_;
    uint32_t startTimeOfDay_ = 0;
    std::optional<uint32_t> seed_;
    uint32_t randomState_ = 0;
    std::vector<ProgramPatch> patches_;
    Machine* previous_ = nullptr;
};

} // namespace pc
