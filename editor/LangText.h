#pragma once

#include <string>
#include <vector>
#include <support/SupportDefs.h>

class TLLT;

// A user-visible text as an operation reports it: language keys and literal
// values in order. It becomes words only against a language table, at each use,
// so the text always shows in the language that is current when it is shown.
class TLangText {
public:
    struct Piece {
        bool isKey = false;
        std::string text;
        bool operator==(const Piece&) const = default;
    };

    TLangText& Key(const char* key);
    TLangText& Literal(std::string text);
    TLangText& Number(int64 value);

    bool IsEmpty() const { return fPieces.empty(); }
    const std::vector<Piece>& Pieces() const { return fPieces; }
    // Every key's text from the table (or its "! ERROR !"), values as they stand.
    std::string Compose(const TLLT& table) const;

    bool operator==(const TLangText&) const = default;

private:
    std::vector<Piece> fPieces;
};
