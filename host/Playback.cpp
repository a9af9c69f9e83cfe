#include "host/Playback.h"

#include <cstdlib>
#include <cstring>
#include <app/Message.h>
#include <gst/gst.h>

namespace {

// How long a state change may take before it counts as failed.
constexpr GstClockTime kStateTimeout = 5 * GST_SECOND;

bool audio_disabled()
{
    const char* audio = getenv("ORBEAT_AUDIO");
    return audio != nullptr && strcmp(audio, "none") == 0;
}

GstElement* discarding_sink()
{
    GstElement* sink = gst_element_factory_make("fakesink", "discard");
    // With sync on, the sink follows the clock, so a silent song still takes its real time.
    if (sink != nullptr)
        g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

// The desktop's audio output when one opens, else the discarding sink.
GstElement* audio_sink(bool* silent)
{
    *silent = true;
    if (!audio_disabled()) {
        GstElement* sink = gst_element_factory_make("autoaudiosink", "audio");
        if (sink != nullptr
            && gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE) {
            // READY was only a trial that opens the device; playbin gets the sink back in its
            // initial state.
            gst_element_set_state(sink, GST_STATE_NULL);
            *silent = false;
            return sink;
        }
        if (sink != nullptr)
            gst_object_unref(sink);
    }
    return discarding_sink();
}

// The sink that plays: the one an automatic sink chose, once it has chosen, else
// the sink itself. A new reference.
GstElement* playing_sink(GstElement* sink)
{
    GstElement* chosen = nullptr;
    if (GST_IS_BIN(sink)) {
        GST_OBJECT_LOCK(sink);
        if (GST_BIN(sink)->numchildren == 1)
            chosen = GST_ELEMENT(gst_object_ref(GST_BIN(sink)->children->data));
        GST_OBJECT_UNLOCK(sink);
    }
    return chosen != nullptr ? chosen : GST_ELEMENT(gst_object_ref(sink));
}

std::string element_name(GstElement* element)
{
    GstElementFactory* factory = gst_element_get_factory(element);
    std::string name = factory != nullptr ? gst_plugin_feature_get_name(factory) : "";
    GParamSpec* property = g_object_class_find_property(G_OBJECT_GET_CLASS(element), "device");
    if (property == nullptr || property->value_type != G_TYPE_STRING)
        return name;
    gchar* device = nullptr;
    g_object_get(element, "device", &device, nullptr);
    if (device != nullptr && *device != '\0')
        name += std::string(":") + device;
    g_free(device);
    return name;
}

std::string file_uri(const std::string& path)
{
    gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
    std::string result = uri != nullptr ? uri : "";
    g_free(uri);
    return result;
}

} // namespace

Playback::Playback()
{
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
    Build(audio_sink(&fSilent));
}

Playback::Playback(GstElement* audioSink)
{
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
    fSilent = false;
    Build(audioSink);
}

void Playback::Build(GstElement* audioSink)
{
    fPipeline = gst_element_factory_make("playbin", "orbeat");
    if (fPipeline == nullptr) {
        if (audioSink != nullptr)
            gst_object_unref(gst_object_ref_sink(audioSink));
        return;
    }
    g_object_set(fPipeline, "audio-sink", audioSink, "video-sink", discarding_sink(), nullptr);
    // The tempo element stretches the sound in time without changing its pitch.
    if (GstElement* tempo = gst_element_factory_make("scaletempo", "tempo")) {
        g_object_set(fPipeline, "audio-filter", tempo, nullptr);
        fKeepsPitch = true;
    }
}

Playback::~Playback()
{
    if (fPipeline == nullptr)
        return;
    gst_element_set_state(fPipeline, GST_STATE_NULL);
    GstBus* bus = gst_element_get_bus(fPipeline);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(fPipeline);
}

void Playback::Watch(const BMessenger& target, uint32 ended, uint32 ready)
{
    if (fPipeline == nullptr)
        return;
    fTarget = target;
    fEndedWhat = ended;
    fReadyWhat = ready;
    GstBus* bus = gst_element_get_bus(fPipeline);
    gst_bus_set_sync_handler(bus,
        [](GstBus*, GstMessage* message, gpointer self) {
            static_cast<Playback*>(self)->BusMessage(message);
            return GST_BUS_PASS;
        },
        this, nullptr);
    gst_object_unref(bus);
}

// On the pipeline's threads, as each message is posted.
void Playback::BusMessage(GstMessage* message)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
    case GST_MESSAGE_ERROR:
        fEndSeen = true;
        Notify(fEndedWhat, fOpening.exchange(false));
        break;
    case GST_MESSAGE_ASYNC_DONE:
        // Every flushing seek ends in one as well; only the first after an
        // open tells that the song is ready.
        if (GST_MESSAGE_SRC(message) == GST_OBJECT(fPipeline) && fOpening.exchange(false)) {
            fReady = true;
            Notify(fReadyWhat);
        }
        break;
    default:
        break;
    }
}

void Playback::Notify(uint32 what, bool failed)
{
    BMessage notice(what);
    if (failed)
        notice.AddBool(kFailedField, true);
    fTarget.SendMessage(&notice, static_cast<BHandler*>(nullptr), 0);
}

