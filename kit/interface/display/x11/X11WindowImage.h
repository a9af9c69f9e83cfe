#pragma once

#include <memory>
#include <vector>
#include <interface/Rect.h>
#include <support/SupportDefs.h>

typedef struct _XDisplay Display;

namespace kit {

class X11Display;
struct X11SharedSegment;

// A window's copy of its last presented image, which the display's thread puts
// on the screen for each presented frame and for each of the server's expose
// requests. Where the server shares memory with this process, the pixels live
// in a segment both map, so a put sends the server no pixels; otherwise they go
// over the connection. Everything here runs on the display's thread.
class X11WindowImage {
public:
    explicit X11WindowImage(X11Display& display);
    ~X11WindowImage();
    X11WindowImage(const X11WindowImage&) = delete;
    X11WindowImage& operator=(const X11WindowImage&) = delete;

    // Whether pixels can go to the server through shared memory; asked once
    // for a connection, before any other thread uses it.
    static bool ServerSharesMemory(Display* x);

    int32 Width() const { return fWidth; }
    int32 Height() const { return fHeight; }
    bool Empty() const { return fData == nullptr; }

    // Takes over the area of the pixels, which are either the whole image of
    // the given size or the area alone; a new size clears the rest.
    void Update(int32 width, int32 height, BRect area, std::vector<uint8>& pixels);
    // Puts the area of the image on the window.
    void Put(unsigned long xid, BRect area);
    // The server reports that it has read the shared pixels up to a request.
    void PutCompleted(unsigned long serial);

private:
    void Resize(int32 width, int32 height);
    void WaitForServer();
    size_t RowBytes() const { return size_t(fWidth) * 4; }

    X11Display& fDisplay;
    std::unique_ptr<X11SharedSegment> fShared;
    std::vector<uint8> fPlain;
    uint8* fData = nullptr;
    int32 fWidth = 0;
    int32 fHeight = 0;
    // The request of the last put from shared pixels the server has not yet
    // reported read, 0 for none: pixels are not changed under the server.
    unsigned long fPendingPut = 0;
};

} // namespace kit
