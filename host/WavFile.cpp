/*
 * Converts between float samples and WAV bytes, holding the whole file in memory. Numbers are put
 * together byte by byte, lowest first, so the result does not depend on the machine's byte order.
 * Writing emits a fixed header, then the samples; reading walks the chunks up to the first data
 * chunk, which needs a format chunk before it.
 */
#include "host/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace wav_file {

namespace {

void put16(std::string* out, uint16 value)
{
    out->push_back(char(value & 0xff));
    out->push_back(char(value >> 8));
}

void put32(std::string* out, uint32 value)
{
    put16(out, uint16(value & 0xffff));
    put16(out, uint16(value >> 16));
}

// Bytes 0x22 0x56 give 0x5622, or 22050. The uint8 cast keeps bytes from 0x80 up from spreading
// their sign; callers keep at + width within bytes.
uint32 get(const std::string& bytes, size_t at, int width)
{
    uint32 value = 0;
    for (int i = width - 1; i >= 0; i--)
        value = value << 8 | uint8(bytes[at + size_t(i)]);
    return value;
}

} // namespace

bool write(const std::string& path, int32 rate, const std::vector<float>& samples)
{
    uint32 dataSize = uint32(samples.size()) * 2;
    std::string out = "RIFF";
    // 36 counts the header bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the
    // data chunk's header.
    put32(&out, 36 + dataSize);
    out += "WAVEfmt ";
    put32(&out, 16);
    put16(&out, 1);
    put16(&out, 1);
    put32(&out, uint32(rate));
    put32(&out, uint32(rate) * 2);
    put16(&out, 2);
    put16(&out, 16);
    out += "data";
    put32(&out, dataSize);
    out.reserve(out.size() + dataSize);
    // Without the clamp, 1.2 would become 39320 and turn negative as int16.
    for (float sample : samples)
        put16(&out, uint16(int16(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767))));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), std::streamsize(out.size()));
    return bool(file);
}

bool read(const std::string& path, int32* rate, std::vector<float>* samples)
{
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return false;
    uint32 channels = 0;
    uint32 bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string id = bytes.substr(at, 4);
        // A writer that streamed its output may leave the sizes unset.
        size_t size = std::min<size_t>(get(bytes, at + 4, 4), bytes.size() - at - 8);
        at += 8;
        if (id == "fmt " && size >= 16) {
            channels = get(bytes, at + 2, 2);
            *rate = int32(get(bytes, at + 4, 4));
            bits = get(bytes, at + 14, 2);
        } else if (id == "data") {
            if (channels == 0 || bits != 16 || *rate <= 0)
                return false;
            // An incomplete last frame is dropped: 10 bytes of stereo give 2 frames.
            size_t frames = size / (2 * channels);
            samples->assign(frames, 0);
            for (size_t f = 0; f < frames; f++) {
                float sum = 0;
                for (uint32 c = 0; c < channels; c++)
                    sum += float(int16(get(bytes, at + (f * channels + c) * 2, 2))) / 32768.0f;
                (*samples)[f] = sum / float(channels);
            }
            return true;
        }
        // Chunks are padded to an even length, so 5 bytes of content advance by 6.
        at += size + (size & 1);
    }
    return false;
}

} // namespace wav_file
