/*
 * Checks that clipboard objects of one name share what is committed, and that uncommitted changes
 * and other names stay apart. The helpers wrap the required sequence: lock, change or read the
 * data, commit if changed, unlock.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <app/Clipboard.h>
#include <app/Message.h>
#include <support/TypeConstants.h>

namespace {

std::string text_in(BClipboard& clipboard)
{
    EXPECT_TRUE(clipboard.Lock());
    const void* data = nullptr;
    ssize_t size = 0;
    std::string text;
    // The data is not a C string, so its length comes from the size found.
    if (clipboard.Data()->FindData("text/plain", B_MIME_TYPE, &data, &size) == B_OK)
        text.assign(static_cast<const char*>(data), size_t(size));
    clipboard.Unlock();
    return text;
}

void put(BClipboard& clipboard, const std::string& text)
{
    ASSERT_TRUE(clipboard.Lock());
    // Drops the old entry first; AddData would otherwise add a second value under the same name.
    clipboard.Clear();
    clipboard.Data()->AddData("text/plain", B_MIME_TYPE, text.data(), ssize_t(text.size()));
    clipboard.Commit();
    clipboard.Unlock();
}

} // namespace

TEST(Clipboard, CommittedDataReachesEveryClipboardOfTheNameInTheProcess)
{
    BClipboard other("system");
    put(*be_clipboard, "from one");
    std::string seen;
    // Reads through another object and on another thread; the join makes the result ready to
    // compare.
    std::thread reader([&] { seen = text_in(other); });
    reader.join();
    EXPECT_EQ(seen, "from one");

    uint32 count = other.SystemCount();
    ASSERT_TRUE(other.Lock());
    other.Clear();
    other.Data()->AddData("text/plain", B_MIME_TYPE, "not yet", 7);
    // The count moves on a commit, not on a change made under the lock.
    EXPECT_EQ(other.SystemCount(), count);
    EXPECT_EQ(other.Revert(), B_OK);
    // The one name left is the "text/plain" entry committed earlier.
    EXPECT_EQ(other.Data()->CountNames(B_ANY_TYPE), 1) << "Revert drops what was not committed";
    other.Unlock();
    EXPECT_EQ(text_in(*be_clipboard), "from one");

    BClipboard separate("another");
    EXPECT_EQ(text_in(separate), "") << "clipboards of other names stay apart";
    // text_in has already released the lock, so neither Data nor Commit may work here.
    EXPECT_EQ(separate.Data(), nullptr) << "no data without the lock";
    EXPECT_EQ(separate.Commit(), B_NOT_ALLOWED);
}
