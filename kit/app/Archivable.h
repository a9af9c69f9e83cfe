#pragma once

#include <support/SupportDefs.h>

class BMessage;

// An object that can store itself in a message and be rebuilt from it, in this
// process or another one. Archive adds the field "class" with the object's class
// name; a class that can be rebuilt offers a static Instantiate(BMessage*) and
// registers it under that name with kit::register_archivable.
class BArchivable {
public:
    BArchivable();
    explicit BArchivable(BMessage* from);
    virtual ~BArchivable();

    virtual status_t Archive(BMessage* into, bool deep = true) const;
    static BArchivable* Instantiate(BMessage* from);
};

typedef BArchivable* (*instantiation_func)(BMessage*);

// Rebuilds the object an archive describes: the first of its "class" names that
// has a registered instantiation function is used. Null when none has one, or
// when the function refuses the archive.
BArchivable* instantiate_object(BMessage* from);

// Whether the archive names className in its "class" field.
bool validate_instantiation(BMessage* from, const char* className);

namespace kit {

// Registers (or replaces) the instantiation function of a class name. Safe to call
// from any thread, and from static initialisers.
status_t register_archivable(const char* className, instantiation_func function);

// The function registered for a class name, or null.
instantiation_func find_instantiation_func(const char* className);

// The name Archive stores for an object: its dynamic class name.
const char* class_name(const BArchivable* object);

} // namespace kit
