#include "platform/qt/flash/flash_swf_frames.h"

#include <lzma.h>
#include <zlib.h>

#include <QtEndian>

namespace platform::qt::flash {

namespace {

constexpr int kTagEnd = 0;
constexpr int kTagShowFrame = 1;
constexpr int kTagDoAction = 12;
constexpr int kTagFileAttributes = 69;
constexpr int kActionGetUrl = 0x83;
constexpr quint32 kAs3Flag = 0x08;

// The header's frame rectangle: 5 bits of field size, then four fields.
int RectBytes(unsigned char first) {
    const int bits = first >> 3;
    return (5 + 4 * bits + 7) / 8;
}

QByteArray TagHeader(int code, int length) {
    QByteArray header;
    if (length < 0x3F) {
        const quint16 word = static_cast<quint16>((code << 6) | length);
        header.append(static_cast<char>(word & 0xFF)).append(static_cast<char>(word >> 8));
        return header;
    }
    const quint16 word = static_cast<quint16>((code << 6) | 0x3F);
    header.append(static_cast<char>(word & 0xFF)).append(static_cast<char>(word >> 8));
    for (int i = 0; i < 4; ++i) header.append(static_cast<char>((length >> (8 * i)) & 0xFF));
    return header;
}

// DoAction { GetURL "FSCommand:frame", "<n>"; End }.
QByteArray FrameReport(int frame) {
    QByteArray strings = "FSCommand:frame";
    strings.append('\0').append(QByteArray::number(frame)).append('\0');
    QByteArray actions;
    actions.append(static_cast<char>(kActionGetUrl));
    actions.append(static_cast<char>(strings.size() & 0xFF));
    actions.append(static_cast<char>(strings.size() >> 8));
    actions.append(strings).append('\0');
    return TagHeader(kTagDoAction, static_cast<int>(actions.size())) + actions;
}

// Inflates a zlib stream, handing each piece of output to `take`; stops when
// `take` says so. False when the stream is damaged or cut short.
template <typename Take>
bool Inflate(const QByteArray& compressed, Take take) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    char piece[64 * 1024];
    int rc = Z_OK;
    bool more = true;
    while (more && rc == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = sizeof piece;
        rc = inflate(&stream, Z_NO_FLUSH);
        const auto produced = static_cast<qsizetype>(sizeof piece - stream.avail_out);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        more = take(piece, produced);
        // No progress without more input: the stream was cut short.
        if (rc == Z_OK && produced == 0 && stream.avail_in == 0) rc = Z_BUF_ERROR;
    }
    inflateEnd(&stream);
    return rc == Z_STREAM_END || !more;
}

// Inflates the LZMA stream of a "ZWS" movie (after its 12-byte header: the
// five bytes of the coder's settings, then the stream) as far as the size the
// header declares, handing out pieces as Inflate does. The coder's own memory
// is bounded too: settings asking for a dictionary of gigabytes fail.
template <typename Take>
bool InflateLzma(const QByteArray& original, quint32 declared, Take take) {
    constexpr qsizetype kHeader = 12;
    constexpr std::uint64_t kCoderMemory = 128 << 20;
    if (original.size() < kHeader + 5 || declared < 8) return false;
    // The coder's own container: the settings, then the size as 8 bytes.
    QByteArray alone = original.mid(kHeader, 5);
    QByteArray size(8, '\0');
    qToLittleEndian<quint64>(declared - 8, size.data());
    alone.append(size);
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&stream, kCoderMemory) != LZMA_OK) return false;
    const QByteArray rest = original.mid(kHeader + 5);
    char piece[64 * 1024];
    lzma_ret rc = LZMA_OK;
    bool more = true;
    for (const QByteArray* input : {static_cast<const QByteArray*>(&alone), &rest}) {
        stream.next_in = reinterpret_cast<const uint8_t*>(input->constData());
        stream.avail_in = static_cast<size_t>(input->size());
        while (more && rc == LZMA_OK && stream.avail_in > 0) {
            stream.next_out = reinterpret_cast<uint8_t*>(piece);
            stream.avail_out = sizeof piece;
            rc = lzma_code(&stream, LZMA_RUN);
            const auto produced = static_cast<qsizetype>(sizeof piece - stream.avail_out);
            if (rc != LZMA_OK && rc != LZMA_STREAM_END) break;
            more = take(piece, produced);
        }
    }
    // The stream's last pieces may still be inside the coder.
    while (more && rc == LZMA_OK) {
        stream.next_out = reinterpret_cast<uint8_t*>(piece);
        stream.avail_out = sizeof piece;
        rc = lzma_code(&stream, LZMA_FINISH);
        const auto produced = static_cast<qsizetype>(sizeof piece - stream.avail_out);
        if (rc != LZMA_OK && rc != LZMA_STREAM_END) break;
        more = take(piece, produced);
        if (rc == LZMA_OK && produced == 0) rc = LZMA_BUF_ERROR;
    }
    lzma_end(&stream);
    return rc == LZMA_STREAM_END || !more;
}

