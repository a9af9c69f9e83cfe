#pragma once

#include <storage/EntryRef.h>
#include <support/SupportDefs.h>

// Encoding numbers of a document: 0 UTF-8, 1 Shift-JIS, 2 JIS. As the reading
// preference, 4 means "detect when reading".
enum : int32 {
    kEncodingUTF8 = 0,
    kEncodingShiftJIS = 1,
    kEncodingJIS = 2,
    kEncodingDetect = 4,
};

// Line-end numbers of a document (its CR type): 0 LF, 1 CR-LF, 2 CR.
enum : int32 {
    kCRTypeLF = 0,
    kCRTypeCRLF = 1,
    kCRTypeCR = 2,
};

// The open document: its line end, its encoding and its file (an empty reference
// for a new document that was never saved).
struct TLyricsInfo {
    int32 crType = kCRTypeLF;
    int32 encoding = kEncodingUTF8;
    entry_ref ref;
};
