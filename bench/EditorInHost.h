#pragma once

#include <app/AppDefs.h>
#include <app/Application.h>
#include <filesystem>
#include <storage/Image.h>
#include <support/OS.h>
#include <thread>

#include "PrivateHome.h"

#include "host/OrbeatApplication.h"
#include "host/PluginHost.h"
#include "hostapi/GeneralPlugin.h"

namespace bench {

// A private home, and a copy of the built add-on beside its English language
// file; returns the copy's path.
inline std::string private_editor_addon(const char* homePrefix, const char* builtAddOn)
{
    namespace fs = std::filesystem;
    fs::path root = use_private_home(homePrefix);
    setenv("ORBEAT_AUDIO", "none", 1);
    fs::path built(builtAddOn);
    fs::create_directories(root / "addon/Language");
    fs::copy_file(built, root / "addon/gen_VorlaneE.so");
    fs::copy_file(built.parent_path() / "Language/English.llt", root / "addon/Language/English.llt");
    return (root / "addon/gen_VorlaneE.so").string();
}

// The host player running its loop on a thread of its own, without add-ons:
// the benchmark loads the editor itself.
class Host {
public:
    Host()
    {
        fApp = new OrbeatApplication();
        fApp->SetPlayOnStart(false);
        fApp->SetAddOns({});
        fLoop = std::thread([this] { fApp->Run(); });
        while (fApp->MainWindow() == nullptr)
            snooze(1000);
    }
    ~Host()
    {
        fApp->PostMessage(B_QUIT_REQUESTED);
        fLoop.join();
        delete fApp;
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

private:
    OrbeatApplication* fApp;
    std::thread fLoop;
};

// The editor add-on loaded and made as the host makes it.
class Editor {
public:
    explicit Editor(const std::string& path) : fImage(load_add_on(path.c_str()))
    {
        void* symbol = nullptr;
        get_image_symbol(fImage, kNewPluginSymbol, B_SYMBOL_TYPE_TEXT, &symbol);
        PluginConstructorStruct info;
        fPlugin = reinterpret_cast<new_plugin_func>(symbol)(&info);
    }
    ~Editor()
    {
        fPlugin->Cleanup();
        delete_plugin(fPlugin);
        unload_add_on(fImage);
    }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    GeneralPlugin* Plugin() const { return fPlugin; }

private:
    image_id fImage;
    GeneralPlugin* fPlugin;
};

} // namespace bench
