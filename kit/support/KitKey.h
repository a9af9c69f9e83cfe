#pragma once

namespace kit {

// The key of calls that only the kit itself may make: the addresses, queues and
// hooks that loopers, messengers and windows use among themselves. Such a call
// takes a KitKey, and only kit_key() makes one. It is declared in a kit-private
// header, which the system's code does not include.
class KitKey {
    constexpr KitKey() = default;
    friend constexpr KitKey kit_key();
};

} // namespace kit
