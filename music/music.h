// FM music: chip access and instruments, the songs' scores and their
// loader, the sequencer with its timer-driven and polled entry points, the
// music volume, and the fades that take the music along with the picture.
#pragma once

#include <cstdint>

#include "music/song_rules.h"
#include "pc/pc.h"

// Chip access and instruments.
extern const uint8_t OperatorOffset[10]; // indexed by channel number 1 to 9
void OplWrite(uint8_t reg, uint8_t value);
void OplWriteChannel(uint8_t channel, uint8_t base, uint8_t value);
void OplWriteOperators(uint8_t channel, uint8_t base, uint8_t modulatorValue, uint8_t carrierValue);
void SetupInstruments();
void MusicSilence();

// The expanded song: track t (1 to 11) is Tracks[t - 1]; the track lengths
// and the songs' rules are in music/song_rules.h.
extern uint8_t Tracks[TrackCount][TrackLength];
void LoadSongA();
void LoadSongB();

// The sequencer. The song state words are read and written whole by the
// main flow and the timer tick.
extern volatile uint16_t SongPos;
extern volatile uint16_t SongEnded;
extern volatile uint16_t FinaleFlag;
extern const uint16_t FNumTable[12];
void PlayNote(uint8_t channel, uint8_t b);
void MusicTimerTick();
// The timer vector that MusicTimerTick took over while song A plays from
// the tick, put back wherever the music leaves the tick.
extern pc::InterruptHandler OldTimerVector;
void MusicPolledTick();
void WaitRetraceTicking(bool tickDue);

// The music volume, 0 (silent) to 100 (the voices' own levels).
void SetMusicVolume(uint8_t volume);

// Picture and music fading out together over 101 frames.
void FadeOutWithPolledMusic();
void FadeOutWithMusic();
// The music alone fading in from silence, volume 0 to 100 over 101 frames,
// while the timer tick plays the song.
void FadeInMusic();
