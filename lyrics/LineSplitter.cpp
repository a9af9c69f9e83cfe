#include "lyrics/LineSplitter.h"

#include <cstring>

void LineSplitter::Add(std::string_view piece)
{
    const char* start = piece.data();
    const char* const end = start + piece.size();
    while (start < end) {
        const char* lf = static_cast<const char*>(std::memchr(start, '\n', size_t(end - start)));
        if (lf == nullptr) {
            fPartial.append(start, end);
            return;
        }
        if (fPartial.empty()) {
            fLines->emplace_back(start, lf);
        } else {
            fPartial.append(start, lf);
            fLines->push_back(std::move(fPartial));
            fPartial.clear();
        }
        start = lf + 1;
    }
}

void LineSplitter::Finish()
{
    if (!fPartial.empty())
        fLines->push_back(std::move(fPartial));
    fPartial.clear();
}
