/*
 * Appends lines to one growing heap block and finds each again through a 64-bit span that packs
 * its start and length. Bytes enter the block through Append, or are overwritten in place by Set
 * when the new text fits. Removing or shortening a line only lowers fLive, so fUsed minus fLive is
 * the waste that PackIfWasteful weighs. Packing copies the live lines into a fresh block, which
 * works because spans hold offsets and not pointers. Views handed out point into the block, so
 * they last only until it grows, is packed or is cleared, or their line is overwritten.
 */
#include "lyrics/LineStore.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

// The other 40 bits of a span hold the start, so a block can be addressed up to 1 TiB. Lengths up
// to 16777214 fit in the span itself.
constexpr int kLengthBits = 24;
constexpr uint64 kLengthMask = (uint64(1) << kLengthBits) - 1;
// The length that says the real one stands before the line's bytes.
constexpr uint64 kLongLength = kLengthMask;
constexpr size_t kHeaderBytes = sizeof(uint64);
// Waste below this is never worth packing the block for.
constexpr size_t kPackFloor = size_t(1) << 20;

} // namespace

TLineStore::TLineStore(std::initializer_list<std::string_view> lines)
{
    for (std::string_view line : lines)
        push_back(line);
}

TLineStore::TLineStore(const std::vector<std::string>& lines)
{
    size_t bytes = 0;
    for (const std::string& line : lines)
        bytes += line.size();
    reserve(lines.size(), bytes);
    for (const std::string& line : lines)
        push_back(line);
}

TLineStore::TLineStore(const TLineStore& other)
{
    *this = other;
}

TLineStore& TLineStore::operator=(const TLineStore& other)
{
    // Without this check, clear() would empty the source before it is copied.
    if (this == &other)
        return *this;
    clear();
    reserve(other.size(), other.fLive);
    for (std::string_view line : other)
        push_back(line);
    return *this;
}

TLineStore::TLineStore(TLineStore&& other) noexcept
{
    *this = std::move(other);
}

TLineStore& TLineStore::operator=(TLineStore&& other) noexcept
{
    fBytes = std::move(other.fBytes);
    // The counters go to zero along with the moved block, so the source is a valid empty store
    // that can be filled again.
    fUsed = std::exchange(other.fUsed, 0);
    fCapacity = std::exchange(other.fCapacity, 0);
    fLive = std::exchange(other.fLive, 0);
    fSpans = std::move(other.fSpans);
    other.fSpans.clear();
    return *this;
}

uint64 TLineStore::Pack(size_t start, size_t length)
{
    // Start 5 and length 3 give 5 * 16777216 + 3 = 83886083. A length of 16777215 or more is
    // stored as the marker, and Append has then put the real one at start.
    return (uint64(start) << kLengthBits) | std::min(uint64(length), kLongLength);
}

std::pair<size_t, size_t> TLineStore::Unpack(uint64 span) const
{
    size_t start = size_t(span >> kLengthBits);
    uint64 length = span & kLengthMask;
    if (length != kLongLength)
        return {start, size_t(length)};
    uint64 real = 0;
    // Copied bytewise because a line can start at any offset, aligned or not.
    std::memcpy(&real, fBytes.get() + start, kHeaderBytes);
    return {start + kHeaderBytes, size_t(real)};
}

size_t TLineStore::Footprint(uint64 span) const
{
    uint64 length = span & kLengthMask;
    return length != kLongLength ? size_t(length) : Unpack(span).second + kHeaderBytes;
}

std::string_view TLineStore::operator[](size_t index) const
{
    auto [start, length] = Unpack(fSpans[index]);
    return length == 0 ? std::string_view() : std::string_view(fBytes.get() + start, length);
}

void TLineStore::clear()
{
    fBytes.reset();
    fUsed = fCapacity = fLive = 0;
    fSpans.clear();
}

void TLineStore::reserve(size_t lines, size_t bytes)
{
    fSpans.reserve(fSpans.size() + lines);
    if (fUsed + bytes > fCapacity)
        Grow(fUsed + bytes);
}

void TLineStore::Grow(size_t needed)
{
    // A large block grows by remapping its pages, not by copying them.
    size_t capacity = std::max(needed, fCapacity + fCapacity / 2 + 64);
    char* grown = static_cast<char*>(std::realloc(fBytes.get(), capacity));
    if (grown == nullptr)
        throw std::bad_alloc();
    // realloc has already disposed of the old block, so the pointer is released first; reset alone
    // would free it a second time. On failure the old block is still owned and unchanged.
    fBytes.release();
    fBytes.reset(grown);
    fCapacity = capacity;
}

