#include <app/AppDefs.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hostapi/GeneralPlugin.h"
#include "CallLog.h"

// An add-on that asks before the host quits. Its answers, one per question,
// come from ORBEAT_TEST_QUIT_ANSWERS, separated by commas: "stay" keeps the
// host running, "go" lets it quit, "drop" deletes the question unanswered (as
// an add-on whose answer failed), and "save" keeps the host running but asks
// it to quit again at once, as an add-on that saved before the host took its
// answer. Each question and each host call is written as a line into the file
// named by ORBEAT_TEST_LOG.

namespace {

class Answerer : public BLooper {
public:
    Answerer() : BLooper("asking add-on")
    {
        const char* answers = getenv("ORBEAT_TEST_QUIT_ANSWERS");
        fAnswers = answers != nullptr ? answers : "";
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what != kPluginQuitRequested) {
            BLooper::MessageReceived(message);
            return;
        }
        std::string answer = NextAnswer();
        note(("asked: " + answer).c_str());
        if (answer == "drop")
            return;
        BMessenger host;
        if (answer == "save" && message->FindMessenger(kQuitHostField, &host) == B_OK)
            host.SendMessage(kHostQuitRequested);
        BMessage reply(B_REPLY);
        reply.AddBool(kQuitAnswerField, answer == "go");
        message->SendReply(&reply);
    }

private:
    std::string NextAnswer()
    {
        size_t comma = fAnswers.find(',');
        std::string answer = fAnswers.substr(0, comma);
        fAnswers = comma == std::string::npos ? "" : fAnswers.substr(comma + 1);
        return answer;
    }

    std::string fAnswers;
};

class AskingPlugin : public GeneralPlugin {
public:
    AskingPlugin() : fAnswerer(new Answerer())
    {
        name = strdup("Asking");
        description = strdup("Asking add-on");
        fAnswerer->Run();
    }
    ~AskingPlugin() override
    {
        if (fAnswerer->Lock())
            fAnswerer->Quit();
        note("delete");
    }

    bool Init() override { return true; }
    void Cleanup() override { note("Cleanup"); }
    bool About(bool) override { return true; }
    bool Prefs(bool) override { return true; }
    uint32 GetFlags() override { return 0; }

    BLooper* Target() const { return fAnswerer; }

private:
    BLooper* fAnswerer;
};

} // namespace

extern "C" GeneralPlugin* NewPlugin(PluginConstructorStruct* info)
{
    info->result = kPluginConstructed;
    return new AskingPlugin();
}

extern "C" bool GetQuitTarget(GeneralPlugin* plugin, BMessenger* target)
{
    *target = BMessenger(static_cast<AskingPlugin*>(plugin)->Target());
    return true;
}
