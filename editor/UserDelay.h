#pragma once

#include <support/SupportDefs.h>

class Orbeat_FrontEnd;

// The moment the user heard what their key at pressed answers: the key's time
// less the delay the tap test measured on the output the player plays through.
bigtime_t heard_moment(const Orbeat_FrontEnd& player, bigtime_t pressed);
