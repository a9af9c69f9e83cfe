#pragma once

#include "framework/ui/ToolButton.h"

// The etched gap between two groups of tool-bar buttons.
class TSeparatorButton : public TToolButton {
public:
    explicit TSeparatorButton(float height);

    void AttachedToWindow() override {}
    void Draw(BRect updateRect) override;
};
