/*
 * Describes a font by family, style, face bits, size and flags, and passes measuring and family
 * lookups to the shared text engine. Style name and face bits describe the same thing twice, so
 * the setters derive one from the other: a new style sets the face, a new face rewrites the style.
 * Names are held in fixed buffers, filled through one helper that cuts them to fit.
 */
#include <interface/Font.h>

#include <cstring>
#include <interface/render/TextEngine.h>
#include <strings.h>

namespace {

// Copies at most 63 bytes and then the terminator, which fills a font_family or font_style
// exactly; a longer name is cut.
void copy_name(char* to, const char* from)
{
    size_t length = strnlen(from, B_FONT_FAMILY_LENGTH);
    std::memcpy(to, from, length);
    to[length] = '\0';
}

// Searches without regard to case, so "Bold Oblique" gives 0x20 | 0x01 = 0x21. A style with
// neither trait, such as "Book", counts as regular.
uint16 face_of_style(const char* style)
{
    bool bold = strcasestr(style, "bold") != nullptr;
    bool italic = strcasestr(style, "italic") != nullptr || strcasestr(style, "oblique") != nullptr;
    uint16 face = (bold ? B_BOLD_FACE : 0) | (italic ? B_ITALIC_FACE : 0);
    return face == 0 ? uint16(B_REGULAR_FACE) : face;
}

BFont make_font(const char* family, const char* style, float size)
{
    BFont font;
    font.SetFamilyAndStyle(family, style);
    font.SetSize(size);
    return font;
}

const BFont sPlainFont = make_font("DejaVu Sans", "Book", 12.0f);
const BFont sBoldFont = make_font("DejaVu Sans", "Bold", 12.0f);
const BFont sFixedFont = make_font("DejaVu Sans Mono", "Book", 12.0f);

} // namespace

// These addresses are fixed before any constructor runs, but the fonts behind them are built
// during static initialisation, so static initialisers in other files can't count on their
// contents.
const BFont* be_plain_font = &sPlainFont;
const BFont* be_bold_font = &sBoldFont;
const BFont* be_fixed_font = &sFixedFont;

int32 count_font_families()
{
    return int32(kit::TextEngine::Instance().Families().size());
}

status_t get_font_family(int32 index, font_family* name)
{
    // The list is fetched anew on each call, so an index holds only while the installed families
    // stay the same.
    std::vector<std::string> families = kit::TextEngine::Instance().Families();
    if (name == nullptr || index < 0 || size_t(index) >= families.size())
        return B_BAD_INDEX;
    copy_name(*name, families[size_t(index)].c_str());
    return B_OK;
}

status_t get_used_font_family(const char* family, font_family* used)
{
    if (family == nullptr || used == nullptr)
        return B_BAD_VALUE;
    copy_name(*used, kit::TextEngine::Instance().UsedFamily(family).c_str());
    return B_OK;
}

BFont::BFont()
{
    copy_name(fFamily, "DejaVu Sans");
    copy_name(fStyle, "Book");
}

BFont::BFont(const BFont* font) : BFont()
{
    if (font != nullptr)
        *this = *font;
}

// A null argument leaves its part as it was. The names aren't checked against the installed fonts,
// and a new style replaces all the face bits.
status_t BFont::SetFamilyAndStyle(const char* family, const char* style)
{
    if (family != nullptr)
        copy_name(fFamily, family);
    if (style != nullptr) {
        copy_name(fStyle, style);
        fFace = face_of_style(style);
    }
    return B_OK;
}

status_t BFont::SetFamilyAndFace(const char* family, uint16 face)
{
    if (family != nullptr)
        copy_name(fFamily, family);
    SetFace(face);
    return B_OK;
}

void BFont::GetFamilyAndStyle(font_family* family, font_style* style) const
{
    if (family != nullptr)
        copy_name(*family, fFamily);
    if (style != nullptr)
        copy_name(*style, fStyle);
}

void BFont::SetSize(float size)
{
    if (size > 0)
        fSize = size;
}

void BFont::SetFace(uint16 face)
{
    // Bold or italic excludes the regular bit: 0x60 becomes 0x20. With neither, the face becomes
    // plain regular and other bits are dropped: 0x02 becomes 0x40.
    fFace = (face & (B_BOLD_FACE | B_ITALIC_FACE)) != 0 ? uint16(face & ~B_REGULAR_FACE)
                                                        : uint16(B_REGULAR_FACE);
    SetStyleFromFace();
}

void BFont::SetStyleFromFace()
{
    bool bold = (fFace & B_BOLD_FACE) != 0;
    bool italic = (fFace & B_ITALIC_FACE) != 0;
    copy_name(fStyle, bold && italic ? "Bold Italic" : bold ? "Bold" : italic ? "Italic" : "Regular");
}

void BFont::GetHeight(font_height* height) const
{
    if (height != nullptr)
        *height = kit::TextEngine::Instance().Metrics(*this);
}

float BFont::StringWidth(const char* string) const
{
    return string != nullptr ? StringWidth(string, int32(std::strlen(string))) : 0;
}

float BFont::StringWidth(const char* string, int32 length) const
{
    if (string == nullptr || length <= 0)
        return 0;
    return kit::TextEngine::Instance().Width(*this, string, length);
}

void BFont::CopyProperties(const BFont& from, uint32 mask)
{
    if (mask & B_FONT_FAMILY_AND_STYLE) {
        copy_name(fFamily, from.fFamily);
        copy_name(fStyle, from.fStyle);
        fFace = from.fFace;
    }
    if (mask & B_FONT_SIZE)
        fSize = from.fSize;
    // Family and style already brought the face along; calling SetFace as well would rewrite the
    // style name, turning "Book" into "Regular".
    if ((mask & B_FONT_FACE) && !(mask & B_FONT_FAMILY_AND_STYLE))
        SetFace(from.fFace);
    if (mask & B_FONT_FLAGS)
        fFlags = from.fFlags;
}

// Style names are compared exactly, so "Book" and "Regular" differ even with equal face bits.
bool BFont::operator==(const BFont& other) const
{
    return std::strcmp(fFamily, other.fFamily) == 0 && std::strcmp(fStyle, other.fStyle) == 0
        && fSize == other.fSize && fFace == other.fFace && fFlags == other.fFlags;
}
