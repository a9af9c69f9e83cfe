#pragma once

#include <string>

#include "editor/LyricsDocumentClient.h"

class BLooper;
class BMessage;
class TVorlaneEView;

// Tells the Displayer, through the communication manager, of every change of
// the editor's document and of the file it belongs to, so that its lyrics
// display can follow what is stamped before it is saved. Lives on the main
// window's thread.
class TLyricsPreviewFeed : public TLyricsDocumentClient {
public:
    TLyricsPreviewFeed(TVorlaneEView* view, BLooper* commMan);

    void LinesReplaced(int32 first, int32 removed, int32 inserted) override;
    // The document may have become another file's without changing (saved
    // under a new name, or opened from nothing).
    void FileMayHaveChanged();
    // The whole document again, for a Displayer that has just come or lost
    // track of it.
    void SendWhole();
    // The document's file is no longer open in the editor.
    void End();

private:
    std::string DocumentPath() const;
    // False when the document now belongs to another file than the one last
    // told, which was then told whole.
    bool FollowFile();
    void Send(const BMessage& message);

    TVorlaneEView* fView;
    BLooper* fCommMan;
    std::string fPath;
};
