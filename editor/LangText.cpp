#include "editor/LangText.h"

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
    return Literal(std::to_string(value));
}

std::string TLangText::Compose(const TLLT& table) const
{
    std::string text;
    for (const Piece& piece : fPieces)
        text += piece.isKey ? std::string(table.Text(piece.text.c_str())) : piece.text;
    return text;
}
