// What the test driver imports: found only where the driver lies.
extern "C" __declspec(dllexport) int LoadeeDep() {
  return 7;
}
