#pragma once

#include <tracker/FilePanel.h>

class BMenu;

// The save panel of the editor: the platform's save panel with a choice of
// text encoding, of line end and of the separator new extended tags are
// written with, the radio menus "Encoding", "Return Code" and "Tag Separator"
// of its menu bar. The choices travel in the panel's save message as
// "Encoding", "CRType" and "TagSeparator" (int32 each, the numbering of the
// lyrics files: 0 UTF-8, 1 Shift-JIS, 2 JIS; 0 LF, 1 CR-LF, 2 CR; 0 ':',
// 1 '.'), so that the editor view gets them all in one request. Made once by the main window and kept hidden between uses.
class TVorlaneESavePanel : public BFilePanel {
public:
    explicit TVorlaneESavePanel(BMessenger* target);
    ~TVorlaneESavePanel() override = default;

    // Marks the item at index; the others are unmarked. An index outside
    // 0 to 2 marks the first item, the choice a new document starts with.
    void SetEncoding(int32 index);
    void SetCRType(int32 index);
    void SetTagSeparator(int32 index);

    // Adds the marked indices to what the user confirmed (-1 when none is
    // marked), then sends it as the platform's panel does.
    void SendMessage(const BMessenger* messenger, BMessage* message) override;

private:
    void CreateMenu();
    static BMenu* NewChoiceMenu(const char* name, const char* keyPrefix, int32 choices);
    void Mark(BMenu* menu, int32 index);

    // The menus are views of the panel's window, read and marked under its
    // lock.
    BMenu* fCRTypeMenu = nullptr;
    BMenu* fEncodingMenu = nullptr;
    BMenu* fSeparatorMenu = nullptr;
};
