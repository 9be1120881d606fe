// A module that loads but lacks the application entry point.
extern "C" __attribute__((visibility("default"))) int brelt_something_else()
{
    return 0;
}
