#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/LiveClock.h"
#include "app/LiveShow.h"
#include "render/NullRenderDevice.h"

// The live mode without its window: the playing copy of the show, exact seeks and reloads.
//
// Effects carry state from frame to frame (beat clocks, bouncing bands, random draws), so a
// show can only be brought to a time by running it there. A seek takes a copy of the show
// as it was loaded and runs its frames from 0 up to the target at a fixed rate on a device
// that draws nothing, as a capture's --from does: what the window shows after a seek to t is
// what a capture shows at t. One such fresh copy is kept ready beside the playing one, so a
// seek costs the replay only; a new one is loaded right after.
//
// A reload loads the whole show anew beside the playing one. When the check or the load
// reports anything, the playing copy stays and the messages are kept for the screen;
// otherwise the new copy is run to the current time and takes over.
//
// Every frame, replayed or drawn, sees the show time through the live clock, which this
// session makes the current show clock.
class LiveSession {
public:
    static constexpr double kReplayFps = 60.0;  // capture's default rate

    // Messages that make a reload fail, found before loading (the show checker), or none.
    using Checker = std::function<std::vector<std::string>()>;

    explicit LiveSession(double replayFps = kReplayFps);
    ~LiveSession();

    // Checks and loads the show in the working folder. The first copy plays whatever the
    // check and its load report (there is no other); the messages are kept for the screen.
    void start();
    void setChecker(Checker checker) { checker_ = std::move(checker); }

    // Brings the playing show to t, moved on to the first frame of the replay's grid at or
    // after t (k / fps, as a capture from t starts); returns the time it stands at. Without a fresh copy (the files on disk are broken since the last
    // good load) the playing copy jumps to t without replaying, and the status says so.
    double seek(double t);
    // Loads the show anew and, when it is clean, switches to it at time t. True on a switch.
    bool reload(double t);
    // Draws the playing copy's frame at t on the current device.
    void draw(double t);

    // The messages of the last failed reload (empty once a reload succeeds).
    const std::vector<std::string>& messages() const { return messages_; }
    // One line on the last reload or seek: "ok at 12.345", "failed at 12.345: 2 messages", ...
    const std::string& status() const { return status_; }
    // The files to watch: those of the playing copy and of the last failed load.
    std::vector<std::string> files() const;
    LiveShow* show() const { return show_.get(); }
    LiveClock& clock() { return clock_; }
    double frameTime(long long k) const { return static_cast<double>(k) / fps_; }
    int reloads() const { return reloads_; }

    // Messages of a load that make it fail: everything but the notes of optional parameters
    // a type looks up and the script does not set, which every show prints.
    static std::vector<std::string> failures(const std::vector<std::string>& messages);

private:
    // Runs frames 0 .. k-1 of show on the null device.
    void replay(LiveShow& show, long long frames);
    // A fresh copy for the next seek, when the files load clean.
    void refillSpare();

    double fps_;
    LiveClock clock_;
    NullRenderDevice nullDevice_;
    std::unique_ptr<LiveShow> show_;   // the playing copy
    std::unique_ptr<LiveShow> spare_;  // a fresh copy of the same files, never drawn yet
    std::vector<std::string> messages_;          // for the screen
    std::vector<std::string> playingFailures_;   // what the playing copy's own load reported
    std::vector<std::string> failedFiles_;
    std::string status_;
    Checker checker_;
    int reloads_ = 0;
};
