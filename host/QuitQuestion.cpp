/*
 * Runs the quit question on its own thread and reports one verdict to the application. Ask opens
 * the question, and it stays open after the verdict is sent, until Close joins the thread. Close
 * must therefore come before the next Ask.
 */
#include "host/QuitQuestion.h"

#include <app/AppDefs.h>
#include <app/Message.h>

#include "host/OrbeatCommands.h"
#include "hostapi/GeneralPlugin.h"

QuitQuestion::~QuitQuestion()
{
    Close();
}

bool QuitQuestion::Ask(const std::vector<BMessenger>& targets, const BMessenger& application)
{
    if (fOpen)
        return false;
    fOpen = true;
    // The lambda holds its own copies and touches no member, so the caller's list may change
    // meanwhile. With no targets the verdict is true.
    fThread = std::thread([targets, application] {
        bool quit = true;
        for (const BMessenger& target : targets) {
            quit = MayQuit(target, application);
            if (!quit)
                break;
        }
        BMessage verdict(kCmdQuitAnswered);
        verdict.AddBool(kQuitAnswerField, quit);
        application.SendMessage(&verdict);
    });
    return true;
}

void QuitQuestion::Close()
{
    if (fThread.joinable())
        fThread.join();
    fOpen = false;
}

// An add-on that cannot answer (gone, or its question dropped unanswered)
// lets the player quit: it holds nothing the user could still save.
bool QuitQuestion::MayQuit(const BMessenger& target, const BMessenger& application)
{
    BMessage question(kPluginQuitRequested);
    question.AddMessenger(kQuitHostField, application);
    BMessage reply;
    if (target.SendMessage(&question, &reply) != B_OK || reply.what == B_NO_REPLY)
        return true;
    bool quit = true;
    // A reply without the answer field also counts as yes.
    return reply.FindBool(kQuitAnswerField, &quit) != B_OK || quit;
}
