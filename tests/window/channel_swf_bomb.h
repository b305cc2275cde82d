// A small compressed .swf that would inflate to far more than any movie: the
// header declares 4 GiB, the stream holds `inflated` zero bytes. Made in
// pieces, so making it takes little memory.
#pragma once

#include <zlib.h>

#include <QByteArray>
#include <QtEndian>

namespace window_testing {

inline QByteArray SwfBomb(qint64 inflated) {
    QByteArray bomb = "CWS";
    bomb.append(char(10));
    QByteArray declared(4, '\0');
    qToLittleEndian<quint32>(0xFFFFFFFFu, declared.data());
    bomb.append(declared);

    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    const QByteArray zeros(1 << 20, '\0');
    char out[64 * 1024];
    for (qint64 left = inflated; left >= 0; left -= zeros.size()) {
        const bool last = left <= zeros.size();
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        stream.avail_in = static_cast<uInt>(last ? left : zeros.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            bomb.append(out, static_cast<qsizetype>(sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
        if (last) break;
    }
    deflateEnd(&stream);
    return bomb;
}

}  // namespace window_testing
