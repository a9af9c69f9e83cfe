/*
 * Makes a menu item with no label or message that is disabled when built, and whose own SetEnabled
 * ignores later calls to turn it on.
 */
#include <interface/SeparatorItem.h>

namespace {

const bool sRegistered
    = kit::register_archivable("BSeparatorItem", &BSeparatorItem::Instantiate) == B_OK;

} // namespace

BSeparatorItem::BSeparatorItem() : BMenuItem("", nullptr)
{
    BMenuItem::SetEnabled(false);
}

BSeparatorItem::BSeparatorItem(BMessage* archive) : BMenuItem(archive)
{
    // The call names the base class because this class's override does nothing.
    BMenuItem::SetEnabled(false);
}

BSeparatorItem::~BSeparatorItem() = default;

BArchivable* BSeparatorItem::Instantiate(BMessage* from)
{
    if (!validate_instantiation(from, "BSeparatorItem"))
        return nullptr;
    return new BSeparatorItem(from);
}

void BSeparatorItem::SetEnabled(bool) {}
