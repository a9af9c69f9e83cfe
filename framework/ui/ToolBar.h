#pragma once

#include <app/Messenger.h>
#include <interface/View.h>
#include <vector>

class TToolButton;

// A raised strip along a window's top edge that lays its buttons out from the
// left, 3 pixels from its edges and one pixel apart. The buttons are its child
// views and go with it.
class TToolBar : public BView {
public:
    TToolBar(BRect frame, const char* name, uint32 resizingMode);

    virtual void SetEnabled(bool enabled) { fEnabled = enabled; }
    bool IsEnabled() const { return fEnabled; }
    void SetFlat(bool flat);
    bool IsFlat() const { return fFlat; }
    virtual void SetTargetForItems(BHandler* target);
    virtual void SetTargetForItems(BMessenger target);

    // False, nothing added, for an index outside 0..CountItems().
    bool AddItem(TToolButton* button, int32 index);
    bool AddItem(TToolButton* button);
    void AddSeparatorItem();
    int32 CountItems() const { return int32(fItems.size()); }
    TToolButton* ItemAt(int32 index) const;
    int32 IndexOf(const TToolButton* button) const;
    TToolButton* FindItem(const char* name) const;
    TToolButton* FindPushed(int32 from) const;

    void AttachedToWindow() override;
    void Draw(BRect updateRect) override;
    void GetPreferredSize(float* width, float* height) override;

private:
    void LayOut(int32 from);

    bool fEnabled = true;
    bool fFlat = false;
    float fTallest = 0;
    std::vector<TToolButton*> fItems;
};
