/*
 * Rebuilds objects from messages by class name. Archive stores the object's dynamic class name
 * under "class"; instantiate_object walks those names and calls the first registered function it
 * finds. Registration and lookup share one map behind a mutex, while class_name keeps its own
 * locked cache. A class must be registered under exactly the demangled name, namespace included,
 * that class_name yields for it.
 */
#include <app/Archivable.h>

#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include <app/Message.h>

namespace {

struct Registry {
    std::mutex lock;
    std::map<std::string, instantiation_func> functions;
};

// Built on first use, so that classes may register from static initialisers of
// any library, in any order.
Registry& registry()
{
    static Registry sRegistry;
    return sRegistry;
}

// Initialising this constant is what performs the registration, before any code asks for its
// value.
const bool sBaseRegistered
    = kit::register_archivable("BArchivable", &BArchivable::Instantiate) == B_OK;

} // namespace

BArchivable::BArchivable() = default;

BArchivable::BArchivable(BMessage*) {}

BArchivable::~BArchivable() = default;

status_t BArchivable::Archive(BMessage* into, bool) const
{
    if (into == nullptr)
        return B_BAD_VALUE;
    // The dynamic type decides the name: when BHandler::Archive calls this for a plain BHandler,
    // "BHandler" is stored, not "BArchivable".
    return into->AddString("class", kit::class_name(this));
}

BArchivable* BArchivable::Instantiate(BMessage* from)
{
    if (!validate_instantiation(from, "BArchivable"))
        return nullptr;
    return new BArchivable(from);
}

BArchivable* instantiate_object(BMessage* from)
{
    if (from == nullptr)
        return nullptr;
    const char* name = nullptr;
    for (int32 i = 0; from->FindString("class", i, &name) == B_OK; i++) {
        instantiation_func function = kit::find_instantiation_func(name);
        // The first registered name settles the result: if its function returns null, later names
        // are not tried.
        if (function != nullptr)
            return function(from);
    }
    return nullptr;
}

bool validate_instantiation(BMessage* from, const char* className)
{
    if (from == nullptr || className == nullptr)
        return false;
    const char* name = nullptr;
    for (int32 i = 0; from->FindString("class", i, &name) == B_OK; i++) {
        if (std::strcmp(name, className) == 0)
            return true;
    }
    return false;
}

namespace kit {

status_t register_archivable(const char* className, instantiation_func function)
{
    if (className == nullptr || function == nullptr)
        return B_BAD_VALUE;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // Assignment, not insertion, so a later registration of the same name replaces the earlier
    // one.
    r.functions[className] = function;
    return B_OK;
}

instantiation_func find_instantiation_func(const char* className)
{
    if (className == nullptr)
        return nullptr;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto found = r.functions.find(className);
    // The pointer is copied out under the lock and called by the caller after it is released, so
    // an instantiation function may itself look up or register classes.
    return found == r.functions.end() ? nullptr : found->second;
}

const char* class_name(const BArchivable* object)
{
    // The demangled names live as long as the process, one per class.
    static std::mutex sLock;
    static std::map<const std::type_info*, std::string> sNames;
    // The object must not be null: typeid on a dereferenced null pointer throws std::bad_typeid.
    const std::type_info& type = typeid(*object);
    std::lock_guard<std::mutex> guard(sLock);
    auto found = sNames.find(&type);
    if (found != sNames.end())
        return found->second.c_str();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    // When demangling fails, the raw type name serves as the class name. The demangled buffer
    // comes from malloc, hence the free deleter.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Map entries stay in place when others are added, and none is erased here, so the returned
    // text stays valid after the lock is released.
    return sNames.emplace(&type, std::move(name)).first->second.c_str();
}

} // namespace kit
