#pragma once

#include <interface/ListView.h>

// The playlist rows. Beside the list's own keys (arrows choose, Enter plays the
// chosen row), Space plays or pauses and Left and Right seek.
class PlaylistView : public BListView {
public:
    explicit PlaylistView(BRect frame);

    void KeyDown(const char* bytes, int32 numBytes) override;

    static constexpr int32 kSeekStep = 5000;
};
