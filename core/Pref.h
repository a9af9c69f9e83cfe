#pragma once

#include <interface/GraphicsDefs.h>
#include <string>

#include "framework/Archivable.h"

// The preferences shared by the editor and the lyrics Displayer, kept in one
// archive file that the Displayer writes. Absent keys leave fields as they are,
// so a change notice carrying only some keys updates only those fields.
class BWindow;

class TPref : public tovali::TArchivable {
public:
    // The longest font family name held, without its terminating NUL.
    static constexpr size_t kFontFamilyLength = 64;

    // Every field at its default.
    TPref();

    bool Archive(BMessage* archive) override;
    bool Unarchive(const BMessage& archive) override;
    // The twelve keys of the edit views' appearance, "AAli" to "BGIF".
    virtual bool ArchiveAppearance(BMessage* archive);
    virtual bool UnarchiveAppearance(const BMessage& archive);

    // Stores at most kFontFamilyLength bytes of family, cut before a character
    // that would not fit whole.
    void SetFontFamily(const char* family);

    bool stayOnTop = false;              // "SoTp"
    int32 fntL = 0;                      // "FntL", the Displayer's
    int32 readEncoding = 4;              // "REnc": 4 detects when reading
    int64 timerInterval = 25000;         // "MTmI", microseconds
    std::string langFile = "English.llt"; // "LLTF"
    bool antiAlias = true;               // "AAli"
    bool activeFrame = true;             // "UAFr": frame the current line
    bool ubgi = false;                   // "UBGI", the Displayer's
    char fontFamily[kFontFamilyLength + 1] = "Haru"; // "FntF"
    int32 imgA = 0;                      // "ImgA", the Displayer's
    float fontSize = 12.0f;              // "FntS", points
    rgb_color activeBackColor = {51, 51, 0, 255};      // "ABCl"
    rgb_color activeFrameColor = {255, 255, 153, 255}; // "AFCl"
    rgb_color activeTextColor = {255, 255, 204, 255};  // "ALCl"
    rgb_color backgroundColor = {0, 0, 0, 255};        // "BGCl"
    rgb_color lyricsColor = {255, 255, 255, 255};      // "LyCl"
    std::string bgif;                    // "BGIF", the Displayer's
    bool dbBf = true;                    // "DbBf", the Displayer's
    bool showToolBar = true;             // "STlB"
    int32 writeCRType = 0;               // "WCRT": line end of a new document
    int32 writeEncoding = 0;             // "WEnc": encoding of a new document
    int32 timeOffset = 0;                // "TmDf": milliseconds added when stamping

private:
    // A longer stored family is cut to kFontFamilyLength bytes.
    bool FindFontFamily(const BMessage& archive);
    // Takes exactly four bytes of 'RAWT' data; anything else counts as absent.
    bool FindColor(const BMessage& archive, const char* name, rgb_color* color) const;
};

// Floats the window above all windows when the stay-on-top preference is on,
// else gives it the normal feel.
void set_proper_feel(BWindow* window);
