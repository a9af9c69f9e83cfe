#pragma once

#include <map>
#include <string>
#include <support/SupportDefs.h>

#include "framework/Archivable.h"

// The user's own delay as the tap test measured it, one for each audio output
// the player names (a name it does not give is an output of its own): how many
// milliseconds after a sound the user's key goes down. Every stamp is taken
// that much before its key, besides the time difference "TmDf".
class TOutputOffsets : public tovali::TArchivable {
public:
    bool Archive(BMessage* archive) override;
    bool Unarchive(const BMessage& archive) override;

    // 0 for an output never measured.
    int32 OffsetOf(const std::string& output) const;
    void Set(const std::string& output, int32 offset);

    // The offsets kept in the editor's settings; none when there are none or
    // they cannot be read.
    static TOutputOffsets Kept();
    // Keeps the offset of one output beside the others; false when it cannot
    // be written, the file then as it was.
    static bool Keep(const std::string& output, int32 offset);

    static constexpr const char* kFileName = "VorlaneE_OutputOffsets.arc";

private:
    std::map<std::string, int32> fOffsets;
};
