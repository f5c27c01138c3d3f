#pragma once

// The show's time: seconds since time 0, the instant after the music started. One clock
// drives everything a frame sees: the frame time the effects render at and the position in
// the track that the spectrum is taken from. The live show runs on the wall clock; capture
// and seeking drive a fixed-step clock, frame k at k / fps.
class ShowClock {
public:
    virtual ~ShowClock() = default;
    // Seconds since time 0; 0 before the clock is started. Never negative.
    virtual double now() const = 0;
};

// The clock of the running show; null until the program (or a test) sets one.
ShowClock* currentClock();
void setCurrentClock(ShowClock* clock);
