/*
 * Runs a GStreamer pipeline that encodes 40 buffers of a test tone into a file, and blocks until
 * the stream ends or an error is posted. Failures are recorded as gtest expectations rather than
 * returned, so the caller gets the path back either way.
 */
#include "EncodedSong.h"

#include <filesystem>
#include <gst/gst.h>
#include <gtest/gtest.h>

namespace test {

std::string encode_song(const std::string& path, const char* encoder)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    gst_init(nullptr, nullptr);
    GstElement* pipeline = gst_pipeline_new("encode");
    GError* error = nullptr;
    std::string launch = std::string("audiotestsrc num-buffers=40 ! audioconvert ! ") + encoder
        + " ! filesink name=sink";
    GstElement* parts = gst_parse_bin_from_description(launch.c_str(), FALSE, &error);
    EXPECT_EQ(error, nullptr) << (error != nullptr ? error->message : "") << encoder;
    if (parts == nullptr) {
        gst_object_unref(pipeline);
        return path;
    }
    // The pipeline takes over the floating reference of the parsed bin, so the one unref of the
    // pipeline at the end releases both.
    gst_bin_add(GST_BIN(pipeline), parts);
    // The location is set as a property, so that no character of the path is
    // read as pipeline syntax.
    GstElement* sink = gst_bin_get_by_name(GST_BIN(parts), "sink");
    g_object_set(sink, "location", path.c_str(), nullptr);
    gst_object_unref(sink);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* end = gst_bus_timed_pop_filtered(bus, GST_CLOCK_TIME_NONE,
        GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    EXPECT_EQ(GST_MESSAGE_TYPE(end), GST_MESSAGE_EOS) << encoder;
    gst_message_unref(end);
    gst_object_unref(bus);
    // An element must be back in the NULL state before its last reference is dropped.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return path;
}

} // namespace test
