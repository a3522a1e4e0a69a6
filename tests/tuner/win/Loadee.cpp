// A driver library with an import of its own, as a card maker's driver may
// bring a helper library beside it.
extern "C" __declspec(dllimport) int LoadeeDep();

extern "C" __declspec(dllexport) int Loadee() {
  return LoadeeDep();
}
