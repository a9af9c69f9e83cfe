/*
 * Exercises message ports: delivery order, capacity, timeouts, closing, deletion and lookup by
 * name. Each test creates its own ports and deletes them at its end, so the tests share no state.
 * Calls expected to block run on helper threads that store their result in an atomic starting at
 * 1, which is neither B_OK nor an error code, so the main thread can tell a waiting call from a
 * finished one. A short sleep gives those threads time to block before the main thread frees or
 * deletes what they wait on.
 */
#include <support/OS.h>

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

TEST(Ports, DeliverCodesAndBytesInOrder)
{
    port_id port = create_port(10, nullptr);
    ASSERT_GT(port, 0);
    ASSERT_EQ(write_port(port, 'abcd', "first", 5), B_OK);
    // A message may be a bare code: null data is accepted as long as the size is 0.
    ASSERT_EQ(write_port(port, 0, nullptr, 0), B_OK);
    EXPECT_EQ(port_count(port), 2);
    // Reports the size of the oldest message, 5 for "first", and leaves it queued for the read
    // below.
    EXPECT_EQ(port_buffer_size(port), 5);

    int32 code = 0;
    char buffer[16] = {};
    EXPECT_EQ(read_port(port, &code, buffer, sizeof(buffer)), 5);
    EXPECT_EQ(code, int32('abcd'));
    EXPECT_EQ(std::string(buffer, 5), "first");
    // The empty message is now at the head, so 0 is its size and not a sign that the port is
    // empty.
    EXPECT_EQ(port_buffer_size(port), 0);
    EXPECT_EQ(read_port(port, &code, buffer, sizeof(buffer)), 0);
    EXPECT_EQ(code, 0);

    // A buffer too small takes what fits; the message is consumed.
    write_port(port, 1, "0123456789", 10);
    EXPECT_EQ(read_port(port, &code, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(port_count(port), 0);

    port_info info;
    ASSERT_EQ(get_port_info(port, &info), B_OK);
    EXPECT_EQ(info.capacity, 10);
    // The count stays at 3 with the queue empty, so it covers the port's whole life: two messages
    // at the start and the ten-byte one.
    EXPECT_EQ(info.total_count, 3);
    EXPECT_EQ(info.team, getpid());
    EXPECT_EQ(delete_port(port), B_OK);
}

TEST(Ports, BadArgumentsAreRefused)
{
    EXPECT_EQ(create_port(0, nullptr), B_BAD_VALUE);
    EXPECT_EQ(create_port(-5, nullptr), B_BAD_VALUE);
    port_id port = create_port(2, nullptr);
    int32 code;
    EXPECT_EQ(write_port(port, 0, nullptr, 3), B_BAD_VALUE);
    // The code pointer is required even when the caller asks for no bytes.
    EXPECT_EQ(read_port(port, nullptr, nullptr, 0), B_BAD_VALUE);
    EXPECT_EQ(write_port(999999, 0, "x", 1), B_BAD_PORT_ID);
    EXPECT_EQ(read_port_etc(999999, &code, nullptr, 0, B_RELATIVE_TIMEOUT, 0), B_BAD_PORT_ID);
    EXPECT_EQ(delete_port(port), B_OK);
    EXPECT_EQ(delete_port(port), B_BAD_PORT_ID);
    EXPECT_EQ(write_port(port, 0, "x", 1), B_BAD_PORT_ID);
}

TEST(Ports, CapacityBlocksWritersAndTimeoutsReport)
{
    port_id port = create_port(2, nullptr);
    ASSERT_EQ(write_port(port, 1, "a", 1), B_OK);
    ASSERT_EQ(write_port(port, 2, "b", 1), B_OK);
    // A timeout of 0 only polls and gives B_WOULD_BLOCK; a positive one that runs out gives
    // B_TIMED_OUT.
    EXPECT_EQ(write_port_etc(port, 3, "c", 1, B_RELATIVE_TIMEOUT, 0), B_WOULD_BLOCK);
    EXPECT_EQ(write_port_etc(port, 3, "c", 1, B_RELATIVE_TIMEOUT, 10000), B_TIMED_OUT);
    // The two refused writes left nothing behind.
    EXPECT_EQ(port_count(port), 2);

    std::atomic<status_t> written{1};
    std::thread writer([&] { written = write_port(port, 3, "c", 1); });
    snooze(20000);
    EXPECT_EQ(written, 1);
    int32 code;
    char byte;
    // This read frees the slot the writer waits for, so it has to come before the join, which
    // would otherwise never return.
    EXPECT_EQ(read_port(port, &code, &byte, 1), 1);
    writer.join();
    EXPECT_EQ(written, B_OK);
    EXPECT_EQ(read_port(port, &code, &byte, 1), 1);
    EXPECT_EQ(read_port(port, &code, &byte, 1), 1);
    EXPECT_EQ(code, 3);

    EXPECT_EQ(read_port_etc(port, &code, &byte, 1, B_RELATIVE_TIMEOUT, 0), B_WOULD_BLOCK);
    EXPECT_EQ(read_port_etc(port, &code, &byte, 1, B_RELATIVE_TIMEOUT, 10000), B_TIMED_OUT);
    EXPECT_EQ(port_buffer_size_etc(port, B_RELATIVE_TIMEOUT, 0), B_WOULD_BLOCK);
    // An absolute timeout is a point on the system_time() clock, hence the current time plus 5000
    // microseconds.
    EXPECT_EQ(port_buffer_size_etc(port, B_ABSOLUTE_TIMEOUT, system_time() + 5000), B_TIMED_OUT);
    delete_port(port);
}

TEST(Ports, ClosedPortsDrainThenRefuse)
{
    port_id port = create_port(5, nullptr);
    write_port(port, 9, "kept", 4);
    ASSERT_EQ(close_port(port), B_OK);
    EXPECT_EQ(write_port(port, 1, "x", 1), B_BAD_PORT_ID);
    int32 code;
    char buffer[8];
    EXPECT_EQ(read_port(port, &code, buffer, sizeof(buffer)), 4);
    EXPECT_EQ(code, 9);
    // Once drained, a closed port fails at once instead of waiting for a message that can no
    // longer come. Its id still exists, as the successful delete below shows.
    EXPECT_EQ(read_port(port, &code, buffer, sizeof(buffer)), B_BAD_PORT_ID);
    EXPECT_EQ(port_buffer_size(port), B_BAD_PORT_ID);
    EXPECT_EQ(delete_port(port), B_OK);
}

TEST(Ports, DeletingWakesReadersAndWriters)
{
    // Reading and sizing block on the empty port, writing blocks on the one whose single slot is
    // taken.
    port_id empty = create_port(1, nullptr);
    port_id full = create_port(1, nullptr);
    write_port(full, 0, "x", 1);
    std::atomic<ssize_t> read{1};
    std::atomic<status_t> sized{1};
    std::atomic<status_t> written{1};
    std::thread reader([&] {
        int32 code;
        char byte;
        read = read_port(empty, &code, &byte, 1);
    });
    std::thread sizer([&] { sized = status_t(port_buffer_size(empty)); });
    std::thread writer([&] { written = write_port(full, 0, "y", 1); });
    // Without this pause a call could start after the deletion and get the same error without ever
    // having waited.
    snooze(20000);
    delete_port(empty);
    delete_port(full);
    reader.join();
    sizer.join();
    writer.join();
    EXPECT_EQ(read, B_BAD_PORT_ID);
    EXPECT_EQ(sized, B_BAD_PORT_ID);
    EXPECT_EQ(written, B_BAD_PORT_ID);
}

TEST(Ports, FindPortFindsThisProcesssNamedPort)
{
    EXPECT_EQ(find_port("nobody has this name"), B_NAME_NOT_FOUND);
    port_id port = create_port(4, "local port");
    EXPECT_EQ(find_port("local port"), port);
    port_info info;
    ASSERT_EQ(get_port_info(port, &info), B_OK);
    EXPECT_STREQ(info.name, "local port");
    delete_port(port);
    EXPECT_EQ(find_port("local port"), B_NAME_NOT_FOUND);
}
