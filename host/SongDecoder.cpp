#include "host/SongDecoder.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#if defined(__SANITIZE_THREAD__)
extern "C" void AnnotateIgnoreReadsBegin(const char* file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char* file, int line);
#endif

namespace {

// Decoding runs far ahead of real time, so the reader takes every block that
// waits and then rests a while, rather than waking for each block as it comes:
// a wake-up per block would cost about as much as reading it.
constexpr auto kRest = std::chrono::milliseconds(10);

// uridecodebin makes its pads once it knows the stream; each audio one is
// linked to the converter.
void pad_added(GstElement*, GstPad* pad, gpointer converter)
{
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (caps == nullptr)
        caps = gst_pad_query_caps(pad, nullptr);
    const char* kind = gst_structure_get_name(gst_caps_get_structure(caps, 0));
    bool audio = g_str_has_prefix(kind, "audio/");
    gst_caps_unref(caps);
    if (!audio)
        return;
    GstPad* sink = gst_element_get_static_pad(GST_ELEMENT(converter), "sink");
    if (!gst_pad_is_linked(sink))
        gst_pad_link(pad, sink);
    gst_object_unref(sink);
}

std::string file_uri(const std::string& path)
{
    gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
    std::string result = uri != nullptr ? uri : "";
    g_free(uri);
    return result;
}

struct Pipeline {
    GstElement* bin = nullptr;
    GstElement* sink = nullptr;

    ~Pipeline()
    {
        if (bin == nullptr)
            return;
        gst_element_set_state(bin, GST_STATE_NULL);
        gst_object_unref(bin);
    }
};

bool build(Pipeline* pipeline, const std::string& uri)
{
    pipeline->bin = gst_pipeline_new("orbeat-peaks");
    GstElement* source = gst_element_factory_make("uridecodebin", nullptr);
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    pipeline->sink = gst_element_factory_make("appsink", nullptr);
    if (pipeline->bin == nullptr || source == nullptr || convert == nullptr
        || pipeline->sink == nullptr) {
        for (GstElement* element : {source, convert, pipeline->sink}) {
            if (element != nullptr)
                gst_object_unref(element);
        }
        return false;
    }
    GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "F32LE",
        "channels", G_TYPE_INT, 1, "layout", G_TYPE_STRING, "interleaved", nullptr);
    g_object_set(pipeline->sink, "caps", caps, "sync", FALSE, nullptr);
    gst_caps_unref(caps);
    g_object_set(source, "uri", uri.c_str(), nullptr);
    gst_bin_add_many(GST_BIN(pipeline->bin), source, convert, pipeline->sink, nullptr);
    if (!gst_element_link(convert, pipeline->sink))
        return false;
    g_signal_connect(source, "pad-added", G_CALLBACK(pad_added), convert);
    return gst_element_set_state(pipeline->bin, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

bool failed(GstElement* bin)
{
    GstBus* bus = gst_element_get_bus(bin);
    GstMessage* error = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
    gst_object_unref(bus);
    if (error == nullptr)
        return false;
    gst_message_unref(error);
    return true;
}

int32 percent_at(GstElement* bin, GstBuffer* buffer)
{
    gint64 length = 0;
    GstClockTime end = GST_BUFFER_PTS(buffer);
    if (!GST_CLOCK_TIME_IS_VALID(end)
        || !gst_element_query_duration(bin, GST_FORMAT_TIME, &length) || length <= 0)
        return -1;
    if (GST_BUFFER_DURATION_IS_VALID(buffer))
        end += GST_BUFFER_DURATION(buffer);
    return int32(std::min<guint64>(100, end * 100 / guint64(length)));
}

// GStreamer hands a block from its thread to this one through locks of its own,
// which the thread sanitizer cannot see; while the block and its times are
// read out of GStreamer's memory, the sanitizer is told not to look.
class GstHandover {
public:
#if defined(__SANITIZE_THREAD__)
    GstHandover() { AnnotateIgnoreReadsBegin(__FILE__, __LINE__); }
    ~GstHandover() { AnnotateIgnoreReadsEnd(__FILE__, __LINE__); }
#endif
};

// The block is copied out in one piece, so that its buffer goes back to its
// pool at once.
bool hand_over(GstSample* sample, GstElement* bin, const SongDecoder::Block& block,
    std::vector<float>* copy)
{
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstStructure* format = gst_caps_get_structure(gst_sample_get_caps(sample), 0);
    gint rate = 0;
    GstMapInfo map;
    if (buffer == nullptr || !gst_structure_get_int(format, "rate", &rate) || rate <= 0
        || !gst_buffer_map(buffer, &map, GST_MAP_READ))
        return false;
    copy->resize(map.size / sizeof(float));
    int32 percent = -1;
    {
        GstHandover handover;
        memcpy(copy->data(), map.data, copy->size() * sizeof(float));
        percent = percent_at(bin, buffer);
    }
    gst_buffer_unmap(buffer, &map);
    block(copy->data(), copy->size(), rate, percent);
    return true;
}

} // namespace

bool SongDecoder::Decode(const std::string& path, const Block& block,
    const std::atomic<bool>& stop)
{
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
    std::string uri = file_uri(path);
    Pipeline pipeline;
    if (uri.empty() || !build(&pipeline, uri))
        return false;
    GstAppSink* sink = GST_APP_SINK(pipeline.sink);
    bool handed = false;
    std::vector<float> copy;
    while (!stop.load()) {
        GstSample* sample = gst_app_sink_try_pull_sample(sink, 0);
        if (sample == nullptr) {
            if (gst_app_sink_is_eos(sink))
                return handed && !failed(pipeline.bin);
            if (failed(pipeline.bin))
                return false;
            std::this_thread::sleep_for(kRest);
            continue;
        }
        handed = hand_over(sample, pipeline.bin, block, &copy) || handed;
        gst_sample_unref(sample);
    }
    return false;
}