uint64 TLineStore::Append(std::string_view line)
{
    const char* block = fBytes.get();
    if (!line.empty() && line.data() >= block && line.data() < block + fCapacity) {
        // Bytes of this very block would move if it grew under them.
        std::string copy(line);
        // The copy lies outside the block, so this recursion goes one level deep.
        return Append(copy);
    }
    bool isLong = line.size() >= kLongLength;
    size_t footprint = line.size() + (isLong ? kHeaderBytes : 0);
    if (fUsed + footprint > fCapacity)
        Grow(fUsed + footprint);
    size_t start = fUsed;
    if (isLong) {
        uint64 length = line.size();
        std::memcpy(fBytes.get() + fUsed, &length, kHeaderBytes);
        fUsed += kHeaderBytes;
    }
    if (!line.empty())
        std::memcpy(fBytes.get() + fUsed, line.data(), line.size());
    fUsed += line.size();
    fLive += footprint;
    return Pack(start, line.size());
}

void TLineStore::push_back(std::string_view line)
{
    fSpans.push_back(Append(line));
}

void TLineStore::Forget(uint64 span)
{
    fLive -= Footprint(span);
}

void TLineStore::Set(size_t index, std::string_view line)
{
    // The index must be below size(); it is not checked.
    uint64& span = fSpans[index];
    auto [start, length] = Unpack(span);
    bool wasLong = (span & kLengthMask) == kLongLength;
    if (!wasLong && line.size() <= length) {
        // It fits where it stood; the bytes it no longer needs are waste.
        if (!line.empty())
            std::memmove(fBytes.get() + start, line.data(), line.size());
        fLive -= length - line.size();
        span = Pack(start, line.size());
        return;
    }
    Forget(span);
    if (!wasLong && start + length == fUsed && line.size() < kLongLength) {
        // The last bytes of the block grow where they are.
        fUsed = start;
        span = Append(line);
        return;
    }
    span = Append(line);
    PackIfWasteful();
}

void TLineStore::Replace(size_t first, size_t count, const std::vector<std::string>& lines)
{
    size_t common = std::min(count, lines.size());
    for (size_t i = 0; i < common; i++) {
        if ((*this)[first + i] != lines[i])
            Set(first + i, lines[i]);
    }
    if (count > lines.size()) {
        Erase(first + common, count - common);
        return;
    }
    std::vector<uint64> added;
    added.reserve(lines.size() - common);
    for (size_t i = common; i < lines.size(); i++)
        added.push_back(Append(lines[i]));
    // The new spans enter fSpans before packing can run: packing rebuilds the block from fSpans
    // alone, and spans still waiting in added would point into the old one.
    fSpans.insert(fSpans.begin() + ptrdiff_t(first + common), added.begin(), added.end());
    PackIfWasteful();
}

void TLineStore::Erase(size_t first, size_t count)
{
    auto from = fSpans.begin() + ptrdiff_t(first);
    // Runs before the spans are erased, since a long line's footprint is read through its span.
    for (auto it = from; it != from + ptrdiff_t(count); ++it)
        Forget(*it);
    fSpans.erase(from, from + ptrdiff_t(count));
    PackIfWasteful();
}

void TLineStore::PackIfWasteful()
{
    size_t waste = fUsed - fLive;
    // With 3 MiB used and 2 MiB live, the 1 MiB of waste stays; with 1 MiB live, the 2 MiB of
    // waste is packed away. While packing, both blocks exist at once.
    if (waste < kPackFloor || waste < fLive)
        return;
    TLineStore packed(*this);
    *this = std::move(packed);
}

std::vector<std::string> TLineStore::ToVector() const
{
    std::vector<std::string> lines;
    lines.reserve(size());
    for (std::string_view line : *this)
        lines.emplace_back(line);
    return lines;
}

bool operator==(const TLineStore& a, const TLineStore& b)
{
    // Compares the text line by line, so stores with different waste or layout can be equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

bool operator==(const TLineStore& a, const std::vector<std::string>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](std::string_view x, const std::string& y) { return x == y; });
}
