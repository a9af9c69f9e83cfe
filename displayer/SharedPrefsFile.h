#pragma once

#include <app/Message.h>
#include <vector>

class TPref;

// The shared preferences file as the Displayer reads and writes it.
// Reads the file into prefs; keys that are absent or damaged keep prefs' values.
bool load_shared_prefs(TPref* prefs);
// Stores the changed keys: the file is read as it stands, its unknown keys kept,
// its damaged preference keys replaced by their defaults, the changed keys put
// in, and the whole written beside it and swapped in, so that a failure leaves
// the earlier file as it was.
bool save_shared_prefs(const BMessage& changed);

// The notice that announces a changed preference key to the editor, or 0 for
// a key the editor is not told about.
uint32 notice_for_key(const char* key);
// The changed keys split by their notice: one message per notice, its code the
// notice, in the order of the first key of each.
std::vector<BMessage> split_by_notice(const BMessage& changed);
