/*
 * Holds an INI text in memory as a list of sections, answers typed reads and writes against the
 * current one, and writes the text back as a whole. SetTo first flushes and drops what was
 * attached, then Init sizes the buffers and runs Load, which cuts the stream into lines with
 * ReadLine and hands them to ParseLine. Writing a value changes only memory and sets fModified;
 * Flush then builds the canonical text and either replaces the owned file or overwrites the
 * caller's stream. fCurrent points into fSections, so code that removes sections must reset it.
 */
#include "framework/IniFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <storage/Directory.h>
#include <storage/Entry.h>
#include <storage/Path.h>
#include <sys/stat.h>
#include <support/DataIO.h>
#include <support/List.h>

#include "framework/CStringFunctions.h"
#include "framework/SafeFile.h"

namespace {

constexpr size_t kReadAheadSize = 4096;

// A fixed ASCII set, so the locale has no say; the terminating zero is not in it, which is what
// stops skip_white at the end of a text.
bool is_white(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const char* skip_white(const char* text)
{
    while (is_white(*text))
        text++;
    return text;
}

// A decimal integer with optional sign after leading white space; reading stops
// at the first character that does not belong to it. Out-of-range numbers give
// the nearest value of the type. Returns the text after the number, or null when
// the text does not begin with one.
template <typename Integer>
const char* parse_integer(const char* text, Integer* out)
{
    text = skip_white(text);
    bool negative = *text == '-';
    // The sign is taken by hand because from_chars reads no sign into an unsigned type; a second
    // sign, as in "--5", therefore makes the text no number.
    if (*text == '-' || *text == '+')
        text++;
    const char* end = text + strlen(text);
    using Unsigned = std::make_unsigned_t<Integer>;
    Unsigned magnitude = 0;
    auto [next, error] = std::from_chars(text, end, magnitude);
    // Returns before *out is touched, so the caller's value survives a text without a number; the
    // ReadValue overloads depend on this.
    if (next == text)
        return nullptr;
    // On overflow from_chars moves past the digits but leaves magnitude as it was, so the largest
    // value is put in for the limit below to cut.
    if (error == std::errc::result_out_of_range)
        magnitude = std::numeric_limits<Unsigned>::max();
    // The negative side reaches one further. For int32, "-3000000000" has magnitude 3000000000, is
    // cut to 2147483648 and becomes -2147483648; without the minus it becomes 2147483647.
    const Unsigned limit = negative ? Unsigned(std::numeric_limits<Integer>::max()) + 1u
                                    : Unsigned(std::numeric_limits<Integer>::max());
    if (magnitude > limit)
        magnitude = limit;
    *out = negative ? Integer(Unsigned(0) - magnitude) : Integer(magnitude);
    return next;
}

// A number too large or too small for a float reads as infinity or zero.
float out_of_range_float(const char* text, const char* end)
{
    bool negative = *text == '-';
    double wide = 0;
    // The wider type settles most cases: "1e60" fits a double but exceeds the largest float, so it
    // gives infinity, while "1e-60" narrows to zero.
    auto [next, error] = std::from_chars(text, end, wide);
    if (error != std::errc::result_out_of_range && next == end)
        return std::fabs(wide) > std::numeric_limits<float>::max()
            ? (negative ? -HUGE_VALF : HUGE_VALF) : float(wide);
    // Here even a double cannot hold the number, so the sign after the exponent letter decides:
    // "1e-400" gives zero, "1e400" infinity, each with the number's own sign.
    const char* exponent = std::find_if(text, end, [](char c) { return c == 'e' || c == 'E'; });
    bool tiny = exponent != end && exponent + 1 != end && exponent[1] == '-';
    if (tiny)
        return negative ? -0.0f : 0.0f;
    return negative ? -HUGE_VALF : HUGE_VALF;
}

// A decimal floating-point number after leading white space, read as far as it
// goes, whatever the process's locale; false when the text does not begin with one.
bool parse_float(const char* text, float* out)
{
    text = skip_white(text);
    // One sign at most: the reader below takes a minus of its own.
    if (*text == '+' && text[1] != '-')
        text++;
    float value = 0;
    auto [next, error] = std::from_chars(text, text + strlen(text), value);
    if (next == text)
        return false;
    *out = error == std::errc::result_out_of_range ? out_of_range_float(text, next) : value;
    return true;
}

} // namespace

// At least one byte per line keeps the n+1 buffers usable. With nothing attached there is no
// section, so reads fail and writes are dropped until ChangeSection makes one.
TIniFile::TIniFile(int n)
    : fLineLength(n < 1 ? 1 : n)
{
}

TIniFile::TIniFile(const entry_ref* ref, uint32 openMode, int n)
    : TIniFile(n)
{
    // The delegated constructor has already put the members in their empty state, which the Unset
    // inside SetTo needs. The status is dropped here; a caller who wants it calls SetTo itself.
    SetTo(ref, openMode, n);
}

TIniFile::TIniFile(const BEntry* entry, uint32 openMode, int n)
    : TIniFile(n)
{
    SetTo(entry, openMode, n);
}

TIniFile::TIniFile(const char* path, uint32 openMode, int n)
    : TIniFile(n)
{
    SetTo(path, openMode, n);
}

TIniFile::TIniFile(const BDirectory* dir, const char* name, uint32 openMode, int n)
    : TIniFile(n)
{
    SetTo(dir, name, openMode, n);
}

// The stream stays the caller's and must outlive this object or be detached with Unset, because
// the destructor may still write to it.
TIniFile::TIniFile(BPositionIO* stream, int n)
    : TIniFile(n)
{
    SetTo(stream, n);
}

TIniFile::~TIniFile()
{
    Flush(false);
    DestroyVar();
}

status_t TIniFile::AttachFile(const BEntry* entry, uint32 openMode, int n)
{
    // Must come first: pending changes of the earlier file are written through fFile and fPath,
    // which are both overwritten below.
    Unset();
    status_t result = fFile.SetTo(entry, openMode);
    off_t size = 0;
    const bool tooLarge = result == B_OK && fFile.GetSize(&size) == B_OK && size > kMaxTextSize;
    if (tooLarge)
        fFile.Unset();
    BPath path;
    if (entry != nullptr && entry->GetPath(&path) == B_OK)
        fPath = path.Path();
    fOpenMode = openMode;
    // Set even when opening failed: Load then reads nothing, and values can be kept in memory
    // although Flush will refuse to write them.
    fStream = &fFile;
    Init(n);
    // Init clears the flag, so the size found before loading is merged in afterwards; Load may
    // have set it too, for a text that turned out longer than its reported size.
    fTooLarge = fTooLarge || tooLarge;
    if (fTooLarge) {
        fFile.Unset();
        result = B_BAD_DATA;
    }
    return result;
}

status_t TIniFile::SetTo(const entry_ref* ref, uint32 openMode, int n)
{
    BEntry entry(ref);
    return AttachFile(&entry, openMode, n);
}

status_t TIniFile::SetTo(const BEntry* entry, uint32 openMode, int n)
{
    return AttachFile(entry, openMode, n);
}

status_t TIniFile::SetTo(const char* path, uint32 openMode, int n)
{
    BEntry entry(path);
    return AttachFile(&entry, openMode, n);
}

status_t TIniFile::SetTo(const BDirectory* dir, const char* name, uint32 openMode, int n)
{
    BEntry entry(dir, name);
    return AttachFile(&entry, openMode, n);
}

status_t TIniFile::SetTo(BPositionIO* stream, int n)
{
    Unset();
    fStream = stream;
    Init(n);
    return fTooLarge ? B_BAD_DATA : B_OK;
}

void TIniFile::Unset()
{
    // The flush needs the sections, the file and the path, so it precedes everything that clears
    // them.
    Flush(false);
    DestroyVar();
    fFile.Unset();
    fPath.clear();
    fStream = nullptr;
}

void TIniFile::Init(int n)
{
    fModified = false;
    fTooLarge = false;
    // Set before Load, since the line buffer and every new section take their size from it.
    fLineLength = n < 1 ? 1 : n;
    DestroyVar();
    if (fStream != nullptr)
        Load();
    fCurrent = fSections.empty() ? nullptr : fSections.front().get();
}

void TIniFile::DestroyVar()
{
    // Cleared along with the sections it points into, so that no dangling pointer is left.
    fCurrent = nullptr;
    fSections.clear();
}

bool TIniFile::StreamIsDirectory() const
{
    // A file refuses to open a directory and keeps that answer as its status.
    const BFile* file = dynamic_cast<const BFile*>(fStream);
    return file != nullptr && file->InitCheck() == B_IS_A_DIRECTORY;
}

void TIniFile::Load()
{
    if (fStream == nullptr || StreamIsDirectory())
        return;
    // Made before any line is read, so that pairs and comments ahead of the first header have a
    // section to go to.
    TIniFileSection* receiving = CreateSection(kIniGlobalSectionName, -1);
    fStream->Seek(0, SEEK_SET);
    fReadAhead.clear();
    fReadAheadPos = 0;
    fReadingAhead = true;
    std::vector<char> line(size_t(fLineLength) + 1);
    off_t total = 0;
    int taken;
    // The count includes the line ending, so a blank line counts 1 or 2 and does not end the loop;
    // only a read that takes nothing does.
    while (!fTooLarge && (taken = ReadLine(line.data(), fLineLength + 1)) > 0) {
        total += taken;
        fTooLarge = total > kMaxTextSize;
        ParseLine(line.data(), &receiving);
    }
    fReadingAhead = false;
    fReadAhead.clear();
    // A text that grew past the bound while it was read counts as too large too.
    if (fTooLarge) {
        DestroyVar();
        CreateSection(kIniGlobalSectionName, -1);
    }
}

void TIniFile::ParseLine(char* line, TIniFileSection** receiving)
{
    trimleft(line, line);
    if (line[0] == ';') {
        trim(line, line + 1);
        (*receiving)->AddComment(line);
    } else if (line[0] == '\0') {
        return;
    } else if (line[0] == '[') {
        // The first ']' ends the name and what follows it is ignored. Without one the text is cut
        // right after '[', which gives an empty name.
        char* close = strchr(line + 1, ']');
        if (close == nullptr)
            close = line + 1;
        *close = '\0';
        // A repeated header opens another section of the same name; both are kept and written
        // back, but FindSection returns the first.
        trim(line, line + 1);
        *receiving = CreateSection(line, -1);
    } else {
        // Only the first '=' separates, so "a=b=c" gives key "a" and value "b=c". A line without
        // one becomes a value under an empty key, is written as " = text", and reads back the same
        // way.
        char* equals = strchr(line, '=');
        const char* value = line;
        if (equals != nullptr) {
            *equals = '\0';
            value = equals + 1;
        }
        // Copied before line is changed, because without an '=' the value starts at line itself
        // and emptying the key would wipe it out.
        std::string valueText(value);
        trim(valueText.data(), valueText.c_str());
        if (equals != nullptr)
            trim(line, line);
        else
            line[0] = '\0';
        (*receiving)->CreatePair(line, valueText.c_str());
    }
}

bool TIniFile::ReadByte(char* byte)
{
    if (!fReadingAhead)
        return fStream != nullptr && fStream->Read(byte, 1) == 1;
    // Also true at the start, when both are zero, so the first call fills the buffer. An error and
    // the end of the stream both leave it empty and end the reading.
    if (fReadAheadPos == fReadAhead.size()) {
        fReadAhead.resize(kReadAheadSize);
        ssize_t got = fStream->Read(fReadAhead.data(), kReadAheadSize);
        fReadAhead.resize(got > 0 ? size_t(got) : 0);
        fReadAheadPos = 0;
        if (fReadAhead.empty())
            return false;
    }
    *byte = fReadAhead[fReadAheadPos++];
    return true;
}

int TIniFile::ReadLine(char* buf, int size)
{
    int taken = 0;
    char byte = 0;
    while (taken < size - 1 && ReadByte(&byte)) {
        buf[taken++] = byte;
        if (byte == '\n')
            break;
    }
    // The ending is dropped from buf but still counted: "ab\r\n" returns 4 and leaves "ab". A line
    // longer than size - 1 bytes comes back in pieces over several calls.
    int length = taken;
    if (length > 0 && buf[length - 1] == '\n') {
        length--;
        if (length > 0 && buf[length - 1] == '\r')
            length--;
    }
    if (size > 0)
        buf[length] = '\0';
    return taken;
}

void TIniFile::WriteLine(const char* text)
{
    std::string line(text);
    line += '\n';
    fStream->Write(line.data(), line.size());
}

bool TIniFile::Flush(bool force)
{
    // False therefore also means that there was nothing to write. Force overrides only the
    // modified check; a text that was too large is not written even then.
    if (fStream == nullptr || fTooLarge || (!fModified && !force))
        return false;
    std::string text = CanonicalText();
    bool written = fStream == &fFile ? ReplaceOwnedFile(text) : WriteOverStream(text);
    // After a failed write the mark stays, so a later Flush tries again.
    if (written)
        fModified = false;
    return written;
}

// Pair "a=1" in section x becomes "[ x ]", "a = 1" and a blank line. Not const, because reading
// the comments moves each section's cursor. The global section has no header line, so its pairs
// return to it on loading only while it stands first.
std::string TIniFile::CanonicalText()
{
    std::string text;
    std::vector<char> comment(size_t(fLineLength) + 1);
    for (const auto& section : fSections) {
        if (!section->IsGlobal())
            text.append("[ ").append(section->Name()).append(" ]\n");
        // Starts from the first comment, however many a caller has already taken through
        // ReadComment.
        section->RewindComments();
        while (section->ReadComment(comment.data()))
            text.append("; ").append(comment.data()).append("\n");
        for (int i = 0; i < section->CountPairs(); i++) {
            const TIniFilePair* pair = section->PairAt(i);
            text.append(pair->Key()).append(" = ").append(pair->Value()).append("\n");
        }
        text.append("\n");
    }
    return text;
}

bool TIniFile::ReplaceOwnedFile(const std::string& text)
{
    // Only a regular file opened for writing is written, and only as a whole:
    // the text goes to a new file beside it that takes its place once every byte
    // is on disk, so a failed write leaves the old file as it was.
    struct stat st;
    if (!fFile.IsWritable() || fFile.GetStat(&st) != B_OK || !S_ISREG(st.st_mode) || fPath.empty())
        return false;
    if (tovali::replace_file(fPath.c_str(), text) != B_OK)
        return false;
    // The file held until now is the replaced one; the stream follows the new one.
    uint32 reopenMode = fOpenMode & ~uint32(B_CREATE_FILE | B_ERASE_FILE | B_FAIL_IF_EXISTS);
    // The creating and erasing flags are masked out because the new file already exists and must
    // keep its text. A failed reopening still counts as written, since the text is in place, but
    // later flushes then find no writable file.
    if (fFile.SetTo(fPath.c_str(), reopenMode) == B_OK)
        fFile.Seek(0, SEEK_END);
    return true;
}

bool TIniFile::WriteOverStream(const std::string& text)
{
    off_t size = off_t(text.size());
    if (fStream->Seek(0, SEEK_SET) != 0 || fStream->Write(text.data(), text.size()) != ssize_t(size))
        return false;
    // Cuts off the rest of a longer old text: 60 bytes written over 100 would otherwise leave 40
    // old ones behind. If cutting is refused, the write counts only when the stream holds exactly
    // 60.
    if (fStream->SetSize(size) == B_OK)
        return true;
    // A stream that cannot be cut is still right when it held no more than the text.
    off_t held = 0;
    return fStream->GetSize(&held) == B_OK && held == size;
}

TIniFileSection* TIniFile::FindSection(const char* name) const
{
    for (const auto& section : fSections) {
        if (ini_names_match(section->Name(), name, fLineLength))
            return section.get();
    }
    return nullptr;
}

TIniFileSection* TIniFile::CreateSection(const char* name, int index)
{
    auto section = std::make_unique<TIniFileSection>(fLineLength);
    section->SetName(name);
    TIniFileSection* created = section.get();
    // A negative index or one past the end appends. The returned pointer stays good when the
    // vector grows or shifts, as the sections are allocated one by one.
    if (index < 0 || size_t(index) >= fSections.size())
        fSections.push_back(std::move(section));
    else
        fSections.insert(fSections.begin() + index, std::move(section));
    return created;
}

// A section made here does not set fModified, so an empty one reaches the file only with some
// other change or a forced flush.
bool TIniFile::ChangeSection(const char* name)
{
    fCurrent = FindSection(name);
    if (fCurrent == nullptr)
        fCurrent = CreateSection(name, -1);
    return true;
}

bool TIniFile::SectionExists(const char* name)
{
    return FindSection(name) != nullptr;
}

bool TIniFile::DeleteSection(const char* name)
{
    TIniFileSection* found = FindSection(name);
    if (found == nullptr)
        return false;
    for (auto it = fSections.begin(); it != fSections.end(); ++it) {
        if (it->get() == found) {
            fSections.erase(it);
            break;
        }
    }
    // The global section is replaced by an empty one at the front, where CanonicalText needs it.
    if (strcmp(name, kIniGlobalSectionName) == 0)
        CreateSection(kIniGlobalSectionName, 0);
    // Compares addresses only, as the section is already gone; the front section takes over as
    // current.
    if (fCurrent == found)
        fCurrent = fSections.empty() ? nullptr : fSections.front().get();
    fModified = true;
    return true;
}

// The list receives pointers to the sections' own names, not copies: the caller must not free
// them, and they end with their section.
void TIniFile::EnumSections(BList* out)
{
    for (const auto& section : fSections)
        out->AddItem(const_cast<char*>(section->Name()));
}

bool TIniFile::KeyExists(const char* key)
{
    return fCurrent != nullptr && fCurrent->FindPair(key) != nullptr;
}

void TIniFile::EnumKeys(BList* out)
{
    if (fCurrent != nullptr)
        fCurrent->EnumKeys(out);
}

bool TIniFile::DeleteKey(const char* key)
{
    if (fCurrent == nullptr || !fCurrent->DeletePair(key))
        return false;
    fModified = true;
    return true;
}

// Null means no section or no such key, while an empty value gives an empty string. The pointer
// leads into the pair, so it shows later writes and ends with the pair.
const char* TIniFile::FindValue(const char* key) const
{
    if (fCurrent == nullptr)
        return nullptr;
    const TIniFilePair* pair = fCurrent->FindPair(key);
    return pair == nullptr ? nullptr : pair->Value();
}

bool TIniFile::ReadValue(const char* key, char* out)
{
    const char* value = FindValue(key);
    if (value == nullptr)
        return false;
    ini_copy_cut(out, value, fLineLength);
    return true;
}

// True says that the key exists, not that its value is a number: "yes" leaves *out as the caller
// set it. Any nonzero number, such as "2" or "-1", reads as true.
bool TIniFile::ReadValue(const char* key, bool* out)
{
    const char* value = FindValue(key);
    if (value == nullptr)
        return false;
    int64 number = 0;
    if (parse_integer(value, &number) != nullptr)
        *out = number != 0;
    return true;
}

bool TIniFile::ReadValue(const char* key, int32* out)
{
    const char* value = FindValue(key);
    if (value == nullptr)
        return false;
    // Text after the number is ignored and large numbers are clamped: "12px" gives 12,
    // "3000000000" gives 2147483647.
    parse_integer(value, out);
    return true;
}

bool TIniFile::ReadValue(const char* key, int64* out)
{
    const char* value = FindValue(key);
    if (value == nullptr)
        return false;
    parse_integer(value, out);
    return true;
}

bool TIniFile::ReadValue(const char* key, float* out)
{
    const char* value = FindValue(key);
    if (value == nullptr)
        return false;
    parse_float(value, out);
    return true;
}

bool TIniFile::ReadValue(const char* key, rgb_color* out)
{
    const char* value = FindValue(key);
    if (value == nullptr)
        return false;
    // Components that the value lacks keep the caller's values.
    uint8* components[] = { &out->red, &out->green, &out->blue, &out->alpha };
    for (uint8* component : components) {
        int64 number = 0;
        // Each call goes on where the last number ended, with only white space between: "255 128"
        // sets red and green, "1,2,3" only red. Just the low byte is kept, so 300 becomes 44.
        value = parse_integer(value, &number);
        if (value == nullptr)
            break;
        *component = uint8(uint64(number) & 0xFF);
    }
    return true;
}

void TIniFile::WriteComment(const char* text)
{
    if (fCurrent == nullptr)
        return;
    fCurrent->AddComment(text);
    fModified = true;
}

// Finds or makes the pair and marks the file modified, even if the value turns out the same. Null
// comes only when there is no current section, and the write is then dropped.
TIniFilePair* TIniFile::PairForWrite(const char* key)
{
    if (fCurrent == nullptr)
        return nullptr;
    TIniFilePair* pair = fCurrent->FindPair(key);
    if (pair == nullptr)
        pair = fCurrent->CreatePair(key, "");
    fModified = true;
    return pair;
}

void TIniFile::WriteValue(const char* key, const char* value)
{
    if (TIniFilePair* pair = PairForWrite(key))
        pair->SetValue(value);
}

void TIniFile::WriteValue(const char* key, bool value)
{
    WriteValue(key, value ? "1" : "0");
}

void TIniFile::WriteValue(const char* key, int32 value)
{
    // Prints straight into the pair's buffer, cut to the line length; the longest int32,
    // "-2147483648", needs 11 bytes.
    if (TIniFilePair* pair = PairForWrite(key))
        snprintf(pair->ValueBuffer(), size_t(fLineLength) + 1, "%d", int(value));
}

void TIniFile::WriteValue(const char* key, int64 value)
{
    if (TIniFilePair* pair = PairForWrite(key))
        snprintf(pair->ValueBuffer(), size_t(fLineLength) + 1, "%lld", (long long)value);
}

void TIniFile::WriteValue(const char* key, float value)
{
    // Six significant digits, plain or with an exponent as "%g" chooses, but
    // always with a full stop whatever the process's locale.
    char text[64];
    // 0.1f gives "0.1" and 1234567 gives "1.23457e+06", so digits past the sixth are lost on
    // reading back. One byte is held back because to_chars writes no terminator.
    auto end = std::to_chars(text, text + sizeof(text) - 1, double(value),
        std::chars_format::general, 6).ptr;
    *end = '\0';
    WriteValue(key, text);
}

void TIniFile::WriteValue(const char* key, rgb_color value)
{
    if (TIniFilePair* pair = PairForWrite(key)) {
        // Same order as the color reader expects; the longest text, "255 255 255 255", takes 15
        // bytes, and a shorter line length cuts it.
        snprintf(pair->ValueBuffer(), size_t(fLineLength) + 1, "%u %u %u %u",
            unsigned(value.red), unsigned(value.green), unsigned(value.blue),
            unsigned(value.alpha));
    }
}

bool TIniFile::ReadComment(char* buf)
{
    return fCurrent != nullptr && fCurrent->ReadComment(buf);
}
