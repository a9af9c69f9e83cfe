// A library with nothing in it: what loading any add-on costs at the least.
extern "C" int empty_library_marker()
{
    return 0;
}
