#include "remote/RigProtocol.h"

#include <algorithm>
#include <cstdio>

#include "common/Text.h"

namespace {

struct RigForm {
  char letter;       // the short form; 0 for none
  const char* name;  // the long form, after '\', and the extended form's header
  RigCommand command;
  size_t args;
};

constexpr RigForm kForms[] = {
    {'F', "set_freq", RigCommand::SetFreq, 1},
    {'f', "get_freq", RigCommand::GetFreq, 0},
    {'M', "set_mode", RigCommand::SetMode, 2},
    {'m', "get_mode", RigCommand::GetMode, 0},
    {'l', "get_level", RigCommand::GetLevel, 1},
    {'U', "set_func", RigCommand::SetFunc, 2},
    {'u', "get_func", RigCommand::GetFunc, 1},
    {'V', "set_vfo", RigCommand::SetVfo, 1},
    {'v', "get_vfo", RigCommand::GetVfo, 0},
    {'s', "get_split_vfo", RigCommand::GetSplitVfo, 0},
    {0, "chk_vfo", RigCommand::CheckVfo, 0},
    {0, "dump_state", RigCommand::DumpState, 0},
    {0, "get_powerstat", RigCommand::PowerStatus, 0},
    {'_', "get_info", RigCommand::Info, 0},
    {'q', "quit", RigCommand::Quit, 0},
    {'Q', "quit", RigCommand::Quit, 0},
};

constexpr const char* kVfo = "VFOA";
constexpr const char* kInfo = "Etheron";
constexpr const char* kMono = "WFM";
constexpr const char* kStereo = "WFM_ST";
constexpr long long kPassbandHz = 230000;  // Hamlib's normal width of WFM
constexpr long long kHzPerUnit = 10000;
constexpr size_t kMaxHzDigits = 12;
// Hamlib's bits: RIG_MODE_WFM; RIG_FUNC_MUTE; RIG_LEVEL_SQL | RIG_LEVEL_STRENGTH.
constexpr const char* kModeBits = "0x40";
constexpr const char* kFuncBits = "0x20000";
constexpr const char* kLevelBits = "0x40000020";
constexpr int kStrengthS0 = -54;
constexpr int kStrengthPerStep = 12;
constexpr int kStatusLock = 0x40;
constexpr int kStatusCentre = 4;

const RigForm* FormOf(const std::string& token) {
  for (const RigForm& form : kForms) {
    bool match = token.size() == 1 ? token[0] == form.letter : token.size() > 1 && token[0] == '\\' &&
                                                                   token.compare(1, std::string::npos, form.name) == 0;
    if (match) return &form;
  }
  return nullptr;
}

const char* NameOf(RigCommand command) {
  for (const RigForm& form : kForms)
    if (form.command == command) return form.name;
  return "";
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Hertz as Hamlib's clients write them ("102900000", "102900000.000000"),
// to the nearest 10 kHz.
bool ReadHz(const std::string& text, Frequency& f) {
  size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string part = point == std::string::npos ? "" : text.substr(point + 1);
  if (!AllDigits(whole) || whole.size() > kMaxHzDigits) return false;
  if (point != std::string::npos && !part.empty() && !AllDigits(part)) return false;
  long long hz = std::stoll(whole) + (!part.empty() && part[0] >= '5' ? 1 : 0);
  long long units = (hz + kHzPerUnit / 2) / kHzPerUnit;
  if (units > kMaxFrequency) return false;
  f = static_cast<Frequency>(units);
  return true;
}

bool ReadInteger(const std::string& text, long long& value) {
  std::string digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
  if (!AllDigits(digits) || digits.size() > 9) return false;
  value = std::stoll(text);
  return true;
}

// What an answer holds before its form is chosen: the values (with their
// extended form's labels) and the result code.
struct Reply {
  int code = kRigOk;
  std::vector<std::pair<std::string, std::string>> values;  // label, value; an empty label shows the value alone
  bool valuesOnly = false;  // a value-only answer (chk_vfo) has no header and no "RPRT"
};

Reply Failed(int code) {
  Reply reply;
  reply.code = code;
  return reply;
}

Reply Values(std::vector<std::pair<std::string, std::string>> values) {
  Reply reply;
  reply.values = std::move(values);
  return reply;
}

std::string Hz(Frequency f) {
  return std::to_string(static_cast<long long>(f) * kHzPerUnit);
}

std::string DumpState(const std::vector<FrequencyRange>& ranges) {
  std::string text = "1\n2\n0\n";  // protocol 1, model 2 (a network radio), ITU region unknown
  for (const FrequencyRange& range : ranges)
    text += Hz(range.low) + ".000000 " + Hz(range.high) + ".000000 " + kModeBits + " -1 -1 0x1 0x0\n";
  text += "0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n";  // the receive ranges' end; no transmit range
  text += std::string(kModeBits) + " " + std::to_string(kHzPerUnit) + "\n0 0\n";
  text += std::string(kModeBits) + " " + std::to_string(kPassbandHz) + "\n0 0\n";
  text += "0\n0\n0\n0\n\n\n";  // no RIT, XIT, IF shift, announcements, preamplifier, attenuator
  text += std::string(kFuncBits) + "\n" + kFuncBits + "\n" + kLevelBits + "\n0x0\n0x0\n0x0\n";
  text += "vfo_ops=0x0\nptt_type=0x0\ntargetable_vfo=0x0\nhas_set_vfo=0\nhas_get_vfo=1\nhas_set_freq=1\n"
          "has_get_freq=1\nhas_set_conf=0\nhas_get_conf=0\nhas_power2mW=0\nhas_mW2power=0\ntimeout=0\n"
          "rig_model=2\nrigctld_version=Etheron\ndone";
  return text;
}

Reply Answer(const RigRequest& request, RigRadio* radio) {
  if (!request.argsOk) return Failed(kRigInvalid);
  const std::vector<std::string>& args = request.args;
  switch (request.command) {
    case RigCommand::None:
    case RigCommand::Unknown:
      return Failed(kRigNotAvailable);
    case RigCommand::GetFreq:
      return Values({{"Frequency", Hz(radio->CurrentFrequency())}});
    case RigCommand::SetFreq: {
      Frequency f = 0;
      if (!ReadHz(args[0], f)) return Failed(kRigInvalid);
      if (!InRanges(f, radio->FmRanges())) return Failed(kRigInvalid);
      radio->Tune(f);
      return {};
    }
    case RigCommand::GetMode:
      return Values({{"Mode", radio->Stereo() ? kStereo : kMono}, {"Passband", std::to_string(kPassbandHz)}});
    case RigCommand::SetMode: {
      long long passband = 0;
      bool stereo = EqualNoCase(args[0], kStereo);
      if ((!stereo && !EqualNoCase(args[0], kMono)) || !ReadInteger(args[1], passband)) return Failed(kRigInvalid);
      if (radio->Stereo() != stereo) radio->SetStereo(stereo);
      return {};
    }
    case RigCommand::GetLevel:
      if (args[0] == "STRENGTH") return Values({{"", std::to_string(RigStrength(radio->LastStatus()))}});
      if (args[0] == "SQL") return Values({{"", "0.000000"}});  // no squelch: every station is heard
      return Failed(kRigNotAvailable);
    case RigCommand::GetFunc:
      if (args[0] == "MUTE") return Values({{"", radio->Muted() ? "1" : "0"}});
      if (args[0] == "RECORD") return Values({{"", radio->Recording() ? "1" : "0"}});
      return Failed(kRigNotAvailable);
    case RigCommand::SetFunc: {
      long long value = 0;
      bool mute = args[0] == "MUTE";
      if (!mute && args[0] != "RECORD") return Failed(kRigNotAvailable);
      if (!ReadInteger(args[1], value)) return Failed(kRigInvalid);
      bool on = value != 0;
      if (mute) {
        if (radio->Muted() != on) radio->SetMute(on);
      } else if (!on) {
        if (radio->Recording()) radio->StopRecording();
      } else if (!radio->StartRecording().empty()) {
        return Failed(kRigRejected);
      }
      return {};
    }
    case RigCommand::SetVfo:
      return args[0] == kVfo || args[0] == "currVFO" ? Reply{} : Failed(kRigInvalid);
    case RigCommand::GetVfo:
      return Values({{"VFO", kVfo}});
    case RigCommand::GetSplitVfo:
      return Values({{"Split", "0"}, {"TX VFO", kVfo}});
    case RigCommand::CheckVfo: {
      Reply reply = Values({{"ChkVFO", "0"}});
      reply.valuesOnly = true;
      return reply;
    }
    case RigCommand::DumpState:
      return Values({{"", DumpState(radio->FmRanges())}});
    case RigCommand::PowerStatus:
      return Values({{"Power Status", "1"}});
    case RigCommand::Info:
      return Values({{"Info", kInfo}});
    case RigCommand::Quit:
      return {};
  }
  return Failed(kRigNotAvailable);
}

std::string Format(const RigRequest& request, const Reply& reply) {
  bool known = request.command != RigCommand::Unknown && request.command != RigCommand::Quit;
  if (!request.extended || !known) {
    if (reply.code != kRigOk || reply.values.empty()) return "RPRT " + std::to_string(reply.code) + "\n";
    std::string text;
    for (const auto& value : reply.values) text += value.second + "\n";
    return text;
  }
  const char sep = request.separator;
  std::string text;
  auto line = [&](const std::string& part) { text += part + sep; };
  if (reply.valuesOnly) {
    for (const auto& value : reply.values) line(value.first + ": " + value.second);
  } else {
    std::string header = std::string(NameOf(request.command)) + ":";
    for (const std::string& arg : request.args) header += " " + arg;
    line(header);
    if (reply.code == kRigOk)
      for (const auto& value : reply.values) line(value.first.empty() ? value.second : value.first + ": " + value.second);
    line("RPRT " + std::to_string(reply.code));
  }
  text.back() = '\n';
  return text;
}

}  // namespace

RigRequest ReadRigLine(const std::string& raw) {
  RigRequest request;
  std::string line = raw;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  if (at == line.size()) return request;
  if (std::string("+;|,").find(line[at]) != std::string::npos) {
    request.extended = true;
    request.separator = line[at] == '+' ? '\n' : line[at];
    ++at;
  }
  std::vector<std::string> tokens;
  for (size_t end; at < line.size(); at = end) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    end = at;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    if (end > at) tokens.push_back(line.substr(at, end - at));
  }
  const RigForm* form = tokens.empty() ? nullptr : FormOf(tokens[0]);
  bool printable = std::all_of(line.begin(), line.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20 || c == '\t';
  });
  if (!form || !printable) {
    request.command = RigCommand::Unknown;
    return request;
  }
  request.command = form->command;
  request.args.assign(tokens.begin() + 1, tokens.end());
  request.argsOk = request.args.size() == form->args;
  return request;
}

bool TouchesRadio(const RigRequest& request) {
  switch (request.command) {
    case RigCommand::GetFreq:
    case RigCommand::SetFreq:
    case RigCommand::GetMode:
    case RigCommand::SetMode:
    case RigCommand::GetLevel:
    case RigCommand::GetFunc:
    case RigCommand::SetFunc:
    case RigCommand::DumpState:
      return request.argsOk;
    default:
      return false;
  }
}

std::string AnswerRig(const RigRequest& request, RigRadio* radio) {
  if (request.command == RigCommand::None) return "";
  if (TouchesRadio(request) && !radio) return RigFailure(request, kRigTimeout);
  return Format(request, Answer(request, radio));
}

std::string RigFailure(const RigRequest& request, int code) {
  return Format(request, Failed(code));
}

int RigStrength(int status) {
  if (status < 0 || !(status & kStatusLock)) return kStrengthS0;
  int steps = std::min(std::abs((status & 7) - kStatusCentre), kStatusCentre);
  return -kStrengthPerStep * steps;
}
