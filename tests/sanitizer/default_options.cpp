// Built into every program and test of a sanitizer build: the leak checker reads the project's
// suppressions of third-party leaks. Options given in LSAN_OPTIONS still come on top.
extern "C" const char* __lsan_default_options() {
  return "suppressions=" PINTORA_LSAN_SUPPRESSIONS;
}
