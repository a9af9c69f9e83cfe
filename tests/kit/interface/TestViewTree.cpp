/*
 * Builds small BView trees without a window and checks ownership, lookup, layout on resize,
 * drawing order, clipping, scrolling, alpha blending and per-view drawing state. The root of a
 * tree lives on the test's stack and its heap children go with it, unless a test removes them
 * first. The drawing tests render through ViewAccess::DrawTree into a 40 by 40 surface filled with
 * white beforehand, then read single pixels back. Rectangles include both edges, so BRect(0, 0,
 * 39, 39) covers that whole surface.
 */
#include <gtest/gtest.h>

#include <interface/Bitmap.h>
#include <interface/View.h>
#include <interface/private/ViewAccess.h>
#include <interface/render/ImageSurface.h>
#include <interface/render/Painter.h>

namespace {

const rgb_color kWhite = make_color(255, 255, 255);
const rgb_color kRed = make_color(255, 0, 0);
const rgb_color kGreen = make_color(0, 255, 0);
const rgb_color kBlue = make_color(0, 0, 255);

class ColorView : public BView {
public:
    ColorView(BRect frame, rgb_color color, uint32 mode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
        const char* name = "color")
        : BView(frame, name, mode, B_WILL_DRAW)
    {
        SetViewColor(color);
    }
    // Reports the deletion through a pointer, so a test can read it once the view is gone. The
    // pointer starts at the view's own member, which keeps the write valid when no test sets it; a
    // flag set by a test must outlive the view.
    ~ColorView() override { *fDeleted = true; }

    void Draw(BRect update) override
    {
        updates.push_back(update);
        // One pixel at the view's own 0, 0 in its high colour, which shows where scrolling has put
        // the origin.
        if (drawMark)
            FillRect(BRect(0, 0, 0, 0));
    }

    std::vector<BRect> updates;
    bool drawMark = false;
    bool* fDeleted = &fDeletedStore;
    bool fDeletedStore = false;
};

struct Image {
    kit::ImageSurface surface{40, 40};

    // The white fill wipes the result of an earlier call, so a test can draw, change the tree and
    // draw again on the same image.
    void Draw(BView& root)
    {
        kit::Painter painter(surface);
        painter.SetHighColor(kWhite);
        painter.FillRect(surface.Bounds());
        kit::ViewAccess::DrawTree(root, painter, surface.Bounds());
    }
    rgb_color At(int32 x, int32 y) const { return surface.PixelAt(x, y); }
};

} // namespace

TEST(ViewTree, ChildrenAreKeptInOrderFoundByNameAndOwned)
{
    BView root(BRect(0, 0, 39, 39), "root", B_FOLLOW_ALL, 0);
    auto* a = new BView(BRect(0, 0, 9, 9), "a", B_FOLLOW_NONE, 0);
    auto* b = new BView(BRect(10, 0, 19, 9), "b", B_FOLLOW_NONE, 0);
    bool deepDeleted = false;
    auto* deep = new ColorView(BRect(0, 0, 1, 1), kRed, B_FOLLOW_NONE, "deep");
    deep->fDeleted = &deepDeleted;
    root.AddChild(b);
    // The second argument names the sibling to insert before, so a ends up at index 0 although b
    // was added first.
    root.AddChild(a, b);
    b->AddChild(deep);

    EXPECT_EQ(root.CountChildren(), 2);
    EXPECT_EQ(root.ChildAt(0), a);
    EXPECT_EQ(root.ChildAt(1), b);
    EXPECT_EQ(root.ChildAt(2), nullptr);
    EXPECT_EQ(a->NextSibling(), b);
    EXPECT_EQ(b->PreviousSibling(), a);
    EXPECT_EQ(root.FindView("deep"), deep);
    EXPECT_EQ(root.FindView("none"), nullptr);
    EXPECT_EQ(deep->Parent(), b);

    root.AddChild(deep);
    EXPECT_EQ(deep->Parent(), b) << "a view with a parent is not taken by another";

    EXPECT_TRUE(a->RemoveSelf());
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(root.CountChildren(), 1);
    // Once removed, a is no longer root's child, so a second removal reports false and the test
    // has to delete it.
    EXPECT_FALSE(root.RemoveChild(a));
    delete a;

    EXPECT_TRUE(root.RemoveChild(b));
    delete b;
    EXPECT_TRUE(deepDeleted) << "a view deletes its children";
}