bool Playback::Open(const std::string& path)
{
    if (fPipeline == nullptr)
        return false;
    std::string uri = file_uri(path);
    if (uri.empty())
        return false;
    gst_element_set_state(fPipeline, GST_STATE_NULL);
    fEndSeen = false;
    fReady = false;
    fState = kStopped;
    fPath = path;
    fLength = 0;
    g_object_set(fPipeline, "uri", uri.c_str(), nullptr);
    fOpening = true;
    GstStateChangeReturn result = gst_element_set_state(fPipeline, GST_STATE_PAUSED);
    if (result == GST_STATE_CHANGE_FAILURE) {
        fOpening = false;
        gst_element_set_state(fPipeline, GST_STATE_NULL);
        fPath.clear();
        return false;
    }
    fState = kPaused;
    // A pipeline that had nothing to preroll is ready at once.
    if (result != GST_STATE_CHANGE_ASYNC && fOpening.exchange(false)) {
        fReady = true;
        Notify(fReadyWhat);
    }
    if (fRate != 1.0) {
        // The length is asked while the pipeline still answers in the song's
        // own time.
        WaitForState();
        fLength = QueryLength();
        SeekAt(0, fRate);
    }
    return true;
}

bool Playback::Play()
{
    if (fPath.empty()
        || gst_element_set_state(fPipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        return false;
    fState = kPlaying;
    return true;
}

bool Playback::Pause()
{
    if (fPath.empty() || !ChangeState(GST_STATE_PAUSED))
        return false;
    fState = kPaused;
    return true;
}

void Playback::Stop()
{
    if (fPath.empty())
        return;
    ChangeState(GST_STATE_PAUSED);
    // Back at the start, at the rate kept, without waiting for the pipeline:
    // a stop at the song's end must not hold the player.
    SeekAt(0, fRate, false);
    fState = kStopped;
}

bool Playback::Seek(int32 milliseconds)
{
    if (fPath.empty() || milliseconds < 0 || !SeekAt(milliseconds, fRate))
        return false;
    // A song sought while stopped waits at the new place.
    if (fState == kStopped)
        fState = kPaused;
    return true;
}

bool Playback::SetRate(double rate)
{
    if (!(rate >= kMinRate && rate <= kMaxRate) || (rate != 1.0 && !fKeepsPitch))
        return false;
    if (!fPath.empty() && !SeekAt(Position(), rate))
        return false;
    fRate = rate;
    return true;
}

bool Playback::SeekAt(int32 milliseconds, double rate, bool wait)
{
    // A song still prerolling cannot be sought yet.
    WaitForState();
    bool sought = gst_element_seek(fPipeline, rate, GST_FORMAT_TIME,
        GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), GST_SEEK_TYPE_SET,
        gint64(milliseconds) * GST_MSECOND, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
    // A flushing seek completes asynchronously; wait for it so that the next
    // position query already answers from the new place.
    if (wait)
        WaitForState();
    return sought;
}

int32 Playback::Position() const
{
    if (fPath.empty() || fState == kStopped)
        return 0;
    gint64 position = 0;
    if (!gst_element_query_position(fPipeline, GST_FORMAT_TIME, &position) || position < 0)
        return 0;
    return int32(position / GST_MSECOND);
}

int32 Playback::Length() const
{
    // A length unknown at the start is asked again while the rate is normal.
    if (fLength == 0 && fRate == 1.0)
        fLength = QueryLength();
    return fPath.empty() ? 0 : fLength;
}

int32 Playback::QueryLength() const
{
    gint64 length = 0;
    if (fPath.empty() || !gst_element_query_duration(fPipeline, GST_FORMAT_TIME, &length)
        || length < 0)
        return 0;
    return int32(length / GST_MSECOND);
}

std::string Playback::OutputName() const
{
    GstElement* sink = nullptr;
    if (fPipeline != nullptr)
        g_object_get(fPipeline, "audio-sink", &sink, nullptr);
    if (sink == nullptr)
        return "";
    GstElement* device = playing_sink(sink);
    std::string name = element_name(device);
    gst_object_unref(device);
    gst_object_unref(sink);
    return name;
}

bool Playback::PollEnded()
{
    if (fPipeline == nullptr)
        return false;
    GstBus* bus = gst_element_get_bus(fPipeline);
    bool ended = fEndSeen.exchange(false);
    while (GstMessage* message = gst_bus_pop_filtered(bus,
               GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR))) {
        ended = true;
        gst_message_unref(message);
    }
    gst_object_unref(bus);
    if (ended)
        Stop();
    return ended;
}

void Playback::WaitForState()
{
    gst_element_get_state(fPipeline, nullptr, nullptr, kStateTimeout);
}

bool Playback::ChangeState(int gstState)
{
    GstStateChangeReturn result = gst_element_set_state(fPipeline, GstState(gstState));
    // An asynchronous change tells of a failure only later, so its outcome is awaited before
    // callers set fState.
    if (result == GST_STATE_CHANGE_ASYNC)
        result = gst_element_get_state(fPipeline, nullptr, nullptr, kStateTimeout);
    return result != GST_STATE_CHANGE_FAILURE;
}
