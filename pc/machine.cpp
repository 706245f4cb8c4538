#include "machine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace pc {

uint8_t Memory[0x100000];

namespace {

constexpr uint32_t HundredthsPerDay = 8640000;

Machine* current = nullptr;

// The BIOS's own timer hook and DOS's own break handler do nothing.
void BiosTimerHook() {}
void DosBreakHandler() {}

} // namespace

Machine::Machine() : vga_(Memory), console_(vga_) {
    previous_ = current;
    current = this;
    std::memset(Memory, 0, sizeof Memory);
    vectors_[TimerTickVector] = BiosTimerHook;
    vectors_[BreakVector] = DosBreakHandler;
    vga_.setMode(TextMode);
}

Machine::~Machine() {
    current = previous_;
}

// The system reaches the machine only while one exists; a call before
// that (or after the last one ends) is a fault of the caller, reported
// rather than followed through a null pointer.
Machine& Machine::Current() {
    if (current == nullptr) {
        std::fputs("pc: the system called the machine while none exists\n", stderr);
        std::abort();
    }
    return *current;
}

Time Machine::nextEvent() const {
    return std::min(Vga::NextRetraceStart(now_), nextTick_);
}

void Machine::runEvents(Time upTo) {
    for (Time event = nextEvent(); event <= upTo; event = nextEvent()) {
        now_ = event;
        // The end of the longest run is taken as a break, so that the
        // program ends as cleanly as when the user breaks it off.
        if (now_ >= LongestRun && !runLimitReached_) {
            runLimitReached_ = true;
            requestBreak();
        }
        if (event == nextTick_) {
            // The PIC holds one request; a tick that comes while another
            // waits is lost.
            tickPending_ = true;
            nextTick_ += TickPeriod;
        }
        if (event % FramePeriod == 0) {
            ++frame_;
            opl_.renderUntil(now_);
            if (observer_) observer_->onRetrace(*this, frame_);
        }
    }
}

void Machine::advanceTo(Time t) {
    runEvents(t);
    now_ = t;
}

void Machine::takeInterrupts() {
    if (!interruptsEnabled_) return;
    if (tickPending_) {
        tickPending_ = false;
        interruptsEnabled_ = false;
        vectors_[TimerTickVector]();
        interruptsEnabled_ = true;
    }
    serviceBreak();
}

void Machine::serviceBreak() {
    if (!breakRequested_.load() || !interruptsEnabled_ || breaking_) return;
    breaking_ = true;
    interruptsEnabled_ = false;
    vectors_[BreakVector]();
    terminate(UserBreakExitCode);
}

void Machine::access(Time cost) {
    advanceTo(now_ + cost);
    ++accessSerial_;
    takeInterrupts();
}

void Machine::idle() {
    advanceTo(nextEvent());
    ++accessSerial_;
    takeInterrupts();
}

uint8_t Machine::in(uint16_t port) {
    access(IoCycle);
    if (port == InputStatusPort) {
        uint8_t value = vga_.in(port, now_);
        // A program that reads the status again and again only learns when
        // it changes. The second identical read in a row therefore stands for
        // all further reads up to the last one before the next event or
        // status change: the loop leaves at exactly the time it would have.
        if (pollFusion_ && lastStatusRead_ + 1 == accessSerial_ && value == lastStatusValue_) {
            Time limit = std::min(nextEvent(), Vga::NextRetraceEdge(now_));
            Time reads = (limit - 1 - now_) / IoCycle;
            if (reads > 0) now_ += reads * IoCycle;
        }
        lastStatusRead_ = accessSerial_;
        lastStatusValue_ = value;
        if (portTrace_) portTrace_({now_, port, value, false});
        return value;
    }
    uint8_t value = Vga::handles(port)    ? vga_.in(port, now_)
                    : Opl2::handles(port) ? opl_.in(port)
                                          : 0xFF;
    if (portTrace_) portTrace_({now_, port, value, false});
    return value;
}

void Machine::out(uint16_t port, uint8_t value) {
    access(IoCycle);
    if (portTrace_) portTrace_({now_, port, value, true});
    if (Vga::handles(port))
        vga_.out(port, value);
    else if (Opl2::handles(port))
        opl_.out(port, value, now_);
    else if (port == DebugPort)
        writeDebugPort(value);
}

void Machine::writeDebugPort(uint8_t value) {
    if (value != '\n') {
        debugLine_ += char(value);
        return;
    }
    if (observer_) observer_->onMarker(*this, debugLine_);
    debugLine_.clear();
}

