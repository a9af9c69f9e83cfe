#pragma once

#include <memory>
#include <string>
#include <vector>
#include <interface/GraphicsDefs.h>
#include <storage/File.h>
#include <support/SupportDefs.h>

#include "framework/IniFileSection.h"

class BDirectory;
class BEntry;
class BList;
class BPositionIO;
struct entry_ref;

// A whole INI-style text held in memory as an ordered list of sections. Key
// operations address the current section; names and keys match without regard to
// ASCII case, the first match winning. A change marks the file modified, and a
// modified file is written back in canonical form when it is flushed, detached or
// destroyed; a flush reports whether the whole text reached the file, and a
// failed one leaves the file as it was. n, the line length, is the most bytes a
// line, name, key, value or comment may have; output buffers of callers hold n+1
// bytes. A text larger than kMaxTextSize is not read at all: the file then holds
// only the global section and is never written back over the large one.
class TIniFile {
public:
    // Far above any settings or language text, and small enough to read at once.
    static constexpr off_t kMaxTextSize = 4 * 1024 * 1024;

    explicit TIniFile(int n);
    TIniFile(const entry_ref* ref, uint32 openMode, int n);
    TIniFile(const BEntry* entry, uint32 openMode, int n);
    TIniFile(const char* path, uint32 openMode, int n);
    TIniFile(const BDirectory* dir, const char* name, uint32 openMode, int n);
    TIniFile(BPositionIO* stream, int n);
    virtual ~TIniFile();

    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    virtual bool ChangeSection(const char* name);
    virtual bool DeleteKey(const char* key);
    virtual bool DeleteSection(const char* name);
    virtual void EnumKeys(BList* out);
    virtual void EnumSections(BList* out);
    virtual bool Flush(bool force);
    virtual bool KeyExists(const char* key);
    virtual bool ReadComment(char* buf);
    virtual bool ReadValue(const char* key, char* out);
    virtual bool ReadValue(const char* key, bool* out);
    virtual bool ReadValue(const char* key, int32* out);
    virtual bool ReadValue(const char* key, int64* out);
    virtual bool ReadValue(const char* key, float* out);
    virtual bool ReadValue(const char* key, rgb_color* out);
    virtual bool SectionExists(const char* name);
    virtual status_t SetTo(const entry_ref* ref, uint32 openMode, int n);
    virtual status_t SetTo(const BEntry* entry, uint32 openMode, int n);
    virtual status_t SetTo(const char* path, uint32 openMode, int n);
    virtual status_t SetTo(const BDirectory* dir, const char* name, uint32 openMode, int n);
    virtual status_t SetTo(BPositionIO* stream, int n);
    virtual void Unset();
    virtual void WriteComment(const char* text);
    virtual void WriteValue(const char* key, const char* value);
    virtual void WriteValue(const char* key, bool value);
    virtual void WriteValue(const char* key, int32 value);
    virtual void WriteValue(const char* key, int64 value);
    virtual void WriteValue(const char* key, float value);
    virtual void WriteValue(const char* key, rgb_color value);

    int LineLength() const { return fLineLength; }
    // True when the attached text was larger than kMaxTextSize.
    bool TooLarge() const { return fTooLarge; }

    void Init(int n);
    void Load();
    void DestroyVar();
    TIniFileSection* FindSection(const char* name) const;
    TIniFileSection* CreateSection(const char* name, int index);
    // Reads one line into buf (size bytes with the terminating zero); returns the
    // bytes taken from the stream, 0 only at its end.
    int ReadLine(char* buf, int size);
    void WriteLine(const char* text);

private:
    status_t AttachFile(const BEntry* entry, uint32 openMode, int n);
    std::string CanonicalText();
    bool ReplaceOwnedFile(const std::string& text);
    bool WriteOverStream(const std::string& text);
    bool StreamIsDirectory() const;
    void ParseLine(char* line, TIniFileSection** receiving);
    const char* FindValue(const char* key) const;
    TIniFilePair* PairForWrite(const char* key);
    bool ReadByte(char* byte);

    bool fModified = false;
    bool fTooLarge = false;
    int fLineLength;
    BFile fFile;
    // Where the owned file was opened, and how: it is written back by replacing it.
    std::string fPath;
    uint32 fOpenMode = 0;
    std::vector<std::unique_ptr<TIniFileSection>> fSections;
    BPositionIO* fStream = nullptr;
    TIniFileSection* fCurrent = nullptr;

    // Load reads the whole stream, so it may read ahead of the line reader; a
    // caller's own ReadLine takes from the stream only the bytes of its line.
    bool fReadingAhead = false;
    std::vector<char> fReadAhead;
    size_t fReadAheadPos = 0;
};
