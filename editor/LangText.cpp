#include "editor/LangText.h"

#include <cstdio>

#include "framework/LLT.h"

TLangText& TLangText::Key(const char* key)
{
    fPieces.push_back({true, key});
    return *this;
}

TLangText& TLangText::Literal(std::string text)
{
    fPieces.push_back({false, std::move(text)});
    return *this;
}

TLangText& TLangText::Number(int64 value)
{
    // Formatted without std::to_string, whose digit table is a unique symbol that
    // would keep the add-on loaded after the host unloads it.
    char digits[24];
    std::snprintf(digits, sizeof(digits), "%lld", static_cast<long long>(value));
    return Literal(digits);
}

std::string TLangText::Compose(const TLLT& table) const
{
    std::string text;
    for (const Piece& piece : fPieces)
        text += piece.isKey ? std::string(table.Text(piece.text.c_str())) : piece.text;
    return text;
}
