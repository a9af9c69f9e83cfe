#pragma once

#include <memory>
#include <vector>
#include <support/String.h>

#include "framework/IniFilePair.h"

class BList;

// The name of the section that holds what stands before the first section line.
// It is reserved and compared exactly.
extern const char* const kIniGlobalSectionName;

// One section of an INI file: its name, its comments (each followed by one LF in
// the comment text) and its pairs in order. Name, keys, values and comments are
// held within n bytes.
class TIniFileSection {
public:
    explicit TIniFileSection(int n);

    const char* Name() const { return fName.get(); }
    void SetName(const char* name);
    // True for the global section: its name was given exactly as the reserved one.
    bool IsGlobal() const { return fIsGlobal; }

    void AddComment(const char* text);
    // Copies the next comment into buf (n+1 bytes); false at the end.
    bool ReadComment(char* buf);
    void RewindComments() { fCommentCursor = 0; }

    TIniFilePair* FindPair(const char* key) const;
    TIniFilePair* CreatePair(const char* key, const char* value);
    bool DeletePair(const char* key);
    void EnumKeys(BList* out) const;

    int CountPairs() const { return int(fPairs.size()); }
    const TIniFilePair* PairAt(int index) const { return fPairs[size_t(index)].get(); }

private:
    std::unique_ptr<char[]> fName;
    bool fIsGlobal = false;
    int fCommentCursor = 0;
    int fLineLength;
    std::vector<std::unique_ptr<TIniFilePair>> fPairs;
    BString fComments;
};
