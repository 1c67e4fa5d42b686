// The GL driver and the display libraries that the window tests load leave allocations behind
// in modules they unload at exit; leak checking can neither name nor suppress those, so a
// sanitizer build checks this program for memory errors only.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}