bool Machine::disableInterrupts() {
    bool was = interruptsEnabled_;
    interruptsEnabled_ = false;
    return was;
}

void Machine::restoreInterrupts(bool enabled) {
    interruptsEnabled_ = enabled;
}

// The BIOS clears the video memory through the ISA bus, one word a cycle,
// and loads the DAC, so a mode set takes a few frames' time; the monitor
// shows the old mode until it is done.
void Machine::setVideoMode(uint8_t mode) {
    Time clearing = mode == GraphicsMode ? 0x10000 / 2 + 768 : 0x8000 / 2 + 192;
    access(ServiceCallCost + clearing * IoCycle);
    vga_.setMode(mode);
}

bool Machine::keyPressed() {
    access(ServiceCallCost);
    return keyboard_.available();
}

uint8_t Machine::readKey() {
    while (!keyboard_.available()) idle();
    access(ServiceCallCost);
    return keyboard_.read();
}

void Machine::setProgramPatches(std::vector<ProgramPatch> patches) {
    for (const ProgramPatch& patch : patches)
        if (patch.bytes.size() > patch.field.size())
            throw std::invalid_argument("pc: a patch of " + std::to_string(patch.bytes.size()) +
                                        " bytes for a field of " +
                                        std::to_string(patch.field.size()));
    patches_ = std::move(patches);
}

void Machine::typeCommand(std::string_view command) {
    console_.prompt();
    console_.write(command);
    console_.endLine();
}

int Machine::run(void (*load)(), void (*main)()) {
    load();
    for (const ProgramPatch& patch : patches_)
        std::fill(std::copy(patch.bytes.begin(), patch.bytes.end(), patch.field.begin()),
                  patch.field.end(), uint8_t(0));
    int exitCode = 0;
    try {
        main();
    } catch (const ProgramEnded& end) {
        exitCode = end.exitCode;
    }
    console_.prompt();
    return exitCode;
}

void Machine::terminate(int exitCode) {
    opl_.renderUntil(now_);
    throw ProgramEnded{exitCode};
}

uint32_t Machine::timeOfDay() const {
    return uint32_t((startTimeOfDay_ + ToMicroseconds(now_) / 10000) % HundredthsPerDay);
}

int32_t Machine::readInteger() {
    std::string error;
    std::optional<int32_t> value = console_.readInteger(error);
    serviceBreak();
    if (value) return *value;
    inputError_ =
        "Error " + std::to_string(InputErrorExitCode) + ": invalid numeric input (" + error + ").";
    console_.writeLine(inputError_);
    terminate(InputErrorExitCode);
}

void Machine::randomize() {
    access(ServiceCallCost);
    randomState_ = seed_ ? *seed_ : timeOfDay();
}

uint16_t Machine::random(uint16_t range) {
    // A 32-bit linear congruential generator; the high bits scale to range.
    randomState_ = randomState_ * 1664525u + 1013904223u;
    return uint16_t((uint64_t(randomState_) * range) >> 32);
}

// The interface of pc.h, on the current machine.

void PortOut(uint16_t port, uint8_t value) {
    Machine::Current().out(port, value);
}
uint8_t PortIn(uint16_t port) {
    return Machine::Current().in(port);
}
bool DisableInterrupts() {
    return Machine::Current().disableInterrupts();
}
void RestoreInterrupts(bool enabled) {
    Machine::Current().restoreInterrupts(enabled);
}
InterruptHandler GetInterruptVector(uint8_t number) {
    return Machine::Current().vector(number);
}
void SetInterruptVector(uint8_t number, InterruptHandler handler) {
    Machine::Current().setVector(number, handler);
}
void SetVideoMode(uint8_t mode) {
    Machine::Current().setVideoMode(mode);
}
bool KeyPressed() {
    return Machine::Current().keyPressed();
}
uint8_t ReadKey() {
    return Machine::Current().readKey();
}
void Terminate(int exitCode) {
    Machine::Current().terminate(exitCode);
}
uint32_t TimeOfDay() {
    return Machine::Current().timeOfDay();
}
uint8_t StartupVideoMode() {
    return TextMode;
}
void ConsoleWriteLine(std::string_view text) {
    Machine::Current().console().writeLine(text);
}
int32_t ConsoleReadInteger() {
    return Machine::Current().readInteger();
}
void Randomize() {
    Machine::Current().randomize();
}
uint16_t Random(uint16_t range) {
    return Machine::Current().random(range);
}
void ChargeProcessorTime(uint32_t microseconds) {
    Machine::Current().access(Time(microseconds) * IoCycle);
}

} // namespace pc
