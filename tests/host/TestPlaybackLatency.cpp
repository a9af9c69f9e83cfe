#include <gst/gst.h>
#include <gtest/gtest.h>
#include <mutex>
#include <support/OS.h>
#include <vector>

#include "common/Eventually.h"
#include "host/Playback.h"
#include "host/RunningHost.h"

using test::eventually;

namespace {

// An output that takes kRenderDelay from being handed a buffer to sounding it,
// and remembers when it was handed each one: the song time that sounds at any
// moment is then known.
class DelayingOutput {
public:
    static constexpr bigtime_t kRenderDelay = 300000;

    DelayingOutput() : fSink(gst_element_factory_make("fakesink", "delaying"))
    {
        g_object_set(fSink, "sync", TRUE, "render-delay", guint64(kRenderDelay * GST_USECOND),
            "signal-handoffs", TRUE, nullptr);
        g_signal_connect(fSink, "handoff", G_CALLBACK(&DelayingOutput::HandedOff), this);
    }

    GstElement* Sink() const { return fSink; }

    size_t Count()
    {
        std::lock_guard<std::mutex> lock(fLock);
        return fHanded.size();
    }

    // The song time sounding at the system time when, in milliseconds; -1
    // before the first buffer sounded.
    int32 SoundingAt(bigtime_t when)
    {
        std::lock_guard<std::mutex> lock(fLock);
        bigtime_t handed = when - kRenderDelay;
        int64 sounding = -1;
        for (const Handoff& handoff : fHanded) {
            if (handoff.when <= handed)
                sounding = handoff.pts + (handed - handoff.when) / 1000;
        }
        return int32(sounding);
    }

private:
    struct Handoff {
        bigtime_t when;
        int64 pts;  // milliseconds
    };

    static void HandedOff(GstElement*, GstBuffer* buffer, GstPad*, DelayingOutput* self)
    {
        std::lock_guard<std::mutex> lock(self->fLock);
        self->fHanded.push_back({system_time(), int64(GST_BUFFER_PTS(buffer) / GST_MSECOND)});
    }

    GstElement* fSink;
    std::mutex fLock;
    std::vector<Handoff> fHanded;
};

} // namespace

TEST(PlaybackLatency, ThePositionIsTheSongTimeSoundingThroughADelayingOutput)
{
    gst_init(nullptr, nullptr);
    DelayingOutput output;
    Playback playback(output.Sink());
    ASSERT_TRUE(playback.Open(test::RunningHost::DemoSong()));
    EXPECT_EQ(playback.OutputName(), "fakesink");
    ASSERT_TRUE(playback.Play());
    // Past the render delay, with sound going out for a while.
    ASSERT_TRUE(eventually([&] { return output.SoundingAt(system_time()) > 500; }));
    for (int i = 0; i < 5; i++) {
        bigtime_t when = system_time();
        int32 position = playback.Position();
        int32 sounding = output.SoundingAt(when);
        // Off by the delay, or by twice it, when the position were the song time
        // handed over or had the delay taken off once more.
        EXPECT_NEAR(position, sounding, 60) << "at " << sounding;
        snooze(100000);
    }
}
