/*
 * Lets a test follow an add-on's life in order, from NewPlugin over Init and Cleanup to deletion
 * and unloading; GetFlags leaves no line.
 */
#include <cstring>

#include "hostapi/GeneralPlugin.h"
#include "CallLog.h"

// Writes one line per call of the host into the file named by ORBEAT_TEST_LOG.

namespace {

class CountingPlugin : public GeneralPlugin {
public:
    CountingPlugin()
    {
        name = strdup("Counting");
        description = strdup("Counting add-on");
    }
    ~CountingPlugin() override { note("delete"); }

    bool Init() override { note("Init"); return true; }
    void Cleanup() override { note("Cleanup"); }
    bool About(bool) override { note("About"); return true; }
    bool Prefs(bool) override { note("Prefs"); return true; }
    uint32 GetFlags() override { return 0; }
};

// Runs as the library is unloaded, or at exit if it is still loaded, so the place of its line
// tells when.
__attribute__((destructor)) void unloaded()
{
    note("unload");
}

} // namespace

extern "C" GeneralPlugin* NewPlugin(PluginConstructorStruct* info)
{
    note("NewPlugin");
    info->result = kPluginConstructed;
    return new CountingPlugin();
}
