/*
 * Turns document edits into preview messages posted to a looper, with fPath holding the file last
 * announced there. A notice first compares that path with the document's present one. On a
 * mismatch the old preview is ended and the new document goes out whole.
 */
#include "plugin/LyricsPreviewFeed.h"

#include <app/Looper.h>
#include <app/Message.h>
#include <storage/Entry.h>
#include <storage/Path.h>

#include "editor/VorlaneEView.h"
#include "core/LyricsPreview.h"

TLyricsPreviewFeed::TLyricsPreviewFeed(TVorlaneEView* view, BLooper* commMan)
    : fView(view), fCommMan(commMan)
{
}

void TLyricsPreviewFeed::LinesReplaced(int32 first, int32 removed, int32 inserted)
{
    // After a mismatch FollowFile has just sent the whole document, this change included, so
    // sending the lines as well would apply it twice.
    if (!FollowFile() || fPath.empty())
        return;
    Send(TLyricsPreview::Replaced(fPath, first, removed, fView->Document().Lines(), first,
        inserted));
}

void TLyricsPreviewFeed::FileMayHaveChanged()
{
    FollowFile();
}

void TLyricsPreviewFeed::SendWhole()
{
    fPath = DocumentPath();
    if (!fPath.empty())
        Send(TLyricsPreview::Whole(fPath, fView->Document().Lines()));
}

void TLyricsPreviewFeed::End()
{
    if (!fPath.empty())
        Send(TLyricsPreview::Ended(fPath));
    fPath.clear();
}

std::string TLyricsPreviewFeed::DocumentPath() const
{
    entry_ref ref = fView->CurrentLyricsInfo().ref;
    if (ref.name == nullptr)
        return "";
    BPath path(&ref);
    return path.Path() != nullptr ? path.Path() : "";
}

bool TLyricsPreviewFeed::FollowFile()
{
    if (DocumentPath() == fPath)
        return true;
    // End has to come first: it reports the old fPath, which SendWhole overwrites.
    End();
    SendWhole();
    return false;
}

void TLyricsPreviewFeed::Send(const BMessage& message)
{
    if (fCommMan != nullptr)
        fCommMan->PostMessage(const_cast<BMessage*>(&message));
}
