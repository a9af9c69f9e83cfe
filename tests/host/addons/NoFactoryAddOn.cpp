// An add-on that exports no factory; the host must skip it.
extern "C" int orbeat_test_not_a_plugin()
{
    return 1;
}
