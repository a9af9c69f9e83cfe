/*
 * Checks that an object can be stored in a message and rebuilt from it through a registry that
 * maps class names to functions. Archiving leaves the class name in the message, and instantiation
 * looks that name up and calls the registered function, which validates the archive before it
 * constructs anything. An unregistered class therefore gives null until it is registered.
 */
#include <app/Archivable.h>

#include <gtest/gtest.h>
#include <memory>

#include <app/Message.h>

// A record at global scope, as the system's archivable classes are.
class TSetting : public BArchivable {
public:
    explicit TSetting(int32 level) : fLevel(level) {}
    explicit TSetting(BMessage* from) : BArchivable(from) { from->FindInt32("level", &fLevel); }

    status_t Archive(BMessage* into, bool deep = true) const override
    {
        // The base class goes first and stores the class name. If it fails, its error is returned
        // and no level is added.
        status_t status = BArchivable::Archive(into, deep);
        return status == B_OK ? into->AddInt32("level", fLevel) : status;
    }

    static BArchivable* Instantiate(BMessage* from)
    {
        // An archive of another class gives null instead of an object with a meaningless level.
        // The caller owns the object returned.
        return validate_instantiation(from, "TSetting") ? new TSetting(from)
                                                                       : nullptr;
    }

    int32 Level() const { return fLevel; }

private:
    // The archive constructor does not set this before looking up "level", so the initial value
    // keeps it defined.
    int32 fLevel = 0;
};

TEST(Archivable, AnArchiveRebuildsItsObjectThroughTheRegistry)
{
    TSetting original(7);
    BMessage archive;
    ASSERT_EQ(original.Archive(&archive), B_OK);
    const char* name = nullptr;
    ASSERT_EQ(archive.FindString("class", &name), B_OK);
    EXPECT_STREQ(name, "TSetting");

    // Not registered yet: nothing is built.
    EXPECT_EQ(instantiate_object(&archive), nullptr);

    // The name must match the "class" string in the archive exactly, since that is the key used
    // for the lookup.
    ASSERT_EQ(kit::register_archivable("TSetting", &TSetting::Instantiate), B_OK);
    std::unique_ptr<BArchivable> rebuilt(instantiate_object(&archive));
    // The cast shows that the object really is a TSetting and not just some archivable.
    auto* setting = dynamic_cast<TSetting*>(rebuilt.get());
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->Level(), 7);
}

TEST(Archivable, ValidationAndUnknownClasses)
{
    BMessage archive;
    archive.AddString("class", "TUnknown");
    archive.AddString("class", "BArchivable");
    // The name matches although it is the second "class" entry, so validation looks beyond the
    // first one.
    EXPECT_TRUE(validate_instantiation(&archive, "BArchivable"));
    EXPECT_FALSE(validate_instantiation(&archive, "TOther"));
    EXPECT_FALSE(validate_instantiation(nullptr, "BArchivable"));

    // The first registered name among the archive's classes is used.
    std::unique_ptr<BArchivable> base(instantiate_object(&archive));
    EXPECT_NE(base, nullptr);

    BMessage nameless;
    // Without a class name, or without an archive, there is nothing to look up and the result is
    // null.
    EXPECT_EQ(instantiate_object(&nameless), nullptr);
    EXPECT_EQ(instantiate_object(nullptr), nullptr);
    EXPECT_EQ(kit::register_archivable(nullptr, &BArchivable::Instantiate), B_BAD_VALUE);
    EXPECT_EQ(kit::register_archivable("TNull", nullptr), B_BAD_VALUE);
    EXPECT_EQ(BArchivable().Archive(nullptr), B_BAD_VALUE);
}
