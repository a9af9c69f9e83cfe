/*
 * Holds, for this process, a message and a commit count per clipboard name, and ties the one named
 * "system" to the desktop's clipboard. Store saves locally first and then passes the text on; Load
 * asks the desktop who holds the clipboard and uses the local message only when the answer is this
 * process. The two locks are taken one after the other, never nested, so there is no lock order to
 * keep.
 */
#include <app/private/ClipboardStore.h>

#include <map>
#include <mutex>
#include <app/Message.h>
#include <support/TypeConstants.h>
#include <support/private/NeverDestroyed.h>

namespace kit::clipboard_store {

namespace {

constexpr const char* kSystemName = "system";
constexpr const char* kTextField = "text/plain";

struct Contents {
    BMessage data;
    uint32 count = 0;
};

struct Shared {
    std::mutex lock;
    std::map<std::string, Contents> byName;
    // Held while the desktop's clipboard is used or changed, so that it is not
    // disconnected in the middle of a call.
    std::mutex systemLock;
    SystemClipboard* system = nullptr;
};

Shared& shared()
{
    static NeverDestroyed<Shared> sShared;
    return *sShared;
}

// Data without a text field gives an empty string, so storing it under "system" makes the
// desktop's clipboard drop its text.
std::string text_of(const BMessage& data)
{
    const void* bytes = nullptr;
    ssize_t size = 0;
    if (data.FindData(kTextField, B_MIME_TYPE, &bytes, &size) != B_OK)
        return {};
    return std::string(static_cast<const char*>(bytes), size_t(size));
}

} // namespace

void Load(const std::string& name, BMessage* into)
{
    Shared& s = shared();
    if (name == kSystemName) {
        std::lock_guard<std::mutex> lock(s.systemLock);
        std::string text;
        // With no desktop connected the answer is Us, which leads to the local contents below.
        SystemClipboard::Holder holder
            = s.system != nullptr ? s.system->ReadText(&text) : SystemClipboard::Holder::Us;
        if (holder != SystemClipboard::Holder::Us) {
            into->MakeEmpty();
            if (holder == SystemClipboard::Holder::OtherWithText)
                into->AddData(kTextField, B_MIME_TYPE, text.data(), ssize_t(text.size()));
            return;
        }
    }
    // A name not seen before gets an entry here, so it loads as an empty message.
    std::lock_guard<std::mutex> lock(s.lock);
    *into = s.byName[name].data;
}

uint32 Store(const std::string& name, const BMessage& data)
{
    Shared& s = shared();
    uint32 count;
    {
        std::lock_guard<std::mutex> lock(s.lock);
        Contents& contents = s.byName[name];
        contents.data = data;
        // Raised under the same lock that guards the data, so the returned number belongs to this
        // very commit; the first one returns 1.
        count = ++contents.count;
    }
    if (name == kSystemName) {
        std::lock_guard<std::mutex> lock(s.systemLock);
        if (s.system != nullptr)
            s.system->WriteText(text_of(data));
    }
    return count;
}

// Counts commits made through Store alone; another program taking the desktop's clipboard does not
// change it.
uint32 Count(const std::string& name)
{
    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.lock);
    return s.byName[name].count;
}

void SetSystemClipboard(SystemClipboard* system)
{
    Shared& s = shared();
    // Waits for a desktop call in progress, so after disconnecting with null no call still uses
    // the old object.
    std::lock_guard<std::mutex> lock(s.systemLock);
    s.system = system;
}

void OfferSelection(const std::string& text)
{
    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.systemLock);
    if (s.system != nullptr)
        s.system->OfferSelection(text);
}

} // namespace kit::clipboard_store
