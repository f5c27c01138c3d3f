#include "app/LiveSession.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "app/FixedStepClock.h"
#include "framework/Output.h"
#include "framework/RandomGenerator.h"
#include "framework/ShowClock.h"
#include "render/RenderDevice.h"

namespace {

std::string at(const char* what, double t) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s at %.3f", what, t);
    return buf;
}

}  // namespace

LiveSession::LiveSession(double replayFps) : fps_(replayFps > 0 ? replayFps : kReplayFps) {
    setCurrentClock(&clock_);
}

LiveSession::~LiveSession() {
    if (currentClock() == &clock_) setCurrentClock(nullptr);
}

std::vector<std::string> LiveSession::failures(const std::vector<std::string>& messages) {
    static const std::string kLookup = "Could not find value for parameter ";
    std::vector<std::string> out;
    for (const std::string& m : messages)
        if (m.compare(0, kLookup.size(), kLookup) != 0) out.push_back(m);
    return out;
}

void LiveSession::start() {
    std::vector<std::string> messages;
    std::vector<std::string> found = checker_ ? checker_() : std::vector<std::string>();
    show_ = LiveShow::load(messages);
    sharedRandom().seed(show_->randomAfterStart());  // it plays on from its start-up
    playingFailures_ = failures(messages);
    messages_ = found;
    messages_.insert(messages_.end(), playingFailures_.begin(), playingFailures_.end());
    status_ = messages_.empty() ? "loaded" : "loaded with messages";
    refillSpare();
}

void LiveSession::refillSpare() {
    spare_.reset();
    std::vector<std::string> messages;
    std::unique_ptr<LiveShow> copy = LiveShow::load(messages);
    // A copy that loads differently from the playing one (a broken save on disk) would not
    // replay the playing show.
    if (failures(messages) == playingFailures_) spare_ = std::move(copy);
}

void LiveSession::replay(LiveShow& show, long long frames) {
    RenderDevice* device = currentDevice();
    setCurrentDevice(&nullDevice_);
    // The frames run unseen, and so does what they print: a seek to the end would otherwise
    // repeat every per-frame trace line ten thousand times.
    Output::Sink discard;
    Output::Sink* previous = Output::sink();
    Output::setSink(&discard);
    // The frames run as a capture runs them: a fixed-step clock, frame k at k / fps.
    FixedStepClock steps(fps_);
    setCurrentClock(&steps);
    sharedRandom().seed(show.randomAfterStart());  // the draws go on from its start-up
    for (long long k = 0; k < frames; ++k) {
        steps.setFrame(k);
        show.draw(static_cast<float>(steps.now()));
        if ((k & 63) == 63) {
            discard.out.clear();
            discard.err.clear();
        }
    }
    Output::setSink(previous);
    setCurrentClock(&clock_);
    setCurrentDevice(device);
}

double LiveSession::seek(double t) {
    if (!(t > 0)) t = 0;
    // The first frame of the grid at or after t, as a capture starting at t draws it
    // (a hair's tolerance so that 2.0 s is frame 120 at 60 fps, not 121).
    const long long k = static_cast<long long>(std::ceil(t * fps_ - 1e-6));
    const double target = frameTime(k);
    if (!spare_) {
        status_ = at("seek not exact (the files on disk do not load clean)", target);
        return target;
    }
    replay(*spare_, k);
    show_ = std::move(spare_);  // the old copy and all it held go here
    refillSpare();
    return target;
}

bool LiveSession::reload(double t) {
    ++reloads_;
    std::vector<std::string> found = checker_ ? checker_() : std::vector<std::string>();
    std::unique_ptr<LiveShow> fresh;
    if (found.empty()) {
        std::vector<std::string> messages;
        fresh = LiveShow::load(messages);
        found = failures(messages);
    }
    if (!found.empty()) {
        if (fresh) failedFiles_ = fresh->files();
        messages_ = std::move(found);
        char what[64];
        std::snprintf(what, sizeof what, "failed (%zu message%s)", messages_.size(),
                      messages_.size() == 1 ? "" : "s");
        status_ = at(what, t);
        for (const std::string& message : messages_) {
            const std::string line = message + "\n";
            Output::errorBytes(line.data(), line.size());
        }
        return false;
    }
    messages_.clear();
    playingFailures_.clear();
    failedFiles_.clear();
    // Up to the last frame of the grid before t; the window draws t itself next.
    long long k = static_cast<long long>(std::ceil(t * fps_));
    if (k < 0) k = 0;
    replay(*fresh, k);
    show_ = std::move(fresh);
    refillSpare();
    status_ = at("ok", t);
    return true;
}

void LiveSession::draw(double t) {
    clock_.set(t);
    if (show_) show_->draw(static_cast<float>(t));
}

std::vector<std::string> LiveSession::files() const {
    std::vector<std::string> out;
    std::set<std::string> seen;
    if (show_)
        for (const std::string& f : show_->files())
            if (seen.insert(f).second) out.push_back(f);
    for (const std::string& f : failedFiles_)
        if (seen.insert(f).second) out.push_back(f);
    return out;
}
