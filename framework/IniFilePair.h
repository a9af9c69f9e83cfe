#pragma once

#include <memory>

// Copies at most n bytes of src into dst, which holds n+1 bytes, and terminates it.
void ini_copy_cut(char* dst, const char* src, int n);

// True when stored equals the first n bytes of given, ASCII letters compared
// without regard to case. Names and keys are held cut to n bytes, so a caller's
// longer text finds what was stored from it.
bool ini_names_match(const char* stored, const char* given, int n);

// One key/value pair of an INI section; both are held within n bytes.
class TIniFilePair {
public:
    explicit TIniFilePair(int n);

    const char* Key() const { return fKey.get(); }
    const char* Value() const { return fValue.get(); }
    char* ValueBuffer() { return fValue.get(); }
    void SetKey(const char* key);
    void SetValue(const char* value);

private:
    int fLineLength;
    std::unique_ptr<char[]> fKey;
    std::unique_ptr<char[]> fValue;
};
