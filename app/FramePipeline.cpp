/*
 * Runs a two-slot handoff between the drawing thread and a writer thread under one mutex and
 * condition variable. The caller fills slot fillNext_ and submits it, and the thread writes slot
 * writeNext_ and frees it. Both indices flip between 0 and 1, so frames are written in submit
 * order. Only the first write failure is kept.
 */
#include "app/FramePipeline.h"

#include <algorithm>

#include "app/FrameWriter.h"

FramePipeline::FramePipeline(FrameWriter& writer, std::size_t frameBytes, int audioChannels)
    : writer_(writer), channels_(audioChannels > 0 ? audioChannels : 1) {
    for (Slot& slot : slots_) {
        slot.pixels.resize(frameBytes);
        // Sized for 4096 music frames per slot; a longer frame grows its slot once, in submit.
        slot.samples.resize(static_cast<std::size_t>(4096) * channels_);
    }
    thread_ = std::thread([this] { run(); });
}

FramePipeline::~FramePipeline() {
    // Draining before setting stop_ makes every queued frame get written before the thread exits.
    drain();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

std::uint8_t* FramePipeline::pixels() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Blocks while the slot the caller fills next still holds a frame not yet written.
    changed_.wait(lock, [this] { return !slots_[fillNext_].full; });
    return slots_[fillNext_].pixels.data();
}

bool FramePipeline::submit(const float* samples, int frames) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !slots_[fillNext_].full; });
    if (failed_) return false;
    Slot& slot = slots_[fillNext_];
    // Null samples or a non-positive frame count give the slot no music.
    const std::size_t count = samples && frames > 0 ? static_cast<std::size_t>(frames) * channels_ : 0;
    if (slot.samples.size() < count) slot.samples.resize(count);  // a long last frame only
    std::copy(samples, samples + count, slot.samples.begin());
    slot.frames = count > 0 ? frames : 0;
    slot.full = true;
    fillNext_ ^= 1;
    lock.unlock();
    changed_.notify_all();
    return true;
}

bool FramePipeline::drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !slots_[0].full && !slots_[1].full; });
    return !failed_;
}

void FramePipeline::run() {
    for (;;) {
        Slot* slot = nullptr;
        bool skip = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return slots_[writeNext_].full || stop_; });
            // On stop, the loop returns only when no slot is full, so queued frames are still
            // written first.
            if (!slots_[writeNext_].full) return;  // stopped with nothing left to write
            slot = &slots_[writeNext_];
            // After a failure, frames are freed without being written so that callers never block.
            // The writing below runs outside the lock, so the caller can fill the other slot
            // meanwhile.
            skip = failed_;
        }
        std::string error;
        bool ok = true;
        if (!skip) {
            ok = writer_.writeFrame(slot->pixels.data(), &error);
            if (ok && slot->frames > 0) ok = writer_.writeAudio(slot->samples.data(), slot->frames, &error);
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!ok && !failed_) {
                failed_ = true;
                error_ = error;
            }
            slot->full = false;
            writeNext_ ^= 1;
        }
        changed_.notify_all();
    }
}
