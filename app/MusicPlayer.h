#pragma once

#include <cstdint>
#include <string>

// The music: one MP3 stream played looping, its master volume, and the live spectrum.
// There is one player, a static object; its destructor releases the audio layer at exit.
class MusicPlayer {
public:
    static constexpr int kSpectrumSize = 256;

    static MusicPlayer& instance();

    void load(std::string fileName);
    void play();
    void setVolume(int volume);       // 0..100, takes effect at once
    void getSpectrum(float* values);  // fills kSpectrumSize magnitudes, lowest frequency first
};

// The player once a stream exists, else null.
MusicPlayer* currentPlayer();
