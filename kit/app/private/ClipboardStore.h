#pragma once

#include <string>
#include <support/SupportDefs.h>

class BMessage;

namespace kit {

// The system clipboard of the desktop, which the display connects when it can
// share one with other programs. Text passes as UTF-8.
class SystemClipboard {
public:
    enum class Holder {
        // This process: what it committed last stands.
        Us,
        // Another program, which gave its text.
        OtherWithText,
        // Another program with nothing that is text, or none at all.
        OtherWithoutText,
    };

    virtual ~SystemClipboard() = default;
    virtual Holder ReadText(std::string* text) = 0;
    // Takes ownership of the clipboard for this text; an empty text drops it.
    virtual void WriteText(const std::string& text) = 0;
    // The text the user selected last, which desktops paste with the middle
    // button (the primary selection); apart from the clipboard. Returns at once.
    virtual void OfferSelection(const std::string& /*text*/) {}
};

// The contents of the process's clipboards, by name.
namespace clipboard_store {

void Load(const std::string& name, BMessage* into);
// Stores the data and returns the new commit count.
uint32 Store(const std::string& name, const BMessage& data);
uint32 Count(const std::string& name);
// Connects (or, with null, disconnects) the desktop's clipboard to the one named
// "system". The caller keeps ownership and disconnects before it goes away.
void SetSystemClipboard(SystemClipboard* system);
// Offers selected text to the desktop's primary selection, when it has one.
void OfferSelection(const std::string& text);

} // namespace clipboard_store

} // namespace kit
