#pragma once

#include <string>
#include <interface/Invoker.h>
#include <interface/View.h>

enum {
    B_CONTROL_OFF = 0,
    B_CONTROL_ON = 1,
};

// A view the user works to change a value or to send a message: a label, a
// value, an enabled state, and one press/track state machine shared by every
// control, so that a button, a check box and a radio button differ only in
// what a completed press does and how they look. With no target of its own an
// attached control sends to its window. Archives "_label", "_val", "_msg" and
// "_disable".
class BControl : public BView, public BInvoker {
public:
    BControl(BRect frame, const char* name, const char* label, BMessage* message,
        uint32 resizingMode, uint32 flags);
    explicit BControl(BMessage* archive);
    ~BControl() override;

    status_t Archive(BMessage* into, bool deep = true) const override;
    static BArchivable* Instantiate(BMessage* from);

    virtual void SetLabel(const char* label);
    const char* Label() const { return fLabel.c_str(); }
    virtual void SetValue(int32 value);
    int32 Value() const { return fValue; }
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const { return fEnabled; }

    // Adds "when", "source" (this control) and "be:value" to the copy it sends.
    status_t Invoke(BMessage* message = nullptr) override;

    void AttachedToWindow() override;
    void MakeFocus(bool focus = true) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void MouseDown(BPoint where) override;
    void MouseUp(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void WindowActivated(bool active) override;

protected:
    // What a press completed inside the control, or Space or Enter on the
    // focused control, does. The default invokes.
    virtual void Clicked();
    // Whether the pointer is held down on the control now, and inside it.
    bool IsTracking() const { return fTracking; }
    void SetTracking(bool tracking) { fTracking = tracking; }
    bool IsPressedInside() const { return fTracking && fInside; }
    void SetValueNoUpdate(int32 value) { fValue = value; }
    bool IsFocusChanging() const { return false; }

private:
    std::string fLabel;
    int32 fValue = B_CONTROL_OFF;
    bool fEnabled = true;
    bool fTracking = false;
    bool fInside = false;
};
