// Under AddressSanitizer the front-end tests run without the leak check: the GL driver and the
// D-Bus client keep allocations until exit in code we do not own, often in driver modules that
// are unloaded by then and so cannot be suppressed by name. Leak checks stay on for every other
// test executable.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
