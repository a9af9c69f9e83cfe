// A small add-on for the image and resource tests.
extern "C" {

int test_addon_value = 7;

int test_addon_answer()
{
    return 42;
}
}
