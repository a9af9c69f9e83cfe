/*
 * Builds, applies, reverts, folds and stores line changes kept as byte differences. Apply and
 * Revert go through Replace to replace_joined_in, which joins the document's current lines, checks
 * that the expected bytes stand between prefix and suffix, swaps them and splits the result again.
 * Expand takes the same route on a copy to rebuild full lines, and AbsorbIn merges two steps from
 * those. Serialise and Deserialise share one field order, so a change to it has to be made in
 * both.
 */
#include "editor/JournalStep.h"

#include <algorithm>
#include <cstring>

namespace {

// A record: kind, line, first, removed count, inserted count, fold key (4 bytes
// each but the kind's 1), prefix and suffix (8 each), then each kept side as an
// 8-byte length and its bytes; all little-endian.
constexpr size_t kFixedBytes = 1 + 4 * 5 + 8 * 2;

template <typename Integer>
void put(std::string* out, Integer value)
{
    // Shifting gives the same record on any host byte order. A negative int32 is sign-extended and
    // only its low four bytes are written, so -1 goes out as four 0xFF bytes.
    for (size_t i = 0; i < sizeof(Integer); i++)
        out->push_back(char(uint8(uint64(value) >> (8 * i))));
}

// Reads without a bounds check: the caller makes sure that sizeof(Integer) bytes remain at *at.
template <typename Integer>
Integer get(std::string_view bytes, size_t* at)
{
    uint64 value = 0;
    for (size_t i = 0; i < sizeof(Integer); i++)
        value |= uint64(uint8(bytes[*at + i])) << (8 * i);
    *at += sizeof(Integer);
    return Integer(value);
}

bool get_side(std::string_view bytes, size_t* at, std::string* side)
{
    if (bytes.size() - *at < 8)
        return false;
    uint64 length = get<uint64>(bytes, at);
    // Compared with the bytes left, since adding a huge length to *at could wrap around and pass.
    if (length > bytes.size() - *at)
        return false;
    side->assign(bytes.substr(*at, size_t(length)));
    *at += size_t(length);
    return true;
}

size_t heap_bytes(const std::string& text)
{
    // Text short enough to sit inside the string object is already counted by
    // sizeof(TJournalStep); a larger capacity means a heap block, with one byte more for the
    // terminator.
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

} // namespace

namespace {

template <typename Iterator>
std::string join_range(Iterator first, Iterator last)
{
    size_t size = 0;
    for (auto it = first; it != last; ++it)
        size += std::string_view(*it).size() + 1;
    std::string joined;
    joined.reserve(size);
    for (auto it = first; it != last; ++it) {
        if (it != first)
            joined += '\n';
        joined += *it;
    }
    return joined;
}

// Puts replacement in place of the count lines at first. Lines that stay as
// they were keep their storage; only the count changes move the lines after
// them.
void put_lines(TLineVector* lines, int32 first, int32 count, TLineVector replacement)
{
    int32 toCount = int32(replacement.size());
    int32 common = std::min(count, toCount);
    for (int32 i = 0; i < common; i++) {
        if ((*lines)[size_t(first + i)] != replacement[size_t(i)])
            (*lines)[size_t(first + i)] = std::move(replacement[size_t(i)]);
    }
    // Past common only one side has lines left: replacing 3 lines by 5 overwrites 3 and inserts 2,
    // replacing 5 by 3 erases 2.
    auto tail = lines->begin() + first + common;
    if (count > toCount)
        lines->erase(tail, tail + (count - toCount));
    else
        lines->insert(tail, std::make_move_iterator(replacement.begin() + common),
            std::make_move_iterator(replacement.end()));
}

void put_lines(TLineStore* lines, int32 first, int32 count, const TLineVector& replacement)
{
    lines->Replace(size_t(first), size_t(count), replacement);
}

template <typename Lines>
bool replace_joined_in(Lines* lines, int32 first, int32 count, std::pair<uint64, uint64> shared,
    const std::string& from, const std::string& to, int32 toCount)
{
    auto [prefix, suffix] = shared;
    if (first < 0 || count < 0 || size_t(first) > lines->size()
        || size_t(count) > lines->size() - size_t(first))
        return false;
    auto begin = lines->begin() + first;
    std::string joined = join_range(begin, begin + count);
    // The order matters: suffix is compared only once prefix is known to fit, so no unsigned
    // subtraction wraps. The middle must then equal from in length and in bytes.
    if (prefix > joined.size() || suffix > joined.size() - prefix
        || joined.size() - prefix - suffix != from.size()
        || joined.compare(size_t(prefix), from.size(), from) != 0)
        return false;
    joined.replace(size_t(prefix), from.size(), to);
    TLineVector replacement;
    // Splitting comes before the first write to lines, so a count that does not fit leaves them
    // untouched.
    if (!split_lines(joined, toCount, &replacement))
        return false;
    put_lines(lines, first, count, std::move(replacement));
    return true;
}

} // namespace

std::string join_lines(TLineVector::const_iterator first, TLineVector::const_iterator last)
{
    return join_range(first, last);
}

std::string join_lines(TLineStore::const_iterator first, TLineStore::const_iterator last)
{
    return join_range(first, last);
}

bool split_lines(std::string_view text, int32 count, TLineVector* lines)
{
    lines->clear();
    // No lines and one empty line both join to an empty text; only count tells them apart.
    if (count == 0)
        return text.empty();
    if (std::count(text.begin(), text.end(), '\n') != count - 1)
        return false;
    lines->reserve(size_t(count));
    for (size_t start = 0;;) {
        size_t end = text.find('\n', start);
        lines->emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

TJournalStep::TJournalStep(TStepKind kind, int32 line, int32 first, const TLineVector& removed,
    const TLineVector& inserted, uint32 foldKey)
    : fKind(kind),
      fLine(line),
      fFirst(first),
      fRemovedCount(int32(removed.size())),
      fInsertedCount(int32(inserted.size())),
      fFoldKey(foldKey)
{
    std::string from = join_lines(removed.begin(), removed.end());
    std::string to = join_lines(inserted.begin(), inserted.end());
    size_t shortest = std::min(from.size(), to.size());
    size_t prefix = size_t(std::mismatch(from.begin(), from.begin() + ptrdiff_t(shortest),
        to.begin()).first - from.begin());
    // The suffix may use only what the prefix left of the shorter text, or the two would overlap.
    // From "aa" to "aaa" the prefix is 2 and the suffix 0, which keeps "" as removed and "a" as
    // inserted.
    size_t suffix = size_t(std::mismatch(from.rbegin(), from.rbegin() + ptrdiff_t(shortest - prefix),
        to.rbegin()).first - from.rbegin());
    fPrefix = prefix;
    fSuffix = suffix;
    fRemoved = from.substr(prefix, from.size() - prefix - suffix);
    fInserted = to.substr(prefix, to.size() - prefix - suffix);
}

bool TJournalStep::ChangesNothing() const
{
    // The counts are compared too, because replacing no line by one empty line leaves both kept
    // texts empty yet changes the document.
    return fRemovedCount == fInsertedCount && fRemoved == fInserted;
}

bool TJournalStep::Apply(TLineVector* lines) const
{
    return Replace(lines, fRemovedCount, fRemoved, fInserted, fInsertedCount);
}

// Swaps the two sides; prefix and suffix hold for both directions.
bool TJournalStep::Revert(TLineVector* lines) const
{
    return Replace(lines, fInsertedCount, fInserted, fRemoved, fRemovedCount);
}

bool TJournalStep::Apply(TLineStore* lines) const
{
    return Replace(lines, fRemovedCount, fRemoved, fInserted, fInsertedCount);
}

bool TJournalStep::Revert(TLineStore* lines) const
{
    return Replace(lines, fInsertedCount, fInserted, fRemoved, fRemovedCount);
}

template <typename Lines>
bool TJournalStep::Replace(Lines* lines, int32 count, const std::string& from,
    const std::string& to, int32 toCount) const
{
    return replace_joined(lines, fFirst, count, {fPrefix, fSuffix}, from, to, toCount);
}

bool replace_joined(TLineVector* lines, int32 first, int32 count, std::pair<uint64, uint64> shared,
    const std::string& from, const std::string& to, int32 toCount)
{
    return replace_joined_in(lines, first, count, shared, from, to, toCount);
}

bool replace_joined(TLineStore* lines, int32 first, int32 count, std::pair<uint64, uint64> shared,
    const std::string& from, const std::string& to, int32 toCount)
{
    return replace_joined_in(lines, first, count, shared, from, to, toCount);
}

bool TJournalStep::Expand(const TLineVector& lines, bool applied, TLineVector* removed,
    TLineVector* inserted) const
{
    return ExpandIn(lines, applied, removed, inserted);
}

bool TJournalStep::Expand(const TLineStore& lines, bool applied, TLineVector* removed,
    TLineVector* inserted) const
{
    return ExpandIn(lines, applied, removed, inserted);
}

template <typename Lines>
bool TJournalStep::ExpandIn(const Lines& lines, bool applied, TLineVector* removed,
    TLineVector* inserted) const
{
    int32 count = applied ? fInsertedCount : fRemovedCount;
    if (fFirst < 0 || size_t(fFirst) > lines.size() || size_t(count) > lines.size() - size_t(fFirst))
        return false;
    // The side the document holds now is copied straight from it. The other starts as the same
    // copy and has its differing bytes exchanged, which also checks that the lines really hold the
    // present side.
    TLineVector* present = applied ? inserted : removed;
    TLineVector* other = applied ? removed : inserted;
    present->assign(lines.begin() + fFirst, lines.begin() + fFirst + count);
    *other = *present;
    return replace_joined(other, 0, count, {fPrefix, fSuffix}, applied ? fInserted : fRemoved,
        applied ? fRemoved : fInserted, applied ? fRemovedCount : fInsertedCount);
}

bool TJournalStep::Absorb(const TJournalStep& next, const TLineVector& lines)
{
    return AbsorbIn(next, lines);
}

bool TJournalStep::Absorb(const TJournalStep& next, const TLineStore& lines)
{
    return AbsorbIn(next, lines);
}

template <typename Lines>
bool TJournalStep::AbsorbIn(const TJournalStep& next, const Lines& lines)
{
    int32 end = fFirst + fInsertedCount;
    int32 nextEnd = next.fFirst + next.fRemovedCount;
    // Both ranges are counted in the document with this step done. Ranges that only adjoin still
    // fold: with end at 3, a next step starting at 3 goes on, one starting at 4 does not.
    if (next.fFirst > end || nextEnd < fFirst)
        return false;
    TLineVector removed, inserted, nextRemoved, nextInserted;
    if (!Expand(lines, true, &removed, &inserted)
        || !next.Expand(lines, false, &nextRemoved, &nextInserted))
        return false;
    int32 before = std::max(0, fFirst - next.fFirst);
    int32 after = std::max(0, nextEnd - end);
    TLineVector allRemoved(nextRemoved.begin(), nextRemoved.begin() + before);
    allRemoved.insert(allRemoved.end(), removed.begin(), removed.end());
    allRemoved.insert(allRemoved.end(), nextRemoved.end() - after, nextRemoved.end());
    int32 keptHead = std::max(0, next.fFirst - fFirst);
    int32 keptTail = std::min(fInsertedCount, nextEnd - fFirst);
    TLineVector allInserted(inserted.begin(), inserted.begin() + keptHead);
    allInserted.insert(allInserted.end(), nextInserted.begin(), nextInserted.end());
    allInserted.insert(allInserted.end(), inserted.begin() + keptTail, inserted.end());
    *this = TJournalStep(next.fKind, next.fLine, std::min(fFirst, next.fFirst), allRemoved,
        allInserted, next.fFoldKey);
    return true;
}

size_t TJournalStep::MemoryBytes() const
{
    return sizeof(TJournalStep) + heap_bytes(fRemoved) + heap_bytes(fInserted);
}

void TJournalStep::Serialise(std::string* out) const
{
    out->push_back(char(fKind));
    put(out, fLine);
    put(out, fFirst);
    put(out, fRemovedCount);
    put(out, fInsertedCount);
    put(out, fFoldKey);
    put(out, fPrefix);
    put(out, fSuffix);
    put(out, uint64(fRemoved.size()));
    out->append(fRemoved);
    put(out, uint64(fInserted.size()));
    out->append(fInserted);
}

bool TJournalStep::Deserialise(std::string_view bytes, TJournalStep* step, size_t* used)
{
    // This one size test covers the fixed fields read below; get_side checks the rest. The kind is
    // tested before it is cast to the enum.
    if (bytes.size() < kFixedBytes || uint8(bytes[0]) >= kStepKindCount)
        return false;
    TJournalStep read;
    size_t at = 1;
    read.fKind = TStepKind(uint8(bytes[0]));
    read.fLine = get<int32>(bytes, &at);
    read.fFirst = get<int32>(bytes, &at);
    read.fRemovedCount = get<int32>(bytes, &at);
    read.fInsertedCount = get<int32>(bytes, &at);
    read.fFoldKey = get<uint32>(bytes, &at);
    read.fPrefix = get<uint64>(bytes, &at);
    read.fSuffix = get<uint64>(bytes, &at);
    // Negative values would turn huge when cast to size_t later. Reading into a local leaves *step
    // and *used alone on failure.
    if (read.fFirst < 0 || read.fRemovedCount < 0 || read.fInsertedCount < 0
        || !get_side(bytes, &at, &read.fRemoved) || !get_side(bytes, &at, &read.fInserted))
        return false;
    *step = std::move(read);
    *used = at;
    return true;
}
