/*
 * Gives each clipboard object a working copy of contents kept in clipboard_store under its name.
 * The outermost Lock loads the copy, callers edit it through Data, and Commit writes it back;
 * uncommitted changes are lost at the next outermost Lock.
 */
#include <app/Clipboard.h>

#include <app/Message.h>
#include <app/private/ClipboardStore.h>
#include <support/private/NeverDestroyed.h>

namespace {

BClipboard& system_clipboard()
{
    static kit::NeverDestroyed<BClipboard> sClipboard("system");
    return *sClipboard;
}

} // namespace

BClipboard* be_clipboard = &system_clipboard();

BClipboard::BClipboard(const char* name, bool)
    : fName(name != nullptr ? name : "system"), fData(std::make_unique<BMessage>())
{
}

BClipboard::~BClipboard() = default;

bool BClipboard::Lock()
{
    fLock.lock();
    // A nested Lock, taking the depth from 1 to 2, must not reload, or it would wipe the changes
    // made so far.
    if (fLockDepth++ == 0) {
        kit::clipboard_store::Load(fName, fData.get());
        fLocalCount = kit::clipboard_store::Count(fName);
    }
    return true;
}

void BClipboard::Unlock()
{
    if (fLockDepth == 0)
        return;
    // Lowered while the mutex is still held, so the next thread to lock finds the right depth and
    // reloads.
    fLockDepth--;
    fLock.unlock();
}

bool BClipboard::IsLocked() const
{
    return fLockDepth > 0;
}

BMessage* BClipboard::Data() const
{
    return fLockDepth > 0 ? fData.get() : nullptr;
}

status_t BClipboard::Clear()
{
    if (fLockDepth == 0)
        return B_NOT_ALLOWED;
    fData->MakeEmpty();
    return B_OK;
}

status_t BClipboard::Commit()
{
    if (fLockDepth == 0)
        return B_NOT_ALLOWED;
    fLocalCount = kit::clipboard_store::Store(fName, *fData);
    return B_OK;
}

status_t BClipboard::Revert()
{
    if (fLockDepth == 0)
        return B_NOT_ALLOWED;
    kit::clipboard_store::Load(fName, fData.get());
    return B_OK;
}

uint32 BClipboard::SystemCount() const
{
    return kit::clipboard_store::Count(fName);
}
