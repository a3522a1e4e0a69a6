#include "audio/ScratchWriter.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {
struct Pending {
  uint64_t offset;
  std::vector<char> bytes;
};
}  // namespace

// Shared with the writer's thread, which outlives the ScratchWriter while
// a slow write finishes.
struct ScratchWriter::State {
  std::unique_ptr<ScratchFile> file;
  size_t most = 0;
  mutable std::mutex lock;
  std::condition_variable wake;
  // The front is being written; it stays until it is on the disk, so that
  // a read meanwhile still finds it here.
  std::deque<std::shared_ptr<const Pending>> queue;
  size_t queued = 0;
  bool failed = false, quit = false;
};

namespace {
void WriteQueued(std::shared_ptr<ScratchWriter::State> s) {
  std::unique_lock<std::mutex> lock(s->lock);
  for (;;) {
    s->wake.wait(lock, [&] { return s->quit || !s->queue.empty(); });
    if (s->quit) return;
    std::shared_ptr<const Pending> next = s->queue.front();
    lock.unlock();
    bool written = s->file->WriteAt(next->offset, next->bytes.data(), next->bytes.size());
    lock.lock();
    if (s->quit) return;
    s->queue.pop_front();
    s->queued -= next->bytes.size();
    if (!written) {
      s->failed = true;
      s->queue.clear();
      s->queued = 0;
    }
  }
}
}  // namespace

ScratchWriter::ScratchWriter(std::unique_ptr<ScratchFile> file, size_t mostQueuedBytes)
    : state_(std::make_shared<State>()) {
  state_->file = std::move(file);
  state_->most = mostQueuedBytes;
  if (!state_->file) {
    state_->failed = true;
    return;
  }
  try {
    std::thread(WriteQueued, state_).detach();
  } catch (const std::system_error&) {
    state_->failed = true;  // no thread: no file, as when the disk refuses
  }
}

ScratchWriter::~ScratchWriter() {
  {
    std::lock_guard<std::mutex> lock(state_->lock);
    state_->quit = true;
    state_->queue.clear();
    state_->queued = 0;
  }
  state_->wake.notify_all();
}

size_t ScratchWriter::QueuedBytes() const {
  std::lock_guard<std::mutex> lock(state_->lock);
  return state_->queued;
}

bool ScratchWriter::WriteAt(uint64_t offset, const char* data, size_t bytes) {
  std::shared_ptr<Pending> pending;
  try {
    pending = std::make_shared<Pending>(Pending{offset, std::vector<char>(data, data + bytes)});
  } catch (const std::bad_alloc&) {
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(state_->lock);
    if (state_->failed || state_->queued + bytes > state_->most) return false;
    state_->queue.push_back(std::move(pending));
    state_->queued += bytes;
  }
  state_->wake.notify_one();
  return true;
}

bool ScratchWriter::ReadAt(uint64_t offset, char* out, size_t bytes) {
  std::vector<std::shared_ptr<const Pending>> overlapping;
  {
    std::lock_guard<std::mutex> lock(state_->lock);
    if (state_->failed) return false;
    for (const auto& p : state_->queue)
      if (p->offset < offset + bytes && offset < p->offset + p->bytes.size()) overlapping.push_back(p);
  }
  // Only the queued writes can touch the file meanwhile: the disk is read
  // where none of them lies (what they cover may not be on the disk yet),
  // and they are laid over it in order, the newest last.
  std::vector<std::pair<uint64_t, uint64_t>> spans;
  for (const auto& p : overlapping)
    spans.emplace_back(std::max(offset, p->offset), std::min(offset + bytes, p->offset + p->bytes.size()));
  std::sort(spans.begin(), spans.end());
  uint64_t at = offset;
  for (size_t i = 0; i <= spans.size(); ++i) {
    const uint64_t gapEnd = i < spans.size() ? spans[i].first : offset + bytes;
    if (gapEnd > at && !state_->file->ReadAt(at, out + (at - offset), static_cast<size_t>(gapEnd - at))) return false;
    if (i < spans.size()) at = std::max(at, spans[i].second);
  }
  for (const auto& p : overlapping) {
    const uint64_t from = std::max(offset, p->offset);
    const uint64_t to = std::min(offset + bytes, p->offset + p->bytes.size());
    std::memcpy(out + (from - offset), p->bytes.data() + (from - p->offset), static_cast<size_t>(to - from));
  }
  return true;
}
