#pragma once

#include <interface/TextView.h>

namespace kit {

// The one-line text view inside a text control: no wrapping, a line break
// typed or pasted becomes a space, Enter invokes the control, Tab moves the
// focus on, and taking the focus by the keyboard or through the control
// selects all of it. Every change of the text tells the owning control.
// Archives "_text".
class TextEntry : public BTextView {
public:
    TextEntry(BRect frame, const char* name, const char* text, uint32 resizingMode);
    explicit TextEntry(BMessage* archive);
    ~TextEntry() override;

    status_t Archive(BMessage* into, bool deep = true) const override;
    static BArchivable* Instantiate(BMessage* from);

    void Draw(BRect updateRect) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void MouseDown(BPoint where) override;
    void MakeFocus(bool focus = true) override;
    void FrameResized(float width, float height) override;
    // Centres the line in the field's height; the control calls it after it
    // lays the field out, attached or not.
    void FitTextRect();

protected:
    void InsertText(const char* text, int32 length, int32 offset,
        const text_run_array* runs) override;
    void TextEdited(KitKey) override;

private:
    bool fClicked = false;
};

} // namespace kit