TEST(ViewTree, ResizingModesFollowTheParentsSides)
{
    // The parent grows by 40 across and 20 down. Following the right side alone moves both
    // vertical edges (10..29 becomes 50..69), following left and right moves just the right edge
    // (10..69), and centring moves the view by half the growth, 20 and 10, to 30, 20.
    struct Case {
        uint32 mode;
        BRect expected;
    } cases[] = {
        {B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 10, 29, 29)},
        {B_FOLLOW_NONE, BRect(10, 10, 29, 29)},
        {B_FOLLOW_RIGHT | B_FOLLOW_TOP, BRect(50, 10, 69, 29)},
        {B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(10, 10, 69, 29)},
        {B_FOLLOW_LEFT | B_FOLLOW_BOTTOM, BRect(10, 30, 29, 49)},
        {B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, BRect(10, 10, 29, 49)},
        {B_FOLLOW_ALL_SIDES, BRect(10, 10, 69, 49)},
        {B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, BRect(30, 20, 49, 39)},
    };
    for (const Case& c : cases) {
        BView parent(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
        auto* child = new BView(BRect(10, 10, 29, 29), "child", c.mode, 0);
        // Starts exactly as large as the child and follows all its sides, so it must match the
        // child's size after every case: width 19 when the child just moves, 59 when it stretches
        // by 40.
        auto* grandchild = new BView(BRect(0, 0, 19, 19), "grandchild", B_FOLLOW_ALL, 0);
        parent.AddChild(child);
        child->AddChild(grandchild);
        parent.ResizeBy(40, 20);
        EXPECT_EQ(child->Frame(), c.expected) << std::hex << c.mode;
        EXPECT_EQ(grandchild->Frame().Width(), c.expected.Width()) << std::hex << c.mode;
        EXPECT_EQ(grandchild->Frame().Height(), c.expected.Height()) << std::hex << c.mode;
    }
}

TEST(ViewTree, DrawsChildrenOverParentsClippedToThem)
{
    BView root(BRect(0, 0, 39, 39), "root", B_FOLLOW_ALL, 0);
    root.SetViewColor(kBlue);
    auto* panel = new ColorView(BRect(5, 5, 24, 24), kGreen);
    // Given in panel's coordinates, so it starts at the root's 20, 20 and would reach 39, 39.
    // Panel ends at 24, 24, which leaves a 5 by 5 corner to draw.
    auto* overflowing = new ColorView(BRect(15, 15, 34, 34), kRed);
    auto* hidden = new ColorView(BRect(0, 0, 4, 4), kRed);
    root.AddChild(panel);
    panel->AddChild(overflowing);
    panel->AddChild(hidden);
    hidden->Hide();

    Image image;
    image.Draw(root);
    EXPECT_EQ(image.At(0, 0), kBlue);
    EXPECT_EQ(image.At(5, 5), kGreen) << "the hidden child leaves its parent showing";
    EXPECT_EQ(image.At(20, 20), kRed) << "child at its parent's 15, 15";
    EXPECT_EQ(image.At(24, 24), kRed);
    EXPECT_EQ(image.At(25, 25), kBlue) << "a child never draws outside its parent";
    ASSERT_EQ(overflowing->updates.size(), 1u);
    // The update rectangle arrives in the view's own coordinates, already cut to what the parent
    // leaves visible.
    EXPECT_EQ(overflowing->updates[0], BRect(0, 0, 4, 4));

    hidden->Show();
    image.Draw(root);
    EXPECT_EQ(image.At(5, 5), kRed);
}

TEST(ViewTree, ScrollingMovesTheContentAndConversionsFollow)
{
    BView root(BRect(0, 0, 39, 39), "root", B_FOLLOW_ALL, 0);
    auto* scroller = new ColorView(BRect(10, 10, 29, 29), kWhite);
    scroller->drawMark = true;
    root.AddChild(scroller);
    // Scrolling to a negative point moves the content right and down: the view's own 0, 0 now lies
    // 3, 2 inside its frame, at the parent's 10 + 3, 10 + 2.
    scroller->ScrollTo(BPoint(-3, -2));
    EXPECT_EQ(scroller->Bounds(), BRect(-3, -2, 16, 17));
    EXPECT_EQ(scroller->ConvertToParent(BPoint(0, 0)), BPoint(13, 12));
    EXPECT_EQ(scroller->ConvertFromParent(BPoint(13, 12)), BPoint(0, 0));

    Image image;
    image.Draw(root);
    // No high colour was set on the view, so the mark comes out in the default black.
    EXPECT_EQ(image.At(13, 12), make_color(0, 0, 0)) << "the view's 0, 0 after scrolling";
    EXPECT_EQ(image.At(10, 10), kWhite);
}

