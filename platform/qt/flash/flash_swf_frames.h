// Prepares a .swf movie for the Flash player's frame counter: every frame of
// the main timeline gets an fscommand("frame", "n") action in front, so the
// player learns which frame is shown and when the movie stops by itself.
#pragma once

#include <QByteArray>
#include <string>

namespace platform::qt::flash {

// The most a movie may take uncompressed. A compressed movie (zlib or LZMA)
// is inflated in a stream that stops here, so one that would inflate to gigabytes costs no
// more memory than a small one; it is refused.
inline constexpr qint64 kMaxMovieBytes = 64 * 1024 * 1024;

struct SwfFrames {
    // The movie as handed to the player: uncompressed, with the frame reports
    // when they could be added, else the original bytes.
    QByteArray movie;
    int total_frames = 0;
    double frame_rate = 0;  // frames per second from the header
    // True when every frame reports itself. False for movies whose frame
    // actions the player never runs (ActionScript 3) and for those we cannot
    // read (damaged).
    bool reports_frames = false;
    // Why the movie is not played at all ("" when it is): over kMaxMovieBytes
    // uncompressed.
    std::string refused;
};

// False when the bytes are no .swf at all, or a movie refused (see refused).
bool PrepareSwf(const QByteArray& original, SwfFrames& out);

}  // namespace platform::qt::flash
