#include <app/Application.h>
#include <app/Message.h>
#include <app/Messenger.h>

#include "IAPBenchApp.h"

// The second application of the common-preferences benchmark: it joins the
// shown window and tells the first application each flat-tool-bar value it
// applied.
int main(int argc, char** argv)
{
    if (argc != 2)
        return 1;
    bench::IAPBenchApp app(bench::kIAPChildApp, argv[1]);
    if (app.InitCheck() != B_OK)
        return 2;
    app.Start();
    if (app.prefs->ShowWindow(BRect(100, 100, 400, 300)) != B_OK)
        return 3;
    app.Join();
    return 0;
}
