// Reading a song file: the text notation becomes the byte of every step of
// every track, each byte remembering the line that wrote it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "music/song_rules.h"

struct Step {
    uint8_t value;
    int line;        // the line of the token that wrote the step
    int patternLine; // for a step written by a pattern: the line inside the pattern, else 0
};

struct TrackText {
    int line = 0; // the "track N" line, 0 when the file has no such section
    std::vector<Step> steps;
};

struct SongText {
    std::string file;
    char letter = 0;                              // 'A' or 'B', from the "song" line
    int songLine = 0;                             // the "song" line
    std::array<TrackText, TrackCount + 1> tracks; // index 1 to 11
};

// Reads and parses the file; problems are appended to errors as
// "file:line: message".
SongText ReadSongFile(const std::string& path, std::vector<std::string>& errors);

// Parses text already in memory; path names it in messages.
SongText ParseSongText(const std::string& path, const std::string& text,
                       std::vector<std::string>& errors);

// "file:line: message", with the pattern line when the step came from one.
std::string Where(const std::string& file, const Step& step);
