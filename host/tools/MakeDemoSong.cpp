#include <cstdio>

#include "host/DemoSong.h"

// Writes the demo song and its lyrics into the folder given.
int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: orbeat_make_demo FOLDER\n");
        return 2;
    }
    if (!demo_song::write(argv[1])) {
        fprintf(stderr, "orbeat_make_demo: cannot write the demo song into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
