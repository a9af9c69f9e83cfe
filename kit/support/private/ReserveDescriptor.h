#pragma once

namespace kit::kernel {

// One descriptor held back for the moment the process has no other: giving it
// up lets a listener take a waiting peer and decide what to do with it, rather
// than leave the peer waiting while the listener stays ready for ever.
class ReserveDescriptor {
public:
    ReserveDescriptor() { Take(); }
    ~ReserveDescriptor() { Release(); }
    ReserveDescriptor(const ReserveDescriptor&) = delete;
    ReserveDescriptor& operator=(const ReserveDescriptor&) = delete;

    bool Held() const { return fDescriptor >= 0; }
    // Holds a descriptor again when there is one to have; true when held.
    bool Take();
    void Release();

private:
    int fDescriptor = -1;
};

} // namespace kit::kernel
