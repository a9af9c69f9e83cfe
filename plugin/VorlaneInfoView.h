#pragma once

#include <string>

#include "framework/ui/AppInfoView.h"

// The information view of the editor's About window. The editor runs inside
// the host, so the running application's icon is the host's; this view shows
// the large icon of the editor's own add-on file instead.
class TVorlaneInfoView : public TAppInfoView {
public:
    TVorlaneInfoView(BRect frame, const std::string& addOnPath);
    ~TVorlaneInfoView() override = default;
};
