#include <dlfcn.h>

// The least a process that loads a library does: nothing but load it.
int main(int argc, char** argv)
{
    return argc == 2 && dlopen(argv[1], RTLD_NOW | RTLD_LOCAL) != nullptr ? 0 : 1;
}
