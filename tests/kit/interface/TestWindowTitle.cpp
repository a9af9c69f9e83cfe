#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <interface/Window.h>

#include "WindowTestSupport.h"

using test::ShownWindow;

TEST(WindowTitle, OtherThreadsReadTheTitleAndNameWhileTheWindowRetitles)
{
    auto* window = new BWindow(BRect(10, 10, 109, 109), "Title 0", B_TITLED_WINDOW, 0);
    ShownWindow shown(window);
    std::atomic<bool> stop = false;
    std::atomic<int32> reads = 0, wrong = 0;
    std::thread reader([&] {
        while (!stop || reads == 0) {
            std::string title = window->Title();
            std::string name = window->Name();
            if (title.rfind("Title ", 0) != 0 || name.rfind("Title ", 0) != 0)
                wrong++;
            reads++;
        }
    });
    for (int32 i = 1; i <= 300; i++) {
        window->Lock();
        window->SetTitle(("Title " + std::to_string(i % 7)).c_str());
        window->Unlock();
    }
    stop = true;
    reader.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_STREQ(window->Title(), "Title 6");
}