enum class BodyOf { Read, Unreadable, TooLarge };

// The uncompressed body behind the 8-byte header. The first pass only counts
// (nothing is kept, whatever the movie claims), the second fills a buffer of
// the size found.
BodyOf Body(const QByteArray& original, QByteArray& body) {
    const char kind = original[0];
    const quint32 declared = qFromLittleEndian<quint32>(original.constData() + 4);
    if (kind == 'F') {
        if (original.size() > kMaxMovieBytes) return BodyOf::TooLarge;
        body = original.mid(8);
        return BodyOf::Read;
    }
    if (kind == 'Z' && declared > kMaxMovieBytes) return BodyOf::TooLarge;
    const QByteArray compressed = kind == 'Z' ? QByteArray() : original.mid(8);
    const auto inflate = [&](auto take) {
        return kind == 'Z' ? InflateLzma(original, declared, take) : Inflate(compressed, take);
    };
    qint64 size = 0;
    bool too_large = false;
    const bool whole = inflate([&](const char*, qsizetype n) {
        size += n;
        too_large = size + 8 > kMaxMovieBytes;
        return !too_large;
    });
    if (too_large) return BodyOf::TooLarge;
    if (!whole || size == 0) return BodyOf::Unreadable;
    body.reserve(static_cast<qsizetype>(size));
    inflate([&](const char* piece, qsizetype n) {
        body.append(piece, n);
        return true;
    });
    return BodyOf::Read;
}

}  // namespace

bool PrepareSwf(const QByteArray& original, SwfFrames& out) {
    out = SwfFrames{};
    out.movie = original;
    if (original.size() < 8 || original.mid(1, 2) != "WS" ||
        (original[0] != 'F' && original[0] != 'C' && original[0] != 'Z')) {
        return false;
    }
    QByteArray body;
    switch (Body(original, body)) {
        case BodyOf::TooLarge:
            out.movie.clear();
            out.refused = "larger than " + std::to_string(kMaxMovieBytes / (1024 * 1024)) +
                          " MB uncompressed";
            return false;
        case BodyOf::Unreadable:
            return true;  // LZMA or damaged: played as it is
        case BodyOf::Read:
            break;
    }
    if (body.isEmpty()) return true;
    const int rect = RectBytes(static_cast<unsigned char>(body[0]));
    if (body.size() < rect + 4) return true;
    out.frame_rate = qFromLittleEndian<quint16>(body.constData() + rect) / 256.0;
    out.total_frames = qFromLittleEndian<quint16>(body.constData() + rect + 2);

    QByteArray tags;
    int frame = 1;
    tags.append(FrameReport(frame));
    qsizetype pos = rect + 4;
    bool ended = false;
    while (pos + 2 <= body.size()) {
        const quint16 word = qFromLittleEndian<quint16>(body.constData() + pos);
        const int code = word >> 6;
        qsizetype length = word & 0x3F;
        qsizetype header = 2;
        if (length == 0x3F) {
            if (pos + 6 > body.size()) return true;
            length = qFromLittleEndian<quint32>(body.constData() + pos + 2);
            header = 6;
        }
        if (length < 0 || pos + header + length > body.size()) return true;
        if (code == kTagFileAttributes && length >= 1 &&
            (static_cast<unsigned char>(body[pos + header]) & kAs3Flag)) {
            return true;  // ActionScript 3 ignores frame actions
        }
        if (code == kTagEnd) {
            ended = true;
            break;
        }
        tags.append(body.constData() + pos, header + length);
        pos += header + length;
        // The next frame begins right after a ShowFrame.
        if (code == kTagShowFrame && frame < out.total_frames) tags.append(FrameReport(++frame));
    }
    if (!ended) return true;
    tags.append(TagHeader(kTagEnd, 0));

    QByteArray movie = "FWS";
    movie.append(original[3]);
    QByteArray length(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(8 + rect + 4 + tags.size()), length.data());
    movie.append(length).append(body.left(rect + 4)).append(tags);
    out.movie = movie;
    out.reports_frames = true;
    return true;
}

}  // namespace platform::qt::flash
