/*
 * Shows a label and, right of a divider, a pop-up face that opens a menu. The face is a child menu
 * bar with a single item, and the menu is that item's sub-menu, so opening, tracking and enabling
 * are those of an ordinary bar. The field view takes the focus and the keys and passes them to the
 * bar's tracker, while the bar handles clicks and paints the focus. When the menu has
 * label-from-marked on, marking an item renames the bar's item, which is the text on the face.
 */
#include <interface/MenuField.h>

#include <algorithm>
#include <cmath>
#include <app/Message.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/MenuTracker.h>
#include <interface/StylePainter.h>
#include <interface/ViewArchive.h>
#include <interface/Window.h>

namespace kit {

// The field part of a menu field: one item, drawn as a pop-up face showing
// the item's label, which follows the marked item of the menu.
class MenuFieldBar : public BMenuBar {
public:
    // The menu must not be null and must not hang from another item. Resizing to fit is off
    // because the field sets the bar's frame in LayOutBar.
    explicit MenuFieldBar(BMenu* menu)
        : BMenuBar(BRect(0, 0, 1, 1), "_mc_mb_", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
              B_ITEMS_IN_ROW, false)
    {
        auto* item = new BMenuItem(menu);
        AddItem(item);
        // An item marked before the menu had a superitem could not pass its label up, so it is
        // fetched once here.
        if (BMenuItem* marked = menu->FindMarked())
            item->SetLabel(marked->Label());
    }

    explicit MenuFieldBar(BMessage* archive) : BMenuBar(archive) {}

    static BArchivable* Instantiate(BMessage* from)
    {
        return instantiate_view<MenuFieldBar>(from, "kit::MenuFieldBar");
    }

    void Draw(BRect) override
    {
        BMenuItem* item = ItemAt(0);
        // The parent field holds the focus, not the bar, so the bar asks it.
        bool focused = Parent() != nullptr && Parent()->IsFocus() && Window()->IsActive();
        StylePainter::PopUpField(*this, Bounds(), item != nullptr ? item->Label() : "",
            IsEnabled(), focused);
    }

    // Opens from anywhere on the face. The item's own frame is only as wide as its label, so the
    // hit test of BMenuBar would miss the rest.
    void MouseDown(BPoint where) override
    {
        if (IsEnabled() && CountItems() > 0)
            Tracker()->OpenFromBar(0, false, true, ConvertToScreen(where));
    }
};

namespace {

// An archived field contains this bar as a child, so the class has to be known by name for the
// field to be rebuilt.
const bool sBarRegistered
    = register_archivable("kit::MenuFieldBar", &MenuFieldBar::Instantiate) == B_OK;

} // namespace

} // namespace kit

namespace {

const bool sRegistered = kit::register_archivable("BMenuField", &BMenuField::Instantiate) == B_OK;

} // namespace

BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
    uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags | B_WILL_DRAW), fLabel(label != nullptr ? label : "")
{
    SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    // A label 57.3 wide puts the divider at 62: rounded up to 58, plus a gap of 4. Without a label
    // the bar starts at the left edge.
    fDivider = fLabel.empty() ? 0 : std::ceil(StringWidth(fLabel.c_str())) + 4;
    fBar = new kit::MenuFieldBar(menu);
    AddChild(fBar);
    LayOutBar();
}

BMenuField::BMenuField(BMessage* archive) : BView(archive)
{
    const char* label = nullptr;
    if (archive->FindString("_label", &label) == B_OK)
        fLabel = label;
    float divider = 0;
    // Infinite, NaN, negative or overly large positions are ignored.
    if (archive->FindFloat("_divider", &divider) == B_OK && std::isfinite(divider)
        && divider >= 0 && divider <= kit::kMaxArchivedCoordinate)
        fDivider = divider;
    // The bar comes back as the first archived child. If it is missing, of another class or
    // without a menu, the field can't work and the archive is marked as damaged.
    fBar = dynamic_cast<kit::MenuFieldBar*>(ChildAt(0));
    if (fBar == nullptr || fBar->SubmenuAt(0) == nullptr)
        MarkArchiveDamaged();
}

BMenuField::~BMenuField() = default;

status_t BMenuField::Archive(BMessage* into, bool) const
{
    // Always deep, whatever the caller asked for, since the archive constructor needs the bar and
    // its menu.
    status_t status = BView::Archive(into, true);
    if (status == B_OK)
        status = into->AddString("_label", fLabel.c_str());
    if (status == B_OK)
        status = into->AddFloat("_divider", fDivider);
    return status;
}

BArchivable* BMenuField::Instantiate(BMessage* from)
{
    return kit::instantiate_view<BMenuField>(from, "BMenuField");
}

BMenu* BMenuField::Menu() const
{
    return fBar != nullptr ? fBar->SubmenuAt(0) : nullptr;
}

// The divider stays where it is, so a longer label needs a call to SetDivider to get more room.
void BMenuField::SetLabel(const char* label)
{
    fLabel = label != nullptr ? label : "";
    Invalidate();
}

void BMenuField::SetDivider(float position)
{
    fDivider = std::max(0.0f, position);
    LayOutBar();
    Invalidate();
}

void BMenuField::SetEnabled(bool enabled)
{
    // The bar's flag is the only enabled state; IsEnabled reads it back, and the menu below
    // follows it through its supermenu.
    fBar->SetEnabled(enabled);
    fBar->Invalidate();
    Invalidate();
}

bool BMenuField::IsEnabled() const
{
    return fBar->IsEnabled();
}

void BMenuField::Draw(BRect)
{
    BRect label = Bounds();
    label.right = fDivider - 1;
    kit::StylePainter::Label(*this, label, fLabel.c_str(), B_ALIGN_LEFT, IsEnabled());
}

void BMenuField::FrameResized(float, float)
{
    LayOutBar();
}

void BMenuField::MakeFocus(bool focus)
{
    if (focus == IsFocus())
        return;
    BView::MakeFocus(focus);
    // The focus mark is painted by the bar, so the bar has to be redrawn when the focus moves.
    fBar->Invalidate();
}

void BMenuField::KeyDown(const char* bytes, int32 numBytes)
{
    // Space, Enter and the down arrow open the menu; other keys, and these while disabled, go to
    // BView.
    if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER || bytes[0] == B_DOWN_ARROW)
        && IsEnabled()) {
        fBar->Tracker()->OpenFromBar(0, true, false);
        return;
    }
    BView::KeyDown(bytes, numBytes);
}

void BMenuField::GetPreferredSize(float* width, float* height)
{
    float barWidth = 0, barHeight = 0;
    if (BMenu* menu = Menu())
        menu->GetPreferredSize(&barWidth, nullptr);
    barHeight = kit::StylePainter::LineHeight(*this) + 8;
    // Leaves room for the menu at its own width plus 20 for the face: a divider at 62 and a menu
    // 120 wide give 202.
    if (width != nullptr)
        *width = fDivider + barWidth + 20;
    if (height != nullptr)
        *height = barHeight;
}

void BMenuField::LayOutBar()
{
    BRect bounds = Bounds();
    // The bar is one text line plus 8 high, or as high as the field if that is less, and is
    // centred on a whole pixel. A field height of 25 and a line height of 14 give a bar height of
    // 22 at 1, from 1.5 rounded down. A divider beyond the right edge still leaves a width of 1.
    float height = std::min(bounds.Height(), kit::StylePainter::LineHeight(*this) + 8);
    fBar->MoveTo(fDivider, std::floor((bounds.Height() - height) / 2));
    fBar->ResizeTo(std::max(1.0f, bounds.Width() - fDivider), height);
}
