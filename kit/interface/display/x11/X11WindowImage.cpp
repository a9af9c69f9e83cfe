#include <interface/display/x11/X11WindowImage.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <interface/display/x11/X11Display.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace kit {

// A segment of memory this process and the server both map, with the image
// that describes it to the server. The segment is marked for removal as soon
// as the server has attached it, so that it goes with the process whatever
// way the process ends.
struct X11SharedSegment {
    Display* display = nullptr;
    XShmSegmentInfo info{};
    XImage* image = nullptr;

    ~X11SharedSegment()
    {
        if (image != nullptr) {
            XShmDetach(display, &info);
            image->data = nullptr;
            XDestroyImage(image);
        }
        if (info.shmaddr != nullptr)
            shmdt(info.shmaddr);
    }
};

namespace {

std::unique_ptr<X11SharedSegment> attach_segment(Display* x, int32 width, int32 height)
{
    int screen = DefaultScreen(x);
    auto segment = std::make_unique<X11SharedSegment>();
    segment->display = x;
    size_t size = size_t(width) * size_t(height) * 4;
    segment->info.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (segment->info.shmid < 0)
        return nullptr;
    void* address = shmat(segment->info.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(segment->info.shmid, IPC_RMID, nullptr);
        return nullptr;
    }
    segment->info.shmaddr = static_cast<char*>(address);
    segment->info.readOnly = True;
    segment->image = XShmCreateImage(x, DefaultVisual(x, screen), unsigned(DefaultDepth(x, screen)),
        ZPixmap, segment->info.shmaddr, &segment->info, unsigned(width), unsigned(height));
    // The pixels are handed over as they are, four bytes each in rows without gaps.
    bool attached = segment->image != nullptr && segment->image->bits_per_pixel == 32
        && segment->image->bytes_per_line == width * 4 && XShmAttach(x, &segment->info);
    if (attached)
        XSync(x, False);
    shmctl(segment->info.shmid, IPC_RMID, nullptr);
    if (!attached) {
        if (segment->image != nullptr) {
            segment->image->data = nullptr;
            XDestroyImage(segment->image);
            segment->image = nullptr;
        }
        return nullptr;
    }
    return segment;
}

// Errors reach the handler on whichever thread reads them.
std::atomic<bool> sRefused{false};
std::atomic<int> sSharedMemoryRequest{0};
std::atomic<XErrorHandler> sPreviousHandler{nullptr};

// Catches the server's refusal to attach a segment while the server is asked
// whether it can; every other error goes where it went before.
int refusal_handler(Display* x, XErrorEvent* error)
{
    if (error->request_code == sSharedMemoryRequest) {
        sRefused = true;
        return 0;
    }
    XErrorHandler previous = sPreviousHandler;
    return previous != nullptr ? previous(x, error) : 0;
}

} // namespace

// A server on another machine, or in another set of shared segments, refuses
// to attach one; KIT_X11_SHARED_MEMORY=0 sends pixels over the connection even
// where it would not.
bool X11WindowImage::ServerSharesMemory(Display* x)
{
    const char* wanted = std::getenv("KIT_X11_SHARED_MEMORY");
    if (wanted != nullptr && std::strcmp(wanted, "0") == 0)
        return false;
    int request, event, error;
    if (!XShmQueryExtension(x) || !XQueryExtension(x, "MIT-SHM", &request, &event, &error))
        return false;
    sSharedMemoryRequest = request;
    sRefused = false;
    sPreviousHandler = XSetErrorHandler(refusal_handler);
    bool attached = attach_segment(x, 1, 1) != nullptr;
    XSync(x, False);
    XSetErrorHandler(sPreviousHandler);
    return attached && !sRefused;
}

X11WindowImage::X11WindowImage(X11Display& display) : fDisplay(display)
{
}

X11WindowImage::~X11WindowImage() = default;

void X11WindowImage::Update(int32 width, int32 height, BRect area, std::vector<uint8>& pixels)
{
    if (width != fWidth || height != fHeight || fData == nullptr)
        Resize(width, height);
    bool whole = pixels.size() == RowBytes() * size_t(height);
    // A whole image in plain memory is taken over rather than copied.
    if (whole && fShared == nullptr) {
        fPlain.swap(pixels);
        fData = fPlain.data();
        return;
    }
    WaitForServer();
    int32 left = int32(area.left), top = int32(area.top);
    size_t areaBytes = size_t(int32(area.right) - left + 1) * 4;
    for (int32 y = top; y <= int32(area.bottom); y++) {
        const uint8* from = whole ? pixels.data() + size_t(y) * RowBytes() + size_t(left) * 4
                                  : pixels.data() + size_t(y - top) * areaBytes;
        std::memcpy(fData + size_t(y) * RowBytes() + size_t(left) * 4, from, areaBytes);
    }
}

// A new segment comes from the kernel cleared, as the plain pixels are here.
void X11WindowImage::Resize(int32 width, int32 height)
{
    WaitForServer();
    fShared.reset();
    fWidth = width;
    fHeight = height;
    if (fDisplay.SharesMemory())
        fShared = attach_segment(fDisplay.Connection(), width, height);
    if (fShared != nullptr) {
        fPlain.clear();
        fPlain.shrink_to_fit();
        fData = reinterpret_cast<uint8*>(fShared->info.shmaddr);
        return;
    }
    fPlain.assign(RowBytes() * size_t(height), 0);
    fData = fPlain.data();
}

void X11WindowImage::Put(unsigned long xid, BRect area)
{
    if (fData == nullptr)
        return;
    Display* x = fDisplay.Connection();
    int screen = DefaultScreen(x);
    if (DefaultDepth(x, screen) < 24)
        return;
    int32 left = std::clamp<int32>(int32(area.left), 0, fWidth - 1);
    int32 top = std::clamp<int32>(int32(area.top), 0, fHeight - 1);
    int32 right = std::clamp<int32>(int32(area.right), 0, fWidth - 1);
    int32 bottom = std::clamp<int32>(int32(area.bottom), 0, fHeight - 1);
    unsigned width = unsigned(right - left + 1), height = unsigned(bottom - top + 1);
    GC gc = DefaultGC(x, screen);
    if (fShared != nullptr) {
        fPendingPut = NextRequest(x);
        XShmPutImage(x, xid, gc, fShared->image, left, top, left, top, width, height, True);
        return;
    }
    XImage* image = XCreateImage(x, DefaultVisual(x, screen), unsigned(DefaultDepth(x, screen)),
        ZPixmap, 0, reinterpret_cast<char*>(fData), unsigned(fWidth), unsigned(fHeight), 32,
        fWidth * 4);
    if (image == nullptr)
        return;
    image->byte_order = LSBFirst;
    XPutImage(x, xid, gc, image, left, top, left, top, width, height);
    // The pixels belong to this window, not to the image.
    image->data = nullptr;
    XDestroyImage(image);
}

void X11WindowImage::PutCompleted(unsigned long serial)
{
    if (fPendingPut != 0 && serial >= fPendingPut)
        fPendingPut = 0;
}

// Shared pixels change only once the server has read them for the last put,
// so that a frame never shows half of the next one.
void X11WindowImage::WaitForServer()
{
    if (fPendingPut == 0)
        return;
    XSync(fDisplay.Connection(), False);
    fPendingPut = 0;
}

} // namespace kit
