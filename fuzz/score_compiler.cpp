// The score compiler on arbitrary song text: it reads, checks and packs
// the song, or reports what is wrong as "file:line: message"; it never
// crashes, and what it accepts packs to the track lengths its layout gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "score_check.h"
#include "song_layout.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    SongText song = ParseSongText("fuzz.song", text, errors);
    for (const std::string& e : CheckSong(song)) errors.push_back(e);
    for (const std::string& e : errors) Require(e.starts_with("fuzz.song:"));
    if (!errors.empty()) return 0;
    const SongLayout* layout = LayoutOf(song.letter);
    Require(layout != nullptr);
    size_t steps = 0;
    for (int t = 1; t <= TrackCount; ++t) steps += size_t(layout->lengths[t]);
    Require(PackSong(song).size() == steps);
    return 0;
}
