#pragma once

#include <string>
#include <vector>
#include <app/Message.h>

namespace kit {

// What a drop of files or of text arrives as: B_SIMPLE_DATA with an entry_ref
// under "refs" for every file that exists (vanished ones are left out), or with
// the UTF-8 text as "text/plain" data.
BMessage refs_drop_message(const std::vector<std::string>& paths);
BMessage text_drop_message(const std::string& text);

// The local files a text/uri-list names ("file:" URIs, percent-escapes
// decoded); comments, other schemes, other hosts and damaged escapes are left out.
std::vector<std::string> paths_from_uri_list(const std::string& list);

} // namespace kit
