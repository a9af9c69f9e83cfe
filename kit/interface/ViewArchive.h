#pragma once

#include <memory>
#include <app/Archivable.h>

class BMessage;

namespace kit {

// Archives of views may come from other processes, so before a view is rebuilt
// from one its fields are checked: "_name" a string when present, "_frame" a
// rectangle inside the coordinate range a window can have, "_views" messages.
// A damaged archive rebuilds nothing.
bool is_view_archive_sound(const BMessage* archive);

// The largest coordinate and size a rebuilt view may have.
constexpr float kMaxArchivedCoordinate = 32768;

// Rebuilds a view of class T from an archive that names className, or nothing
// when the archive (or any view inside it) is damaged.
template <class T>
BArchivable* instantiate_view(BMessage* from, const char* className)
{
    if (!validate_instantiation(from, className) || !is_view_archive_sound(from))
        return nullptr;
    auto view = std::make_unique<T>(from);
    if (!view->IsRebuiltWhole())
        return nullptr;
    return view.release();
}

} // namespace kit
