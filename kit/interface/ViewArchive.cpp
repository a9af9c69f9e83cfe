/*
 * Writes a view tree into a message and rebuilds it from one. BView::Archive stores the frame,
 * resizing mode, flags and colour, and nests the archives of children under "_views". On the way
 * back BView::Instantiate goes through the template in the header, which checks the message's own
 * fields with is_view_archive_sound, runs the archive constructor, and then asks IsRebuiltWhole
 * whether a child was lost. The field names and types must agree in all three places.
 */
#include <interface/ViewArchive.h>

#include <cmath>
#include <app/Message.h>
#include <interface/View.h>

namespace {

const bool sRegistered = kit::register_archivable("BView", &BView::Instantiate) == B_OK;

bool coordinate_in_range(float value)
{
    return std::isfinite(value) && std::fabs(value) <= kit::kMaxArchivedCoordinate;
}

uint32 packed(rgb_color color)
{
    // Red takes the top byte and alpha the lowest: red 0x12, green 0x34, blue 0x56 and alpha 0xFF
    // give 0x123456FF, which unpacked splits again.
    return (uint32(color.red) << 24) | (uint32(color.green) << 16) | (uint32(color.blue) << 8)
        | color.alpha;
}

rgb_color unpacked(uint32 value)
{
    return make_color(uint8(value >> 24), uint8(value >> 16), uint8(value >> 8), uint8(value));
}

} // namespace

namespace kit {

bool is_view_archive_sound(const BMessage* archive)
{
    if (archive == nullptr)
        return false;
    type_code type = 0;
    if (archive->GetInfo("_name", &type) == B_OK && type != B_STRING_TYPE)
        return false;
    BRect frame;
    if (archive->FindRect("_frame", &frame) != B_OK)
        return false;
    // Width and height are tested apart from the edges: -20000 to 20000 has both edges in range,
    // but its width of 40000 is refused. NaN and infinity fail as well.
    if (!coordinate_in_range(frame.left) || !coordinate_in_range(frame.top)
        || !coordinate_in_range(frame.right) || !coordinate_in_range(frame.bottom)
        || !coordinate_in_range(frame.Width()) || !coordinate_in_range(frame.Height())
        || frame.Width() < 0 || frame.Height() < 0)
        return false;
    for (const char* name : {"_resize_mode", "_flags", "_color"}) {
        if (archive->GetInfo(name, &type) == B_OK && type != B_INT32_TYPE)
            return false;
    }
    if (archive->GetInfo("_views", &type) == B_OK && type != B_MESSAGE_TYPE)
        return false;
    return true;
}

} // namespace kit

BView::BView(BMessage* archive) : BHandler(archive), fResizingMode(B_FOLLOW_NONE), fFlags(0)
{
    archive->FindRect("_frame", &fFrame);
    int32 value = 0;
    if (archive->FindInt32("_resize_mode", &value) == B_OK)
        fResizingMode = uint32(value);
    if (archive->FindInt32("_flags", &value) == B_OK)
        fFlags = uint32(value);
    if (archive->FindInt32("_color", &value) == B_OK)
        fViewColor = unpacked(uint32(value));
    BMessage child;
    for (int32 i = 0; archive->FindMessage("_views", i, &child) == B_OK; i++) {
        std::unique_ptr<BArchivable> object(instantiate_object(&child));
        BView* view = dynamic_cast<BView*>(object.get());
        if (view == nullptr) {
            // The loop goes on, but this mark makes IsRebuiltWhole fail later, so instantiate_view
            // discards the whole tree.
            fRebuiltWhole = false;
            continue;
        }
        // Let go before AddChild, so that the smart pointer does not delete a view that is now in
        // the tree.
        object.release();
        AddChild(view);
    }
}

status_t BView::Archive(BMessage* into, bool deep) const
{
    status_t status = BHandler::Archive(into, deep);
    if (status == B_OK)
        status = into->AddRect("_frame", fFrame);
    if (status == B_OK)
        status = into->AddInt32("_resize_mode", int32(fResizingMode));
    if (status == B_OK)
        status = into->AddInt32("_flags", int32(fFlags));
    if (status == B_OK)
        status = into->AddInt32("_color", int32(packed(fViewColor)));
    // The first failure ends the loop and is returned; what was added before it stays in the
    // message.
    for (size_t i = 0; deep && status == B_OK && i < fChildren.size(); i++) {
        BMessage child;
        status = fChildren[i]->Archive(&child, true);
        if (status == B_OK)
            status = into->AddMessage("_views", &child);
    }
    return status;
}

BArchivable* BView::Instantiate(BMessage* from)
{
    return kit::instantiate_view<BView>(from, "BView");
}

bool BView::IsRebuiltWhole() const
{
    if (!fRebuiltWhole)
        return false;
    for (BView* child : fChildren) {
        if (!child->IsRebuiltWhole())
            return false;
    }
    return true;
}
