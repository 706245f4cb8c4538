// The native side of the web edition's checks: a headless run as
// `frostnight --headless` makes it (same options, the prompt answered on
// standard input), which prints the digests of the FM chip's register
// writes and of its samples at the chip's own rate, as the web edition's
// show prints them, and how many frames the scroller takes to show its
// whole message.
#include <cstdio>
#include <string>
#include <vector>

#include "host/headless.h"
#include "host/options.h"
#include "host/session.h"
#include "scenes/scenes.h"
#include "web/chip_digest.h"

int main(int argc, char** argv) {
    host::Options options;
    try {
        options = host::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const host::Error& e) {
        std::fprintf(stderr, "chip-reference: %s\n", e.what());
        return e.exitCode;
    }
    if (!options.headless || !options.wav.empty() || !options.video.empty()) {
        std::fprintf(stderr, "chip-reference: takes --headless runs without sound files\n");
        return host::UsageExitCode;
    }
    host::ShowRun show(host::ShowSettingsOf(options));
    host::Session session(options);
    pc::Machine& machine = show.machine();
    host::HeadlessFrontEnd frontEnd(machine);
    session.attach(show, frontEnd);
    web::ChipDigest samples, writes;
    machine.opl().setSampleSink(
        [&](const int16_t* data, size_t count) { samples.addSamples(data, count); });
    machine.opl().setWriteSink(
        [&](pc::Time time, uint8_t reg, uint8_t value) { writes.addWrite(time, reg, value); });
    int exitCode = show.run();
    session.finish(machine);
    std::fprintf(stderr, "samples %s\nwrites %s\n", samples.text().c_str(), writes.text().c_str());
    // When the scroller begins to wait for Esc, which the page tells.
    std::fprintf(stderr, "scroller-message-frames %d\n", ScrollerMessageFrames(assets::ScrollText));
    return exitCode;
}
