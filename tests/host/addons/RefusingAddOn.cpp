#include <cstring>

#include "hostapi/GeneralPlugin.h"

// An add-on whose factory makes a plug-in but leaves the host's record as it
// was, as one built for another interface would; the host must skip it.

namespace {

class RefusingPlugin : public GeneralPlugin {
public:
    RefusingPlugin()
    {
        name = strdup("Refusing");
        description = strdup("Refusing add-on");
    }

    bool Init() override { return true; }
    void Cleanup() override {}
    bool About(bool) override { return true; }
    bool Prefs(bool) override { return true; }
    uint32 GetFlags() override { return 0; }
};

} // namespace

extern "C" GeneralPlugin* NewPlugin(PluginConstructorStruct*)
{
    return new RefusingPlugin();
}
