#pragma once

#include <list>
#include <string>
#include <string_view>

// Cuts text that arrives in pieces into lines at LF, as if it had come whole: a
// line may span pieces, a final LF gives no empty last line and no text gives no
// line.
class LineSplitter {
public:
    explicit LineSplitter(std::list<std::string>* lines) : fLines(lines) {}

    void Add(std::string_view piece);
    // Ends the text: a last line without LF is added too.
    void Finish();

private:
    std::list<std::string>* fLines;
    std::string fPartial;
};
