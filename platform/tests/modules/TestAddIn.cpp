// An add-in library for the modules tests: loaded from inside a device.
extern "C" __attribute__((visibility("default"))) int PalveroTestAddInValue() { return 42; }
