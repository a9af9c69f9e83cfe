#include "lyrics/LineSplitter.h"

#include <cstring>

#include "lyrics/LineStore.h"

namespace {

// The first byte in start..end, or end where there is none.
const char* find(const char* start, const char* end, char byte)
{
    const void* found = std::memchr(start, byte, size_t(end - start));
    return found != nullptr ? static_cast<const char*>(found) : end;
}

} // namespace

template <typename Lines>
void BasicLineSplitter<Lines>::Add(std::string_view piece)
{
    if (piece.empty())
        return;
    const char* start = piece.data();
    const char* const end = start + piece.size();
    // The next LF and CR at or after start, each looked for again only once
    // start has passed it.
    const char* lf = find(start, end, '\n');
    const char* cr = fCR == CR::kKeep ? end : find(start, end, '\r');
    while (start < end) {
        if (lf < start)
            lf = find(start, end, '\n');
        if (cr < start)
            cr = find(start, end, '\r');
        if (fCR == CR::kEndsLine && cr < lf) {
            Take(start, cr, true);
            start = cr + 1;
            continue;
        }
        const bool ends = lf < end;
        // Every CR before the line end is left out; the usual one stands just
        // before the LF.
        while (cr < lf && cr + 1 != lf) {
            Take(start, cr, false);
            start = cr + 1;
            cr = find(start, end, '\r');
        }
        Take(start, cr < lf ? cr : lf, ends);
        if (!ends)
            return;
        start = lf + 1;
    }
}

template <typename Lines>
void BasicLineSplitter<Lines>::Take(const char* from, const char* to, bool ends)
{
    if (!ends) {
        fPartial.append(from, to);
        return;
    }
    if (fPartial.empty()) {
        fLines->emplace_back(from, to);
        return;
    }
    fPartial.append(from, to);
    fLines->push_back(std::move(fPartial));
    fPartial.clear();
}

template <typename Lines>
void BasicLineSplitter<Lines>::Finish()
{
    if (!fPartial.empty())
        fLines->push_back(std::move(fPartial));
    fPartial.clear();
}

template class BasicLineSplitter<std::list<std::string>>;
template class BasicLineSplitter<TLineStore>;
