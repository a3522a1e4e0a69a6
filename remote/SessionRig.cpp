#include "remote/SessionRig.h"

#include <utility>

SessionRig::SessionRig(RadioSession& session, std::function<void()> pressStereo)
    : session_(session), pressStereo_(std::move(pressStereo)) {
  session_.Listen(this);
}

SessionRig::~SessionRig() {
  session_.StopListening(this);
}

void SessionRig::SetStereo(bool stereo) {
  if (pressStereo_) pressStereo_();
  if (Stereo() != stereo) session_.SetStereo(stereo);
}
