/*
 * Gives handlers process-wide tokens and passes unhandled messages along a chain. Constructors
 * enter the handler in a mutex-guarded token table and the destructor takes it out; loopers find
 * message targets there. A handler belongs to one looper at most, and that looper is also passed
 * on to the handler's filters. The handler's own fields have no lock here, so they rely on the
 * looper's.
 */
#include "app/Handler.h"

#include <app/AppDefs.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <app/MessageFilter.h>
#include <atomic>
#include <mutex>
#include <support/List.h>
#include <unordered_map>
#include "support/private/NeverDestroyed.h"

namespace {

// Tokens name handlers in messages; a token is never reused, so a message to a
// deleted handler finds nothing instead of a newer handler.
struct HandlerTokens {
    std::mutex mutex;
    std::unordered_map<int32, BHandler*> handlers;
    int32 next = 1;
};

HandlerTokens& tokens()
{
    static kit::NeverDestroyed<HandlerTokens> siTokens;
    return *siTokens;
}

// Runs from the constructors' initialiser lists, so it only stores the address: derived parts of
// the handler do not exist yet.
int32 register_handler(BHandler* handler)
{
    HandlerTokens& t = tokens();
    std::lock_guard lock(t.mutex);
    int32 token = t.next++;
    t.handlers[token] = handler;
    return token;
}

void unregister_handler(int32 token)
{
    HandlerTokens& t = tokens();
    std::lock_guard lock(t.mutex);
    t.handlers.erase(token);
}

const bool sHandlerRegistered
    = kit::register_archivable("BHandler", &BHandler::Instantiate) == B_OK;

} // namespace

namespace kit {

BHandler* handler_for_token(int32 token)
{
    HandlerTokens& t = tokens();
    std::lock_guard lock(t.mutex);
    auto found = t.handlers.find(token);
    return found == t.handlers.end() ? nullptr : found->second;
}

// Compares addresses without dereferencing the argument, so a stale pointer may be passed. A new
// handler at a reused address also counts as live. The table is keyed by token, so this walks all
// of it.
bool is_live_handler(const void* handler)
{
    HandlerTokens& t = tokens();
    std::lock_guard lock(t.mutex);
    for (const auto& entry : t.handlers) {
        if (entry.second == handler)
            return true;
    }
    return false;
}

} // namespace kit

BHandler::BHandler(const char* name) : fName(name), fToken(register_handler(this))
{
}

BHandler::BHandler(BMessage* archive) : BArchivable(archive), fToken(register_handler(this))
{
    // An archive without "_name", or a null one, still gives a working handler, just without a
    // name from the archive.
    const char* name = nullptr;
    if (archive != nullptr && archive->FindString("_name", &name) == B_OK)
        fName.Set(name);
}

status_t BHandler::Archive(BMessage* into, bool deep) const
{
    status_t status = BArchivable::Archive(into, deep);
    if (status == B_OK)
        status = into->AddString("_name", fName.Get());
    return status;
}

BArchivable* BHandler::Instantiate(BMessage* from)
{
    if (!validate_instantiation(from, "BHandler"))
        return nullptr;
    return new BHandler(from);
}

BHandler::~BHandler()
{
    // The token goes first, so that new lookups find nothing. The looper then drops the handler,
    // and the filters are deleted last. A looper is its own handler and must not remove itself.
    unregister_handler(fToken);
    if (fLooper != nullptr && fLooper != this)
        fLooper->RemoveHandler(this);
    SetFilterList(nullptr);
}

void BHandler::MessageReceived(BMessage* message)
{
    if (fNextHandler != nullptr) {
        fNextHandler->MessageReceived(message);
        return;
    }
    // Only a waiting sender is answered; any other message that reaches the end of the chain is
    // dropped silently.
    if (message->IsSourceWaiting())
        message->SendReply(B_MESSAGE_NOT_UNDERSTOOD);
}

BHandler* BHandler::ResolveSpecifier(BMessage*, int32, BMessage*, int32, const char*)
{
    return this;
}

status_t BHandler::GetSupportedSuites(BMessage* data)
{
    return data != nullptr ? B_OK : B_BAD_VALUE;
}

void BHandler::SetName(const char* name)
{
    fName.Set(name);
}

void BHandler::SetNextHandler(BHandler* handler)
{
    // A handler that is its own successor would make MessageReceived call itself without end.
    if (handler == this)
        return;
    // A handler outside any looper can only have its next handler cleared.
    if (handler != nullptr && (fLooper == nullptr || handler->Looper() != fLooper))
        return;
    fNextHandler = handler;
}

void BHandler::AddFilter(BMessageFilter* filter)
{
    if (filter == nullptr)
        return;
    if (fFilters == nullptr)
        fFilters = new BList;
    fFilters->AddItem(filter);
    filter->SetLooper(fLooper);
}

bool BHandler::RemoveFilter(BMessageFilter* filter)
{
    if (fFilters == nullptr || !fFilters->RemoveItem(filter))
        return false;
    // The filter is not deleted: it belongs to the caller again.
    filter->SetLooper(nullptr);
    return true;
}

void BHandler::SetFilterList(BList* filters)
{
    // Takes ownership of the new list and its filters. The old list is deleted first together with
    // its filters, so the argument must not be the list already installed.
    if (fFilters != nullptr) {
        for (int32 i = 0; i < fFilters->CountItems(); i++)
            delete static_cast<BMessageFilter*>(fFilters->ItemAt(i));
        delete fFilters;
    }
    fFilters = filters;
    if (fFilters != nullptr) {
        for (int32 i = 0; i < fFilters->CountItems(); i++)
            static_cast<BMessageFilter*>(fFilters->ItemAt(i))->SetLooper(fLooper);
    }
}

BList* BHandler::FilterList()
{
    return fFilters;
}

bool BHandler::LockLooper()
{
    return LockLooperWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BHandler::LockLooperWithTimeout(bigtime_t timeout)
{
    // Read once, so that the looper locked, compared and unlocked below is the same one even if
    // fLooper changes meanwhile.
    BLooper* looper = fLooper;
    if (looper == nullptr)
        return B_BAD_VALUE;
    status_t status = looper->LockWithTimeout(timeout);
    if (status != B_OK)
        return status;
    // The handler may have moved to another looper while this thread waited.
    if (fLooper != looper) {
        looper->Unlock();
        return B_MISMATCHED_VALUES;
    }
    return B_OK;
}

void BHandler::UnlockLooper()
{
    if (fLooper != nullptr)
        fLooper->Unlock();
}

void BHandler::SetLooper(BLooper* looper)
{
    fLooper = looper;
    if (fFilters != nullptr) {
        for (int32 i = 0; i < fFilters->CountItems(); i++)
            static_cast<BMessageFilter*>(fFilters->ItemAt(i))->SetLooper(looper);
    }
}
