#include <interface/TextEntry.h>

#include <algorithm>
#include <cmath>
#include <app/AppDefs.h>
#include <app/Message.h>
#include <interface/StylePainter.h>
#include <interface/TextControl.h>
#include <interface/ViewArchive.h>
#include <interface/Window.h>

namespace kit {

namespace {

const bool sRegistered = register_archivable("kit::TextEntry", &TextEntry::Instantiate) == B_OK;

bool is_continuation(char byte)
{
    return (uint8(byte) & 0xc0) == 0x80;
}

} // namespace

TextEntry::TextEntry(BRect frame, const char* name, const char* text, uint32 resizingMode)
    : BView(frame, name, resizingMode, B_WILL_DRAW | B_NAVIGABLE), fText(text != nullptr ? text : "")
{
    SetViewColor(B_TRANSPARENT_COLOR);
}

TextEntry::TextEntry(BMessage* archive) : BView(archive)
{
    const char* text = nullptr;
    if (archive->FindString("_text", &text) == B_OK)
        fText = text;
}

TextEntry::~TextEntry() = default;

status_t TextEntry::Archive(BMessage* into, bool deep) const
{
    status_t status = BView::Archive(into, deep);
    if (status == B_OK)
        status = into->AddString("_text", fText.c_str());
    return status;
}

BArchivable* TextEntry::Instantiate(BMessage* from)
{
    return instantiate_view<TextEntry>(from, "kit::TextEntry");
}

void TextEntry::SetText(const char* text)
{
    Replace(0, TextLength(), text != nullptr ? text : "");
    fAnchor = fCaret = 0;
    fScroll = 0;
    Invalidate();
}

void TextEntry::Select(int32 start, int32 end)
{
    start = std::clamp(start, int32(0), TextLength());
    end = std::clamp(end, start, TextLength());
    while (start > 0 && is_continuation(fText[size_t(start)]))
        start--;
    while (end < TextLength() && is_continuation(fText[size_t(end)]))
        end++;
    fAnchor = start;
    fCaret = end;
    KeepCaretVisible();
    Invalidate();
}

void TextEntry::GetSelection(int32* start, int32* end) const
{
    if (start != nullptr)
        *start = std::min(fAnchor, fCaret);
    if (end != nullptr)
        *end = std::max(fAnchor, fCaret);
}

void TextEntry::SelectAll()
{
    Select(0, TextLength());
}

void TextEntry::Insert(const char* text)
{
    int32 start, end;
    GetSelection(&start, &end);
    std::string added = text != nullptr ? text : "";
    Replace(start, end, added);
    fAnchor = fCaret = start + int32(added.size());
    KeepCaretVisible();
}

void TextEntry::Replace(int32 start, int32 end, const std::string& with)
{
    if (end - start == 0 && with.empty())
        return;
    fText.replace(size_t(start), size_t(end - start), with);
    Invalidate();
    Changed();
}

void TextEntry::Changed()
{
    if (auto* control = dynamic_cast<BTextControl*>(Parent()))
        control->TextChanged();
}

int32 TextEntry::PreviousCharacter(int32 offset) const
{
    if (offset <= 0)
        return 0;
    offset--;
    while (offset > 0 && is_continuation(fText[size_t(offset)]))
        offset--;
    return offset;
}

int32 TextEntry::NextCharacter(int32 offset) const
{
    if (offset >= TextLength())
        return TextLength();
    offset++;
    while (offset < TextLength() && is_continuation(fText[size_t(offset)]))
        offset++;
    return offset;
}

void TextEntry::MoveCaret(int32 offset, bool extend)
{
    fCaret = offset;
    if (!extend)
        fAnchor = offset;
    KeepCaretVisible();
    Invalidate();
}

int32 TextEntry::OffsetAt(float x) const
{
    int32 offset = 0;
    while (offset < TextLength()) {
        int32 next = NextCharacter(offset);
        float before = StringWidth(fText.c_str(), offset);
        float after = StringWidth(fText.c_str(), next);
        if (TextLeft() + (before + after) / 2 > x)
            break;
        offset = next;
    }
    return offset;
}

void TextEntry::KeepCaretVisible()
{
    float caret = StringWidth(fText.c_str(), fCaret);
    float width = Bounds().Width() - 6;
    if (caret - fScroll > width)
        fScroll = caret - width;
    if (caret < fScroll)
        fScroll = caret;
}

void TextEntry::Draw(BRect)
{
    BRect bounds = Bounds();
    bool focused = IsFocus() && Window()->IsActive();
    StylePainter::TextField(*this, bounds, IsEditable(), focused);
    int32 start, end;
    GetSelection(&start, &end);
    float baseline = StylePainter::CentredBaseline(*this, bounds);
    float lineHeight = StylePainter::LineHeight(*this);
    float top = std::floor(bounds.top + (bounds.Height() + 1 - lineHeight) / 2);
    PushState();
    if (focused && start != end) {
        SetHighColor(ui_color(B_CONTROL_HIGHLIGHT_COLOR));
        FillRect(BRect(TextLeft() + StringWidth(fText.c_str(), start), top,
            TextLeft() + StringWidth(fText.c_str(), end) - 1, top + lineHeight - 1));
    }
    SetHighColor(ui_color(B_DOCUMENT_TEXT_COLOR));
    SetDrawingMode(B_OP_OVER);
    DrawString(fText.c_str(), BPoint(TextLeft(), baseline));
    if (focused && start == end) {
        float x = std::floor(TextLeft() + StringWidth(fText.c_str(), fCaret));
        StrokeLine(BPoint(x, top), BPoint(x, top + lineHeight - 1));
    }
    PopState();
}

void TextEntry::KeyDown(const char* bytes, int32 numBytes)
{
    int32 held = 0;
    if (BMessage* message = Window()->CurrentMessage())
        message->FindInt32("modifiers", &held);
    bool extend = (held & B_SHIFT_KEY) != 0;
    int32 start, end;
    GetSelection(&start, &end);
    if (numBytes == 1) {
        switch (bytes[0]) {
        case B_LEFT_ARROW:
            MoveCaret(!extend && start != end ? start : PreviousCharacter(fCaret), extend);
            return;
        case B_RIGHT_ARROW:
            MoveCaret(!extend && start != end ? end : NextCharacter(fCaret), extend);
            return;
        case B_HOME:
        case B_UP_ARROW:
            MoveCaret(0, extend);
            return;
        case B_END:
        case B_DOWN_ARROW:
            MoveCaret(TextLength(), extend);
            return;
        case B_BACKSPACE:
            if (fEditable && start == end)
                start = PreviousCharacter(start);
            if (fEditable)
                Replace(start, end, "");
            fAnchor = fCaret = start;
            KeepCaretVisible();
            return;
        case B_DELETE:
            if (fEditable && start == end)
                end = NextCharacter(end);
            if (fEditable)
                Replace(start, end, "");
            fAnchor = fCaret = start;
            return;
        case B_ENTER:
            if (auto* control = dynamic_cast<BTextControl*>(Parent()))
                control->Invoke();
            return;
        case B_TAB:
            BView::KeyDown(bytes, numBytes);
            return;
        default:
            break;
        }
    }
    if (!fEditable || (held & (B_COMMAND_KEY | B_CONTROL_KEY)) != 0 || uint8(bytes[0]) < 0x20
        || bytes[0] == B_DELETE)
        return;
    Insert(std::string(bytes, size_t(numBytes)).c_str());
}

void TextEntry::MouseDown(BPoint where)
{
    if (!IsFocus())
        BView::MakeFocus(true);
    MoveCaret(OffsetAt(where.x), false);
}

void TextEntry::MakeFocus(bool focus)
{
    if (focus == IsFocus())
        return;
    BView::MakeFocus(focus);
    // A field that takes the focus by the keyboard or by its control has all
    // its text selected, so that typing replaces it.
    if (focus)
        SelectAll();
    Invalidate();
}

void TextEntry::MessageReceived(BMessage* message)
{
    if (message->what == B_SELECT_ALL) {
        SelectAll();
        return;
    }
    BView::MessageReceived(message);
}

} // namespace kit
