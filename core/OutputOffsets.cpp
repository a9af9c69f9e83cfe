/*
 * Keeps a map from output name to milliseconds and stores it as two parallel lists in one archive
 * file. Kept reads the map from the settings, and Keep reads it again, changes one entry and
 * writes the whole map back.
 */
#include "core/OutputOffsets.h"

#include <app/Message.h>
#include <storage/Entry.h>

#include "framework/TVLMix.h"

namespace {

constexpr const char* kOutputField = "Output";
constexpr const char* kOffsetField = "Offset";
constexpr const char* kFolder = "VorlaneE";

bool offsets_entry(BEntry* entry)
{
    return tovali::get_entry(TOutputOffsets::kFileName, entry, tovali::BASE_DIR_SETTINGS, kFolder);
}

} // namespace

bool TOutputOffsets::Archive(BMessage* archive)
{
    bool ok = TArchivable::Archive(archive);
    // The two fields are matched by index alone, so each turn adds one item to both.
    for (const auto& [output, offset] : fOffsets) {
        ok &= archive->AddString(kOutputField, output.c_str()) == B_OK;
        ok &= archive->AddInt32(kOffsetField, offset) == B_OK;
    }
    return ok;
}

// Pairs are laid over what the map already holds, and a name that occurs twice keeps its last
// offset.
bool TOutputOffsets::Unarchive(const BMessage& archive)
{
    bool ok = TArchivable::Unarchive(archive);
    std::string output;
    int32 offset = 0;
    // Pairs are read while both halves are there; a damaged file keeps what it
    // holds whole.
    for (int32 i = 0; FindString(archive, kOutputField, i, &output) == B_OK
         && FindInt32(archive, kOffsetField, i, &offset) == B_OK;
         i++)
        fOffsets[output] = offset;
    return ok;
}

int32 TOutputOffsets::OffsetOf(const std::string& output) const
{
    // find is used because operator[] would add an entry for an unknown output, and cannot be
    // called on a const map.
    auto found = fOffsets.find(output);
    return found != fOffsets.end() ? found->second : 0;
}

void TOutputOffsets::Set(const std::string& output, int32 offset)
{
    fOffsets[output] = offset;
}

TOutputOffsets TOutputOffsets::Kept()
{
    TOutputOffsets offsets;
    BEntry entry;
    if (offsets_entry(&entry) && entry.Exists())
        offsets.Load(entry);
    return offsets;
}

bool TOutputOffsets::Keep(const std::string& output, int32 offset)
{
    TOutputOffsets offsets = Kept();
    offsets.Set(output, offset);
    BEntry entry;
    return offsets_entry(&entry) && offsets.Save(entry);
}
