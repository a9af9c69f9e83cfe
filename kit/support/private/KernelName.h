#pragma once

#include <support/OS.h>

#include <string>

namespace kit::kernel {

// A kernel object's name as the kit keeps it: at most B_OS_NAME_LENGTH - 1 bytes,
// cut at a character boundary so that a UTF-8 name stays valid text.
std::string kernel_name(const char* name, const char* fallback);

// Copies a kept name into a fixed field of an info structure, always terminated.
void copy_kernel_name(char (&field)[B_OS_NAME_LENGTH], const std::string& name);

} // namespace kit::kernel
