// The rules a score must keep to play as written: lengths, note ranges,
// the writing conventions along every order in which the song is played,
// and silence where the song ends.
#pragma once

#include "score_file.h"

#include <string>
#include <vector>

// Every violation as "file:line: message", in file order per rule.
std::vector<std::string> CheckSong(const SongText& song);

// The packed score: tracks 1 to 11 concatenated.
std::vector<uint8_t> PackSong(const SongText& song);
