#pragma once

#include <string>
#include <interface/View.h>

namespace kit {

// The one-line editable text inside a text control: typing replaces the
// selection, Backspace and Delete remove, Left, Right, Home and End move the
// caret (Shift extends the selection). Every change of the text tells the
// owning control. Archives "_text".
class TextEntry : public BView {
public:
    TextEntry(BRect frame, const char* name, const char* text, uint32 resizingMode);
    explicit TextEntry(BMessage* archive);
    ~TextEntry() override;

    status_t Archive(BMessage* into, bool deep = true) const override;
    static BArchivable* Instantiate(BMessage* from);

    void SetText(const char* text);
    const char* Text() const { return fText.c_str(); }
    int32 TextLength() const { return int32(fText.size()); }
    void Select(int32 start, int32 end);
    void GetSelection(int32* start, int32* end) const;
    void SelectAll();
    void Insert(const char* text);
    void MakeEditable(bool editable) { fEditable = editable; }
    bool IsEditable() const { return fEditable; }

    void Draw(BRect updateRect) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void MouseDown(BPoint where) override;
    void MakeFocus(bool focus = true) override;
    void MessageReceived(BMessage* message) override;

private:
    void Replace(int32 start, int32 end, const std::string& with);
    void MoveCaret(int32 offset, bool extend);
    int32 PreviousCharacter(int32 offset) const;
    int32 NextCharacter(int32 offset) const;
    int32 OffsetAt(float x) const;
    float TextLeft() const { return 3 - fScroll; }
    void KeepCaretVisible();
    void Changed();

    std::string fText;
    int32 fAnchor = 0;
    int32 fCaret = 0;
    float fScroll = 0;
    bool fEditable = true;
};

} // namespace kit
