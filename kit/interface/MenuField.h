#pragma once

#include <string>
#include <interface/View.h>

class BMenu;
class BMenuBar;

// A label and, right of the divider, a field that shows the marked item of
// its menu and pops the menu up when clicked. The field is a one-item menu bar
// (MenuBar()) whose item holds the menu. Archives "_label" and "_divider"; the
// menu bar is its child.
class BMenuField : public BView {
public:
    BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
        uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
        uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    explicit BMenuField(BMessage* archive);
    ~BMenuField() override;

    status_t Archive(BMessage* into, bool deep = true) const override;
    static BArchivable* Instantiate(BMessage* from);

    BMenu* Menu() const;
    BMenuBar* MenuBar() const { return fBar; }
    void SetLabel(const char* label);
    const char* Label() const { return fLabel.c_str(); }
    void SetDivider(float position);
    float Divider() const { return fDivider; }
    void SetEnabled(bool enabled);
    bool IsEnabled() const;

    void Draw(BRect updateRect) override;
    void FrameResized(float width, float height) override;
    void MakeFocus(bool focus = true) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void GetPreferredSize(float* width, float* height) override;

private:
    void LayOutBar();

    std::string fLabel;
    float fDivider = 0;
    BMenuBar* fBar = nullptr;
};
