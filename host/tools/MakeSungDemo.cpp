#include <cstdio>

#include "host/SungDemo.h"

// Writes the sung demo song and its lyrics into the folder given, speaking
// with the espeak-ng program given.
int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: orbeat_make_sung_demo FOLDER ESPEAK\n");
        return 2;
    }
    return sung_demo::write(argv[1], argv[2]) ? 0 : 1;
}
