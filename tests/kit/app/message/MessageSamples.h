#pragma once

#include <string>

#include <app/Message.h>

namespace test {

// A message with a field of every kind the kit knows, some multi-valued, a nested
// message and a specifier.
BMessage sample_message();

// Whether two messages have the same code, fields in the same order, and the same
// bytes in every item.
bool same_content(const BMessage& a, const BMessage& b);

std::string flatten(const BMessage& message);

} // namespace test
