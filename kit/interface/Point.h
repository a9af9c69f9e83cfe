#pragma once

// Points and rectangles are value types that messages carry as well, so they are
// defined with the support kit.
#include <support/Point.h>
