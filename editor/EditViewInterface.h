#pragma once

#include <list>
#include <string>
#include <support/SupportDefs.h>

// The editing modes of the editor: the value of every "Mode" field.
enum {
    kModeTagInputExt = 0,
    kModeTagInputStd = 1,
    kModeFreeEdit = 2,
    // Tag input word by word: the list of lines, each word stamped on its own.
    kModeWordTiming = 3,
};

// What the editor view asks of whichever edit view is active. Both views show
// the one document below them (TLyricsDocument), whose lines are UTF-8 without
// line ends; what these operations read and set is that document's. Each view
// is owned and destroyed as the platform view it also is.
class TEditViewInterface {
public:
    virtual status_t SetMode(long mode) = 0;
    // Replaces the whole content; the modified flag stays as it was.
    virtual status_t SetLines(const std::list<std::string>& lines) = 0;
    // Clears lines and fills them with the content, one entry per line.
    virtual void GetLines(std::list<std::string>* lines) const = 0;
    virtual status_t SetModified(bool modified) = 0;
    virtual bool IsModified() const = 0;
    // Makes the line with this 0-based index current and scrolls it into view.
    virtual status_t SetCurLine(long line) = 0;
    // The current line's 0-based index, negative when there is none.
    virtual long CurLine() = 0;
    // Applies the colour and font preferences and redraws.
    virtual status_t SetAppearance() = 0;
    virtual std::string StatBarSymbol() const = 0;
    virtual std::string DefaultStatBarStr() const = 0;
    // Empties the content and clears the modified flag.
    virtual status_t Clear() = 0;

protected:
    ~TEditViewInterface() = default;
};
