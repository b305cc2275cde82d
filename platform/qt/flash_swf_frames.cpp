/*
 * Rewrites a .swf so that its main timeline announces each frame through an FSCommand action.
 * PrepareSwf checks the signature, has Body unpack what follows the 8-byte header, then walks the
 * tags once, copying them and slipping in the tags FrameReport builds. The result goes out as an
 * uncompressed movie with a new length field. When the walk cannot finish, the original bytes stay
 * in place and reports_frames stays false.
 */
#include "platform/qt/flash_swf_frames.h"

#include <QtEndian>

namespace controls::qt {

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
    // Adding 7 rounds up to whole bytes: a first byte of 0x78 gives 15-bit fields, so 5 + 60 = 65
    // bits take 9 bytes.
    return (5 + 4 * bits + 7) / 8;
}

QByteArray TagHeader(int code, int length) {
    QByteArray header;
    // A length of exactly 0x3F needs the long form too, since that value in the low six bits
    // announces a 32-bit length.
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

// The uncompressed body behind the 8-byte header; empty when unreadable.
QByteArray Body(const QByteArray& original, quint32 declared_length) {
    const char kind = original[0];
    if (kind == 'F') return original.mid(8);
    // An LZMA movie ('Z') ends here with an empty body. A declared length below 8 would wrap
    // around in the subtraction below.
    if (kind != 'C' || declared_length < 8) return {};
    // qUncompress wants the expected size in front, big-endian.
    QByteArray framed(4, '\0');
    qToBigEndian<quint32>(declared_length - 8, framed.data());
    framed.append(original.mid(8));
    return qUncompress(framed);
}

}  // namespace

bool PrepareSwf(const QByteArray& original, SwfFrames& out) {
    out = SwfFrames{};
    out.movie = original;
    if (original.size() < 8 || original.mid(1, 2) != "WS" ||
        (original[0] != 'F' && original[0] != 'C' && original[0] != 'Z')) {
        return false;
    }
    const quint32 declared = qFromLittleEndian<quint32>(original.constData() + 4);
    const QByteArray body = Body(original, declared);
    if (body.isEmpty()) return true;  // LZMA or damaged: played as it is
    const int rect = RectBytes(static_cast<unsigned char>(body[0]));
    if (body.size() < rect + 4) return true;
    // The rate is 8.8 fixed point: bytes 00 18 read as 0x1800, which is 24 frames per second.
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
        // Checked before the tag's bytes are touched; the negative case can arise where qsizetype
        // has 32 bits.
        if (length < 0 || pos + header + length > body.size()) return true;
        if (code == kTagFileAttributes && length >= 1 &&
            (static_cast<unsigned char>(body[pos + header]) & kAs3Flag)) {
            return true;  // ActionScript 3 ignores frame actions
        }
        if (code == kTagEnd) {
            ended = true;
            break;
        }
        // Tags are copied whole, so a ShowFrame nested inside a sprite is neither seen nor counted
        // as a main timeline frame.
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
    // The length field counts the whole file: 8 header bytes, the rectangle, 4 bytes of rate and
    // frame count, and the tags.
    qToLittleEndian<quint32>(static_cast<quint32>(8 + rect + 4 + tags.size()), length.data());
    movie.append(length).append(body.left(rect + 4)).append(tags);
    out.movie = movie;
    out.reports_frames = true;
    return true;
}

}  // namespace controls::qt
