#pragma once

#include <string>

// The command line of `vantar capture`, checked before anything is drawn or written:
//
//     vantar capture OUT [--fps N] [--size WxH] [--from S] [--to S] [--crf N]
//     vantar capture --contact-sheet SHEET.png [--frames N] [--size WxH] [--fps N]
//                    [--from S] [--to S]
//
// OUT ending in .mp4 or .mkv is a video; an existing folder, a name ending in '/' or a name
// without an extension is a folder of numbered PNG frames. Options also take the form
// --name=value.
struct CaptureOptions {
    enum class Output { Video, Frames, ContactSheet };

    static constexpr int kDefaultFps = 60;
    static constexpr int kMaxFps = 240;
    static constexpr int kDefaultWidth = 1024;
    static constexpr int kDefaultHeight = 768;
    static constexpr int kSheetWidth = 320;   // default frame size on a contact sheet
    static constexpr int kSheetHeight = 240;
    static constexpr int kDefaultSheetFrames = 24;
    static constexpr int kMaxSheetFrames = 400;
    static constexpr double kShowLength = 170.0;  // seconds: the show ends there

    Output output = Output::Video;
    std::string path;  // the video file, the frame folder or the contact sheet
    int fps = kDefaultFps;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    double from = 0.0;
    double to = kShowLength;
    int crf = 20;
    int sheetFrames = kDefaultSheetFrames;
    bool help = false;  // --help: print usage() and do nothing else

    // Parses the arguments that follow "capture". False with a one-line message in *error.
    static bool parse(int argc, const char* const* argv, CaptureOptions& out, std::string* error);
    static const char* usage();

    // Every capture draws the frames of one grid, frame j at j / fps seconds, from frame 0
    // on; the range keeps those from `from` (included) to `to` (excluded). So frame k of
    // the range is at exactly from + k / fps when `from` is on the grid, a capture of a
    // later range holds the same pictures as the same frames of a capture from 0, and a
    // `from` between two frames starts at the next one.
    //
    // The first frame of the range on the grid; the frames before it are drawn, not written.
    long firstFrame() const;
    // Frames in the range: frame k (k = 0 .. frameCount() - 1) is grid frame firstFrame() + k.
    long frameCount() const;
    // The show time of frame k of the range: (firstFrame() + k) / fps.
    double time(long k) const;
};
