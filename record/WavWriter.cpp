#include "record/WavWriter.h"

namespace {

void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutChunk(std::string& out, const char* id, const std::string& body) {
  out.append(id, 4);
  Put32(out, static_cast<uint32_t>(body.size()));
  out += body;
  if (body.size() % 2) out += '\0';
}

}  // namespace

WavWriter::WavWriter(std::unique_ptr<RecordFile> file, const WavFormat& format, uint32_t cueRoom)
    : file_(std::move(file)), format_(format), cueRoom_(cueRoom) {}

std::string WavWriter::CueRoomBytes(const std::vector<Cue>& cues) const {
  std::string room;
  if (!cues.empty()) {
    std::string points;
    Put32(points, static_cast<uint32_t>(cues.size()));
    std::string labels = "adtl";
    for (size_t i = 0; i < cues.size(); ++i) {
      uint32_t id = static_cast<uint32_t>(i + 1);
      Put32(points, id);
      Put32(points, cues[i].sample);  // play order position
      points += "data";
      Put32(points, 0);  // chunk start: the one data chunk
      Put32(points, 0);  // block start
      Put32(points, cues[i].sample);
      std::string label;
      Put32(label, id);
      label += cues[i].label;
      label += '\0';
      PutChunk(labels, "labl", label);
    }
    PutChunk(room, "cue ", points);
    PutChunk(room, "LIST", labels);
  }
  if (room.size() + 8 > cueRoom_) return {};
  PutChunk(room, "JUNK", std::string(cueRoom_ - room.size() - 8, '\0'));
  return room;
}

WriteResult WavWriter::Begin() {
  std::string head = "RIFF";
  Put32(head, 0);
  head += "WAVE";
  std::string fmt;
  Put16(fmt, 1);  // PCM
  Put16(fmt, format_.channels);
  Put32(fmt, format_.samplesPerSec);
  Put32(fmt, format_.BytesPerSec());
  Put16(fmt, format_.BlockAlign());
  Put16(fmt, format_.bitsPerSample);
  PutChunk(head, "fmt ", fmt);
  if (cueRoom_ > 0) head += CueRoomBytes({});
  head += "data";
  Put32(head, 0);
  WriteResult r = file_->WriteAt(0, head.data(), head.size());
  if (r != WriteResult::Ok) return r;
  return Update();
}

WriteResult WavWriter::Append(const void* data, size_t bytes) {
  if (FileBytes() + bytes > kMaxFileBytes) return WriteResult::TooLarge;
  WriteResult r = file_->WriteAt(DataOffset() + dataBytes_, data, bytes);
  // Bytes of a failed write stay outside the data's size.
  if (r == WriteResult::Ok) dataBytes_ += bytes;
  return r;
}

bool WavWriter::AddCue(const std::string& label) {
  uint32_t align = format_.BlockAlign() ? format_.BlockAlign() : 1;
  uint32_t sample = static_cast<uint32_t>(dataBytes_ / align);
  // A retune before any sound moves the first cue instead of adding one.
  if (!cues_.empty() && cues_.back().sample == sample) return RelabelLastCue(label);
  cues_.push_back({sample, label});
  if (CueRoomBytes(cues_).empty()) {
    cues_.pop_back();
    return false;
  }
  cuesDirty_ = true;
  return true;
}

bool WavWriter::RelabelLastCue(const std::string& label) {
  if (cues_.empty()) return false;
  Cue previous = cues_.back();
  cues_.back().label = label;
  if (CueRoomBytes(cues_).empty()) {
    cues_.back() = previous;
    return false;
  }
  cuesDirty_ = true;
  return true;
}

uint64_t WavWriter::BytesSinceLastCue() const {
  uint32_t align = format_.BlockAlign() ? format_.BlockAlign() : 1;
  return cues_.empty() ? dataBytes_ : dataBytes_ - uint64_t{cues_.back().sample} * align;
}

WriteResult WavWriter::Update() {
  if (cuesDirty_) {
    std::string room = CueRoomBytes(cues_);
    WriteResult r = file_->WriteAt(kCueRoomOffset, room.data(), room.size());
    if (r != WriteResult::Ok) return r;
    cuesDirty_ = false;
  }
  uint32_t align = format_.BlockAlign() ? format_.BlockAlign() : 1;
  uint64_t whole = dataBytes_ - dataBytes_ % align;
  // Data of an odd length would need a pad byte the growing file lacks.
  if (whole % 2) whole -= align;
  std::string size;
  Put32(size, static_cast<uint32_t>(whole));
  WriteResult r = file_->WriteAt(DataHeaderOffset() + 4, size.data(), 4);
  if (r != WriteResult::Ok) return r;
  size.clear();
  Put32(size, static_cast<uint32_t>(DataOffset() + whole - 8));
  return file_->WriteAt(4, size.data(), 4);
}
