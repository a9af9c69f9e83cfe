/*
 * Turns the output's kept offset from milliseconds into microseconds and subtracts it.
 */
#include "editor/UserDelay.h"

#include "core/OutputOffsets.h"
#include "player/Orbeat_FrontEnd.h"

bigtime_t heard_moment(const Orbeat_FrontEnd& player, bigtime_t pressed)
{
    return pressed - bigtime_t(TOutputOffsets::Kept().OffsetOf(player.OutputName())) * 1000;
}
