#include "framework/ui/Warning.h"

#include <cstdio>

namespace tovali {

void show_warning(const std::string& title, const std::string& text, const std::string& button)
{
    fprintf(stderr, "%s\n%s\n[%s]\n", title.c_str(), text.c_str(), button.c_str());
    fflush(stderr);
}

} // namespace tovali
