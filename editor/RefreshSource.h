#pragma once

#include <support/SupportDefs.h>

// Something the editor shows that changes by itself as the song plays (the
// position, the sung line, a strip of the song's sound): it tells the refresh
// schedule when it next changes, so that the editor wakes only then.
class TRefreshSource {
public:
    // The first song time after heard, in milliseconds, at which what this
    // shows changes while the song plays on; kNoChange when it stays as it is.
    virtual int32 NextChange(int32 heard) const = 0;

    static constexpr int32 kNoChange = -1;

protected:
    ~TRefreshSource() = default;
};