TEST(ViewTree, AlphaDrawingLetsTransparentPixelsShowTheBackground)
{
    // The green view colour is laid down first and the bitmap is blended over it by each pixel's
    // own alpha. The view keeps a bare pointer, so the bitmap must outlive it; here it does, being
    // declared before the root.
    class IconView : public BView {
    public:
        IconView(BRect frame, const BBitmap* icon) : BView(frame, "icon", B_FOLLOW_NONE, B_WILL_DRAW), fIcon(icon)
        {
            SetViewColor(kGreen);
            SetDrawingMode(B_OP_ALPHA);
            SetBlendingMode(B_PIXEL_ALPHA, B_ALPHA_OVERLAY);
        }
        void Draw(BRect) override { DrawBitmap(fIcon, BPoint(0, 0)); }

    private:
        const BBitmap* fIcon;
    };

    BBitmap icon(BRect(0, 0, 31, 31), B_RGBA32);
    uint8* bits = static_cast<uint8*>(icon.Bits());
    // B_RGBA32 stores blue, green, red, alpha, so these bytes are opaque red. They go to column 2
    // of row 3, at 4 bytes a pixel, which the view at 4, 4 shows at the root's 6, 7.
    const uint8 opaqueRed[4] = {0, 0, 255, 255};
    std::copy(opaqueRed, opaqueRed + 4, bits + 3 * icon.BytesPerRow() + 2 * 4);

    BView root(BRect(0, 0, 39, 39), "root", B_FOLLOW_ALL, 0);
    root.AddChild(new IconView(BRect(4, 4, 35, 35), &icon));
    Image image;
    image.Draw(root);
    EXPECT_EQ(image.At(6, 7), kRed);
    EXPECT_EQ(image.At(7, 7), kGreen);
    EXPECT_EQ(image.At(35, 35), kGreen);
}

namespace {

// Draws two marks: the first inside a saved state with its own colour, the
// second after the state is back.
class StateView : public BView {
public:
    StateView(BRect frame) : BView(frame, "state", B_FOLLOW_NONE, B_WILL_DRAW)
    {
        // No background is painted, so pixels outside the two marks keep what was there before.
        SetViewColor(B_TRANSPARENT_COLOR);
    }
    void Draw(BRect) override
    {
        PushState();
        SetHighColor(kBlue);
        SetPenSize(0);
        FillRect(BRect(0, 0, 1, 1));
        seenInside = HighColor();
        PopState();
        FillRect(BRect(2, 0, 3, 1));
        penAfter = PenSize();
    }
    rgb_color seenInside = kWhite;
    float penAfter = -1;
};

} // namespace

TEST(ViewTree, EachViewDrawsWithItsOwnStateAndPopStateBringsItBack)
{
    BView root(BRect(0, 0, 39, 39), "root", B_FOLLOW_ALL, 0);
    root.SetViewColor(B_TRANSPARENT_COLOR);
    auto* red = new StateView(BRect(0, 0, 9, 9));
    red->SetHighColor(kRed);
    red->SetPenSize(2);
    auto* plain = new StateView(BRect(0, 10, 9, 19));
    root.AddChild(red);
    root.AddChild(plain);
    red->PopState();
    EXPECT_EQ(red->HighColor(), kRed) << "a pop with nothing saved changes nothing";

    Image image;
    // Set up by hand instead of through Image::Draw, because the test inspects this painter after
    // the tree has drawn.
    kit::Painter painter(image.surface);
    painter.SetHighColor(kWhite);
    painter.FillRect(image.surface.Bounds());
    // A colour that none of the views uses: if the painter's state leaked into a view, the second
    // one's mark would be green instead of the default black.
    painter.SetHighColor(kGreen);
    kit::ViewAccess::DrawTree(root, painter, image.surface.Bounds());

    EXPECT_EQ(image.At(0, 0), kBlue);
    EXPECT_EQ(image.At(2, 0), kRed) << "PopState brings the view's colour back";
    EXPECT_EQ(red->seenInside, kBlue);
    EXPECT_EQ(red->penAfter, 2.0f);
    EXPECT_EQ(image.At(2, 10), make_color(0, 0, 0)) << "a view never draws with another's colour";
    EXPECT_EQ(red->HighColor(), kRed);
    // The painter's own state is the caller's again after the views drew.
    EXPECT_EQ(painter.HighColor(), kGreen);
    // Clip and origin are reset here, so the fill that follows depends on the high colour alone.
    painter.ClearClip();
    painter.SetOrigin(BPoint(0, 0));
    painter.FillRect(BRect(20, 20, 20, 20));
    EXPECT_EQ(image.At(20, 20), kGreen);
}
