#pragma once

#include <interface/View.h>

#include "host/PlayerStatus.h"

// The player's face: the playlist rows, the transport line with the time and a
// position bar, and one row per add-on with its About and Prefs buttons. Clicks
// and keys become commands to the application.
//   Space play/pause, S stop, N next, P previous, Left/Right seek 5 s,
//   Up/Down choose a row and Enter plays it.
class PlayerView : public BView {
public:
    explicit PlayerView(BRect frame);

    void SetStatus(const PlayerStatus& status);

    void Draw(BRect updateRect) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void MouseDown(BPoint where) override;

    static constexpr float kRowHeight = 18;
    static constexpr float kTransportHeight = 40;

private:
    void DrawPlaylist();
    void DrawTransport();
    void DrawPlugins();
    BRect TransportFrame() const;
    BRect PluginRow(int32 index) const;
    BRect AboutButton(int32 index) const;
    BRect PrefsButton(int32 index) const;
    void Send(uint32 command, const char* field = nullptr, int32 value = 0);

    PlayerStatus fStatus;
    int32 fChosen = 0;
};
