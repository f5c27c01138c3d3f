#pragma once

#include <memory>
#include <string>

#include "audio/MusicPlayer.h"
#include "framework/Effect.h"

// The music's current spectrum as 16 black vertical bars, symmetric about the horizontal
// centre line, in a fixed 2D view whose x runs from -11 to 16 (the bars fill 0..15.8).
// No parameters, no state between frames; the bars follow the music, not the local time.
class FxDrawSpectrum : public Effect {
public:
    static constexpr int kBars = 16;          // bars drawn, from the lowest bands
    static constexpr int kSpectrumSize = MusicPlayer::kSpectrumSize;  // values read per frame

    void render() override;
    std::unique_ptr<Effect> clone() const override;
    std::string typeName() const override;
    const ParamSpecs& parameters() const override;  // none

protected:
    // Fills values[0..255] with the current player's spectrum, or zeros without a player.
    virtual void readSpectrum(float* values);
};
