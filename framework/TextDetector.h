#pragma once

#include <cstddef>
#include <support/SupportDefs.h>

namespace tovali {

// What detect_cr_type and detect_charset decide, over a text that arrives in
// pieces: the counts they make carry over from one piece to the next, so that
// any cut gives the same answer as the whole text.
class TextDetector {
public:
    // What the detector looks for: each scan it leaves out is time saved.
    enum class Looks { kLineEnds, kCharset, kLineEndsAndCharset };

    explicit TextDetector(Looks looks = Looks::kLineEndsAndCharset)
        : fCountLineEnds(looks != Looks::kCharset),
          fScanCharset(looks != Looks::kLineEnds)
    {
    }

    // Takes the next bytes of the text. A zero byte ends the text: it and every
    // byte after it, in this call or a later one, are left out. Returns how many
    // bytes belong to the text.
    size_t Add(const char* bytes, size_t size);
    bool Ended() const { return fEnded; }

    // The answers for the text taken so far, as if it ended here; each only of
    // a detector that looks for it.
    int32 CRType() const;
    uint32 Charset() const;

private:
    void CountLineEnds(const char* bytes, size_t size);
    void ScanCharset(const uint8* p, const uint8* end);

    size_t fLineFeeds = 0;
    size_t fCarriageReturns = 0;
    size_t fBadSequences = 0;
    // Bytes a lead byte announced that the text has not yet brought.
    int fAnnounced = 0;
    bool fEscape = false;
    bool fEnded = false;
    bool fCountLineEnds;
    bool fScanCharset;
};

} // namespace tovali
