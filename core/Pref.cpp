/*
 * Carries the preferences between the fields and a message with one short key for each. Archive
 * and Unarchive treat the general keys themselves and pass the appearance keys to a second pair,
 * which can also be called alone. Reading goes on past a missing or unusable key, so a false
 * result can still mean that other fields were updated. A new preference needs its key in both
 * directions.
 */
#include "core/Pref.h"

#include <app/Message.h>
#include <cstring>
#include <interface/Window.h>

#include "core/VorlaneShared.h"

namespace {

// Stores the four bytes of the color as they lie in memory, which is the form FindColor copies
// back.
status_t add_color(BMessage* archive, const char* name, rgb_color color)
{
    return archive->AddData(name, B_RAW_TYPE, &color, sizeof color, true, 1);
}

} // namespace

TPref::TPref() = default;

void TPref::SetFontFamily(const char* family)
{
    // Counting stops one byte past the limit, so 65 means too long however long the name is.
    size_t length = strnlen(family, kFontFamilyLength + 1);
    if (length > kFontFamilyLength) {
        length = kFontFamilyLength;
        // family[length] is the first byte left out. While it is a UTF-8 continuation byte (binary
        // 10xxxxxx), the cut would fall inside a character and moves back. For a three-byte
        // character at bytes 63 to 65, byte 64 is a continuation and byte 63 is not, so 63 bytes
        // are kept and the whole character goes.
        while (length > 0 && (uint8(family[length]) & 0xC0) == 0x80)
            length--;
    }
    std::memcpy(fontFamily, family, length);
    fontFamily[length] = '\0';
}

bool TPref::Archive(BMessage* archive)
{
    bool ok = TArchivable::Archive(archive);
    ok &= archive->AddBool("SoTp", stayOnTop) == B_OK;
    ok &= archive->AddInt32("FntL", fntL) == B_OK;
    ok &= archive->AddInt32("REnc", readEncoding) == B_OK;
    ok &= archive->AddInt64("MTmI", timerInterval) == B_OK;
    ok &= archive->AddString("LLTF", langFile.c_str()) == B_OK;
    ok &= ArchiveAppearance(archive);
    ok &= archive->AddBool("DbBf", dbBf) == B_OK;
    ok &= archive->AddBool("STlB", showToolBar) == B_OK;
    ok &= archive->AddInt32("WCRT", writeCRType) == B_OK;
    ok &= archive->AddInt32("WEnc", writeEncoding) == B_OK;
    ok &= archive->AddInt32("TmDf", timeOffset) == B_OK;
    return ok;
}

bool TPref::ArchiveAppearance(BMessage* archive)
{
    bool ok = TArchivable::Archive(archive);
    ok &= archive->AddBool("AAli", antiAlias) == B_OK;
    ok &= archive->AddBool("UAFr", activeFrame) == B_OK;
    ok &= archive->AddBool("UBGI", ubgi) == B_OK;
    ok &= archive->AddString("FntF", fontFamily) == B_OK;
    ok &= archive->AddInt32("ImgA", imgA) == B_OK;
    ok &= archive->AddFloat("FntS", fontSize) == B_OK;
    ok &= add_color(archive, "ABCl", activeBackColor) == B_OK;
    ok &= add_color(archive, "AFCl", activeFrameColor) == B_OK;
    ok &= add_color(archive, "ALCl", activeTextColor) == B_OK;
    ok &= add_color(archive, "BGCl", backgroundColor) == B_OK;
    ok &= add_color(archive, "LyCl", lyricsColor) == B_OK;
    ok &= archive->AddString("BGIF", bgif.c_str()) == B_OK;
    return ok;
}

bool TPref::Unarchive(const BMessage& archive)
{
    bool ok = TArchivable::Unarchive(archive);
    // The &= operator does not short-circuit, so each key is looked up even after an earlier one
    // failed. A message with only some of the keys therefore updates those fields and returns
    // false.
    ok &= FindBool(archive, "SoTp", &stayOnTop) == B_OK;
    ok &= FindInt32(archive, "FntL", &fntL) == B_OK;
    ok &= FindInt32(archive, "REnc", &readEncoding) == B_OK;
    ok &= FindInt64(archive, "MTmI", &timerInterval) == B_OK;
    ok &= FindString(archive, "LLTF", &langFile) == B_OK;
    ok &= UnarchiveAppearance(archive);
    ok &= FindBool(archive, "DbBf", &dbBf) == B_OK;
    ok &= FindBool(archive, "STlB", &showToolBar) == B_OK;
    ok &= FindInt32(archive, "WCRT", &writeCRType) == B_OK;
    ok &= FindInt32(archive, "WEnc", &writeEncoding) == B_OK;
    ok &= FindInt32(archive, "TmDf", &timeOffset) == B_OK;
    return ok;
}

bool TPref::UnarchiveAppearance(const BMessage& archive)
{
    bool ok = TArchivable::Unarchive(archive);
    ok &= FindBool(archive, "AAli", &antiAlias) == B_OK;
    ok &= FindBool(archive, "UAFr", &activeFrame) == B_OK;
    ok &= FindBool(archive, "UBGI", &ubgi) == B_OK;
    ok &= FindFontFamily(archive);
    ok &= FindInt32(archive, "ImgA", &imgA) == B_OK;
    ok &= FindFloat(archive, "FntS", &fontSize) == B_OK;
    ok &= FindColor(archive, "ABCl", &activeBackColor);
    ok &= FindColor(archive, "AFCl", &activeFrameColor);
    ok &= FindColor(archive, "ALCl", &activeTextColor);
    ok &= FindColor(archive, "BGCl", &backgroundColor);
    ok &= FindColor(archive, "LyCl", &lyricsColor);
    ok &= FindString(archive, "BGIF", &bgif) == B_OK;
    return ok;
}

bool TPref::FindFontFamily(const BMessage& archive)
{
    const char* family = nullptr;
    if (FindString(archive, "FntF", &family) != B_OK)
        return false;
    // The pointer found belongs to the message, so the name is copied into the field's own buffer
    // here.
    SetFontFamily(family);
    return true;
}

bool TPref::FindColor(const BMessage& archive, const char* name, rgb_color* color) const
{
    const void* data = nullptr;
    ssize_t size = 0;
    // The size is tested before the copy, because memcpy would read past the end of a shorter
    // item. On failure the color keeps its value.
    if (FindData(archive, name, B_RAW_TYPE, &data, &size) != B_OK || size != sizeof *color)
        return false;
    std::memcpy(color, data, sizeof *color);
    return true;
}

void set_proper_feel(BWindow* window)
{
    // The preference is read once, at the call, so a window has to be passed here again after the
    // preference changes. gPref must already be set.
    window->SetFeel(gPref->stayOnTop ? B_FLOATING_ALL_WINDOW_FEEL : B_NORMAL_WINDOW_FEEL);
}
