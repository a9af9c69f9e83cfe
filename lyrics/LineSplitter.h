#pragma once

#include <list>
#include <string>
#include <string_view>

class TLineStore;

// Cuts text that arrives in pieces into lines at LF, as if it had come whole: a
// line may span pieces, a final LF gives no empty last line and no text gives no
// line. Lines is a list of strings or a compact line store.
template <typename Lines>
class BasicLineSplitter {
public:
    // What a CR byte is to the splitter: a byte like any other, a byte left out
    // of the lines, or a line end of its own.
    enum class CR { kKeep, kDrop, kEndsLine };

    explicit BasicLineSplitter(Lines* lines, CR cr = CR::kKeep)
        : fLines(lines), fCR(cr)
    {
    }

    void Add(std::string_view piece);
    // Ends the text: a last line without LF is added too.
    void Finish();

private:
    // Takes the bytes from..to of the current line; ends says a line end follows.
    void Take(const char* from, const char* to, bool ends);

    Lines* fLines;
    CR fCR;
    std::string fPartial;
};

using LineSplitter = BasicLineSplitter<std::list<std::string>>;
