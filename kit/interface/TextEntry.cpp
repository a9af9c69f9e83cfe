/*
 * Narrows BTextView down to a single-line field with its own painted frame. Incoming text passes
 * through InsertText, which flattens line breaks, and finished edits leave through TextEdited. The
 * owner is looked up through Parent() at each use, so an entry outside a BTextControl still edits
 * but reports to nobody.
 */
#include <interface/TextEntry.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <app/Message.h>
#include <interface/StylePainter.h>
#include <interface/TextControl.h>
#include <interface/ViewArchive.h>
#include <interface/Window.h>

namespace kit {

namespace {

const bool sRegistered = register_archivable("kit::TextEntry", &TextEntry::Instantiate) == B_OK;

constexpr float kInset = 3;

// This and the next two helpers give the base constructor usable arguments: a failed find leaves
// the default in place.
BRect archived_frame(BMessage* archive)
{
    BRect frame(0, 0, 1, 1);
    archive->FindRect("_frame", &frame);
    return frame;
}

const char* archived_string(BMessage* archive, const char* name)
{
    const char* value = "";
    archive->FindString(name, &value);
    return value;
}

uint32 archived_int(BMessage* archive, const char* name, uint32 fallback)
{
    int32 value = int32(fallback);
    archive->FindInt32(name, &value);
    return uint32(value);
}

} // namespace

TextEntry::TextEntry(BRect frame, const char* name, const char* text, uint32 resizingMode)
    : BTextView(frame, name, BRect(0, 0, 1, 1), resizingMode, B_WILL_DRAW | B_NAVIGABLE)
{
    SetWordWrap(false);
    // Draw fills the whole bounds itself, so no background needs to be erased first.
    SetViewColor(B_TRANSPARENT_COLOR);
    FitTextRect();
    SetText(text);
}

// Doesn't hand the archive to the base constructor. The text is set here instead, where the
// virtual call reaches this class's InsertText and line breaks are flattened.
TextEntry::TextEntry(BMessage* archive)
    : BTextView(archived_frame(archive), archived_string(archive, "_name"), BRect(0, 0, 1, 1),
          archived_int(archive, "_resize_mode", B_FOLLOW_ALL),
          archived_int(archive, "_flags", B_WILL_DRAW | B_NAVIGABLE))
{
    SetWordWrap(false);
    SetViewColor(B_TRANSPARENT_COLOR);
    FitTextRect();
    SetText(archived_string(archive, "_text"));
}

TextEntry::~TextEntry() = default;

status_t TextEntry::Archive(BMessage* into, bool deep) const
{
    status_t status = BTextView::Archive(into, deep);
    type_code type = 0;
    // The base normally adds "_text" already; the test prevents a second value under that name.
    if (status == B_OK && into->GetInfo("_text", &type) != B_OK)
        status = into->AddString("_text", Text());
    return status;
}

BArchivable* TextEntry::Instantiate(BMessage* from)
{
    return instantiate_view<TextEntry>(from, "kit::TextEntry");
}

void TextEntry::FitTextRect()
{
    BRect bounds = Bounds();
    float lineHeight = StylePainter::LineHeight(*this);
    // With a Height() of 19 and a line of 12, the text starts at (20 - 12) / 2 = 4.
    float top = std::floor((bounds.Height() + 1 - lineHeight) / 2);
    SetTextRect(BRect(kInset, top, std::max(kInset + 1, bounds.Width() - kInset), top + lineHeight));
}

void TextEntry::FrameResized(float width, float height)
{
    BTextView::FrameResized(width, height);
    FitTextRect();
}

void TextEntry::Draw(BRect updateRect)
{
    bool focused = IsFocus() && Window()->IsActive();
    // Fills the bounds, so it must come before the base draws the text.
    StylePainter::TextField(*this, Bounds(), IsEditable(), focused);
    BTextView::Draw(updateRect);
}

void TextEntry::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes == 1 && bytes[0] == B_ENTER) {
        if (auto* control = dynamic_cast<BTextControl*>(Parent()))
            control->Invoke();
        return;
    }
    // Goes to BView because BTextView would type the tab.
    if (numBytes == 1 && bytes[0] == B_TAB) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    BTextView::KeyDown(bytes, numBytes);
}

void TextEntry::MouseDown(BPoint where)
{
    // A click places the caret; it does not select everything.
    fClicked = true;
    // The base may call MakeFocus, which comes back to this class while fClicked is still set.
    BTextView::MouseDown(where);
    fClicked = false;
}

void TextEntry::MakeFocus(bool focus)
{
    // Must be worked out before the base call changes IsFocus().
    bool taking = focus && !IsFocus();
    BTextView::MakeFocus(focus);
    if (taking && !fClicked)
        SelectAll();
    Invalidate();
}

void TextEntry::InsertText(const char* text, int32 length, int32 offset,
    const text_run_array* runs)
{
    // Each break is swapped for one space, so the length stays the same and the caret and undo
    // offsets computed by BTextView still hold. A "\r\n" pair becomes two spaces.
    std::string line(text, size_t(length));
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    BTextView::InsertText(line.c_str(), int32(line.size()), offset, runs);
}

void TextEntry::TextEdited(KitKey)
{
    if (auto* control = dynamic_cast<BTextControl*>(Parent()))
        control->TextChanged();
}

} // namespace kit
