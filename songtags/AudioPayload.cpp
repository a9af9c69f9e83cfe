/*
 * Walks the raw container structure of a song to copy out its sound, without the tag library, so
 * that SongTags can compare the sound before and after tagging. Offsets are checked against the
 * size of the data before a header is read, and a broken structure gives an empty string.
 */
#include "songtags/AudioPayload.h"

#include <cstdint>

namespace {

// Goes through uint8_t because char may be signed: 0xFF would otherwise widen to a huge number.
size_t byte_at(std::string_view bytes, size_t at)
{
    return size_t(uint8_t(bytes[at]));
}

size_t little_endian32(std::string_view bytes, size_t at)
{
    return byte_at(bytes, at) | byte_at(bytes, at + 1) << 8 | byte_at(bytes, at + 2) << 16
        | byte_at(bytes, at + 3) << 24;
}

// Past an ID3v2 tag at the start, where some FLAC files carry one.
size_t after_id3v2(std::string_view bytes)
{
    if (bytes.size() < 10 || bytes.substr(0, 3) != "ID3")
        return 0;
    // The size has seven bits to a byte: 0, 0, 2, 1 means 2 * 128 + 1 = 257, so the tag ends at
    // 267 with its ten-byte header.
    size_t size = byte_at(bytes, 6) << 21 | byte_at(bytes, 7) << 14 | byte_at(bytes, 8) << 7
        | byte_at(bytes, 9);
    // Flag 0x10 announces a footer of ten more bytes, which the size does not count.
    return 10 + size + ((byte_at(bytes, 5) & 0x10) != 0 ? 10 : 0);
}

} // namespace

namespace audio_payload {

std::string Mpeg(std::string_view bytes, long firstFrame)
{
    if (firstFrame < 0 || size_t(firstFrame) >= bytes.size())
        return "";
    return std::string(bytes.substr(size_t(firstFrame)));
}

std::string Flac(std::string_view bytes)
{
    size_t at = after_id3v2(bytes);
    if (at + 4 > bytes.size() || bytes.substr(at, 4) != "fLaC")
        return "";
    at += 4;
    bool last = false;
    while (!last) {
        if (at + 4 > bytes.size())
            return "";
        last = (byte_at(bytes, at) & 0x80) != 0;
        // A block header is four bytes, the last three being the length: a block of 34 bytes moves
        // on by 38.
        at += 4 + (byte_at(bytes, at + 1) << 16 | byte_at(bytes, at + 2) << 8 | byte_at(bytes, at + 3));
    }
    return at < bytes.size() ? std::string(bytes.substr(at)) : "";
}

// Page headers are left out, since a longer comment renumbers pages and changes their checksums.
// The packet count runs on across pages, as a packet may too.
std::string Vorbis(std::string_view bytes)
{
    std::string payload;
    size_t packet = 0, at = 0;
    while (at + 27 <= bytes.size() && bytes.substr(at, 4) == "OggS") {
        size_t segments = byte_at(bytes, at + 26);
        size_t data = at + 27 + segments;
        for (size_t i = 0; i < segments; i++) {
            size_t lace = byte_at(bytes, at + 27 + i);
            if (data + lace > bytes.size())
                return "";
            if (packet != 1)
                payload.append(bytes.substr(data, lace));
            data += lace;
            // A lace below 255 ends a packet: 600 bytes are laced as 255, 255, 90. Packet 1 is the
            // comment header.
            if (lace < 255)
                packet++;
        }
        at = data;
    }
    // Three finished packets are the headers; with fewer the stream is not complete enough to
    // compare.
    return packet > 2 ? payload : "";
}

std::string Wav(std::string_view bytes)
{
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return "";
    for (size_t at = 12; at + 8 <= bytes.size();) {
        size_t size = little_endian32(bytes, at + 4);
        if (bytes.substr(at, 4) == "data")
            return size <= bytes.size() - at - 8 ? std::string(bytes.substr(at + 8, size)) : "";
        // Chunks are padded to an even length: a size of 5 takes 8 + 5 + 1 bytes.
        at += 8 + size + (size & 1);
    }
    return "";
}

} // namespace audio_payload
