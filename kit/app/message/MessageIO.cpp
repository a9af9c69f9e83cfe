// Flattened messages on streams, as archive files hold them: one message of the
// size its header states, nothing before or after it.
#include <app/Message.h>

#include <string>

#include "app/private/MessageCodec.h"
#include <support/DataIO.h>

namespace {

// Streams larger than this are refused before anything is allocated for them.
constexpr size_t kMaxStreamedMessage = 64 * 1024 * 1024;

// Reads exactly size bytes unless the stream ends or fails first; returns the
// number read or the stream's error.
ssize_t read_fully(BDataIO* stream, char* buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t read = stream->Read(buffer + done, size - done);
        if (read < 0)
            return read;
        if (read == 0)
            break;
        done += size_t(read);
    }
    return ssize_t(done);
}

status_t write_fully(BDataIO* stream, const char* buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t written = stream->Write(buffer + done, size - done);
        if (written < 0)
            return status_t(written);
        if (written == 0)
            return B_IO_ERROR;
        done += size_t(written);
    }
    return B_OK;
}

} // namespace

status_t BMessage::Flatten(BDataIO* stream, ssize_t* size) const
{
    if (stream == nullptr)
        return B_BAD_VALUE;
    std::string flat = kit::MessageCodec::Flatten(*this);
    if (flat.size() > UINT32_MAX)
        return B_NO_MEMORY;
    status_t status = write_fully(stream, flat.data(), flat.size());
    if (status == B_OK && size != nullptr)
        *size = ssize_t(flat.size());
    return status;
}

status_t BMessage::Unflatten(BDataIO* stream)
{
    if (stream == nullptr)
        return B_BAD_VALUE;
    std::string flat(kit::MessageCodec::kHeaderSize, '\0');
    ssize_t read = read_fully(stream, flat.data(), flat.size());
    if (read < 0)
        return status_t(read);
    size_t size = kit::MessageCodec::StatedSize(flat.data(), size_t(read));
    if (size == 0) {
        // Let the reader tell a wrong magic from a short or unknown header.
        status_t status = kit::MessageCodec::Unflatten(flat.data(), size_t(read), 0, nullptr);
        return status == B_OK ? B_BAD_DATA : status;
    }
    if (size < flat.size() || size > kMaxStreamedMessage)
        return B_BAD_DATA;
    flat.resize(size);
    size_t rest = size - kit::MessageCodec::kHeaderSize;
    read = read_fully(stream, flat.data() + kit::MessageCodec::kHeaderSize, rest);
    if (read < 0)
        return status_t(read);
    if (size_t(read) != rest)
        return B_BAD_DATA;
    return kit::MessageCodec::Unflatten(flat.data(), flat.size(), 0, this);
}
