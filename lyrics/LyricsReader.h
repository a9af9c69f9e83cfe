#pragma once

#include <list>
#include <string>
#include <support/SupportDefs.h>

struct entry_ref;
class TLineStore;

// Reads a whole lyrics file into lines. readEncoding is the reading preference
// ("REnc"): 4 detects the encoding, any other value is taken as the encoding.
// False only when the file cannot be opened for reading; then lines and both
// outputs are untouched. The text ends at the first zero byte. A conversion
// that would substitute even one byte is not used: the bytes are kept as they
// stand, with the encoding UTF-8, and unexplained (when given) tells whether
// some of them are no UTF-8 either.
bool load_lyrics(const entry_ref& ref, std::list<std::string>* lines, int32* crType,
    int32* encoding, int32 readEncoding, bool* unexplained = nullptr);
// The same into a compact line store, as the editor holds its document.
bool load_lyrics(const entry_ref& ref, TLineStore* lines, int32* crType, int32* encoding,
    int32 readEncoding, bool* unexplained = nullptr);

// The same for bytes already in memory; always fills the outputs.
void decode_lyrics(const std::string& bytes, int32 readEncoding, std::list<std::string>* lines,
    int32* crType, int32* encoding, bool* unexplained = nullptr);
