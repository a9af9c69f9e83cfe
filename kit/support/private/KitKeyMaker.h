/*
 * Gives including code a value-initialized KitKey through one constexpr function.
 */
#pragma once

#include <support/KitKey.h>

namespace kit {

constexpr KitKey kit_key()
{
    return KitKey();
}

} // namespace kit
