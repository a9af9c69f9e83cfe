#pragma once

#include <memory>
#include <interface/Control.h>

class BTextView;

namespace kit {
class TextEntry;
}

// A label followed by a one-line text field. The field is the control's first
// child and sits right of the divider. The modification message goes out at
// every change of the text; the control's own message when Enter is pressed
// in the field. Archives "_divider" and "_mod_msg" besides the control's fields.
class BTextControl : public BControl {
public:
    BTextControl(BRect frame, const char* name, const char* label, const char* text,
        BMessage* message, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
        uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    explicit BTextControl(BMessage* archive);
    ~BTextControl() override;

    status_t Archive(BMessage* into, bool deep = true) const override;
    static BArchivable* Instantiate(BMessage* from);

    virtual void SetText(const char* text);
    const char* Text() const;
    BTextView* TextView() const;

    virtual void SetModificationMessage(BMessage* message);
    BMessage* ModificationMessage() const { return fModification.get(); }

    virtual void SetDivider(float position);
    float Divider() const { return fDivider; }
    void SetAlignment(alignment forLabel, alignment forText);

    void SetLabel(const char* label) override;
    void SetEnabled(bool enabled) override;
    // Focusing the control focuses its field, with all of its text selected.
    void MakeFocus(bool focus = true) override;
    void Draw(BRect updateRect) override;
    void FrameResized(float width, float height) override;
    void GetPreferredSize(float* width, float* height) override;
    void MouseDown(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;

    // Kit-internal: the field reports each change of its text here.
    void TextChanged();

private:
    void LayOutEntry();

    kit::TextEntry* fEntry = nullptr;
    std::unique_ptr<BMessage> fModification;
    float fDivider = 0;
    alignment fLabelAlign = B_ALIGN_LEFT;
};
