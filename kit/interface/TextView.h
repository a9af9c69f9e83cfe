#pragma once

#include <memory>
#include <vector>
#include <interface/View.h>
#include <support/KitKey.h>

class BClipboard;
class BMessageRunner;

namespace kit {
class TextBuffer;
class TextLayout;
class TextUndo;
enum class UndoKind;
}

// A style run: from offset on, text shows in this font and colour.
struct text_run {
    int32 offset;
    BFont font;
    rgb_color color;
};

struct text_run_array {
    int32 count;
    text_run runs[1];
};

enum undo_state {
    B_UNDO_UNAVAILABLE,
    B_UNDO_TYPING,
    B_UNDO_CUT,
    B_UNDO_PASTE,
    B_UNDO_CLEAR,
    B_UNDO_DROP,
};

// An editable, selectable multi-line text in UTF-8, in one font and colour.
// Offsets are byte offsets; a selection or caret never falls inside a
// character. Lines are the rows the text shows in: with word wrap on, a
// paragraph that does not fit the text rectangle's width takes several. The
// text rectangle sets where the text starts and how wide it wraps; it never
// clips the text below it. Every change of the text, whoever makes it, passes
// through InsertText and DeleteText. Archives "_text" and "_trect", and
// "_nedit", "_nsel", "_nwrap" and "_tab" where they differ from the defaults.
class BTextView : public BView {
public:
    BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode, uint32 flags);
    BTextView(BRect frame, const char* name, BRect textRect, const BFont* font,
        const rgb_color* color, uint32 resizingMode, uint32 flags);
    explicit BTextView(BMessage* archive);
    ~BTextView() override;

    status_t Archive(BMessage* into, bool deep = true) const override;
    static BArchivable* Instantiate(BMessage* from);

    void AttachedToWindow() override;
    void DetachedFromWindow() override;
    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseUp(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void FrameResized(float width, float height) override;
    void MakeFocus(bool focus = true) override;
    void WindowActivated(bool active) override;
    void MessageReceived(BMessage* message) override;

    // The whole text. An empty text removes what was there and inserts nothing.
    void SetText(const char* text, const text_run_array* runs = nullptr);
    void SetText(const char* text, int32 length, const text_run_array* runs = nullptr);
    // The whole text, taken over without a copy: the first length bytes are
    // the text, those after it room for typing. Subclasses see no InsertText
    // or DeleteText for it.
    void AdoptText(std::vector<char>&& bytes, int32 length);
    // At the start of the selection, or at an offset. Insert and Delete leave
    // nothing for Undo: the user's last edit is no longer where it was.
    void Insert(const char* text, const text_run_array* runs = nullptr);
    void Insert(const char* text, int32 length, const text_run_array* runs = nullptr);
    void Insert(int32 offset, const char* text, int32 length, const text_run_array* runs = nullptr);
    // The selection, or a range.
    void Delete();
    void Delete(int32 start, int32 finish);

    const char* Text() const;
    int32 TextLength() const;
    void GetText(int32 offset, int32 length, char* buffer) const;
    uint8 ByteAt(int32 offset) const;

    // Paragraphs: the runs of text each ended by an LF (the last by the end of
    // the text), however they wrap on screen. There is always at least one.
    int32 CountParagraphs() const;
    int32 ParagraphAt(int32 offset) const;
    int32 ParagraphStart(int32 paragraph) const;

    int32 CountLines() const;
    int32 CurrentLine() const;
    void GoToLine(int32 line);
    int32 LineAt(int32 offset) const;
    int32 LineAt(BPoint point) const;
    // The top left of the character at an offset, in view coordinates.
    BPoint PointAt(int32 offset, float* height = nullptr) const;
    int32 OffsetAt(BPoint point) const;
    int32 OffsetAt(int32 line) const;
    float LineHeight(int32 line = 0) const;
    float LineWidth(int32 line = 0) const;
    float TextHeight(int32 startLine, int32 endLine) const;

    virtual void Select(int32 start, int32 finish);
    void SelectAll();
    void GetSelection(int32* start, int32* finish) const;
    void ScrollToOffset(int32 offset);
    void ScrollToSelection();

    virtual void Cut(BClipboard* clipboard);
    virtual void Copy(BClipboard* clipboard);
    virtual void Paste(BClipboard* clipboard);
    void Clear();
    bool AcceptsPaste(BClipboard* clipboard);
    // Takes back the last edit; called again, makes it again.
    virtual void Undo(BClipboard* clipboard);
    undo_state UndoState(bool* isRedo) const;

    // Styles: the text has one font and one colour, which these set for all of it
    // (the range given is not kept apart) and which text typed later takes too.
    void SetFontAndColor(const BFont* font, uint32 mode = B_FONT_ALL, const rgb_color* color = nullptr);
    void SetFontAndColor(int32 start, int32 finish, const BFont* font, uint32 mode = B_FONT_ALL,
        const rgb_color* color = nullptr);
    void GetFontAndColor(int32 offset, BFont* font, rgb_color* color = nullptr) const;
    void SetRunArray(int32 start, int32 finish, const text_run_array* runs);
    // The caller frees the array with FreeRunArray.
    text_run_array* RunArray(int32 start, int32 finish, int32* length = nullptr) const;
    static text_run_array* AllocRunArray(int32 count, int32* size = nullptr);
    static void FreeRunArray(text_run_array* runs);
    void SetStylable(bool stylable) { fStylable = stylable; }
    bool IsStylable() const { return fStylable; }

    void SetTextRect(BRect rect);
    BRect TextRect() const { return fTextRect; }
    void SetTabWidth(float width);
    float TabWidth() const;
    void SetWordWrap(bool wrap);
    bool DoesWordWrap() const { return fWordWrap; }
    void MakeEditable(bool editable = true);
    bool IsEditable() const { return fEditable; }
    void MakeSelectable(bool selectable = true);
    bool IsSelectable() const { return fSelectable; }

protected:
    // Put text in at an offset, and take a range out. They change the text, the
    // layout and the selection; a subclass that overrides them calls these.
    virtual void InsertText(const char* text, int32 length, int32 offset, const text_run_array* runs);
    virtual void DeleteText(int32 fromOffset, int32 toOffset);
    // For the kit's own views: called once after each edit of the text, an
    // edit that replaces text (typing over a selection, SetText, Undo) being
    // one edit.
    virtual void TextEdited(kit::KitKey) {}

private:
    class EditGroup;

    enum class Granularity { Character, Word, Line };

    void Init(const BFont* font, const rgb_color* color);
    void Replace(int32 from, int32 to, const char* text, int32 length, kit::UndoKind kind);
    void Relayout();
    void DrawRow(int32 row, float baselineY, BRect updateRect);
    void DrawSelection(int32 row, float top);
    BRect CaretRect() const;
    void SetSelection(int32 start, int32 finish, bool keepGoal = false);
    void MoveCaret(int32 offset, bool extend, bool keepGoal = false);
    bool HandleMovementKey(uint32 key, uint32 held);
    bool HandleEditingKey(uint32 key, uint32 held, const char* bytes, int32 numBytes);
    int32 VerticalTarget(int32 rows) const;
    void ExtendTracking(BPoint where);
    void AutoScroll();
    void InsertDropped(BMessage* message);
    void StartBlinking();
    void StopBlinking();
    void Blink();
    void InvalidateCaret();
    void InvalidateRange(int32 from, int32 to);
    void TextChanged();
    void UpdateScrollBars();
    uint32 HeldModifiers() const;

    std::unique_ptr<kit::TextBuffer> fBuffer;
    std::unique_ptr<kit::TextLayout> fLayout;
    std::unique_ptr<kit::TextUndo> fUndo;
    BRect fTextRect;
    rgb_color fTextColor;
    bool fStylable = true;
    bool fWordWrap = true;
    bool fEditable = true;
    bool fSelectable = true;

    int32 fSelStart = 0;
    int32 fSelEnd = 0;
    // The end that keys and drags move; the other end stays.
    int32 fAnchor = 0;
    float fGoalX = -1;

    bool fTracking = false;
    Granularity fTrackGranularity = Granularity::Character;
    int32 fTrackStart = 0;
    int32 fTrackEnd = 0;
    std::unique_ptr<BMessageRunner> fScrollRunner;

    bool fCaretShown = false;
    std::unique_ptr<BMessageRunner> fBlinkRunner;

    int32 fEditDepth = 0;
    bool fEdited = false;
};
