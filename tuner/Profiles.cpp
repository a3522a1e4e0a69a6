#include "tuner/Profiles.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/Settings.h"
#include "common/Text.h"
#include "tuner/Saa6588.h"

namespace {

enum class Form { Hex, Decimal };

// One row per key, in the order a save writes them (the order a new
// section gets in the file). A field is either a byte or a 32-bit value.
template <typename Record>
struct KeyRow {
  const char* key;
  uint8_t Record::*byteField;
  int32_t Record::*intField;
  Form form;
};

using TunerKey = KeyRow<TunerProfile>;
constexpr TunerKey kTunerKeys[] = {
    {"I2C", &TunerProfile::I2C, nullptr, Form::Hex},
    {"StepSize1", &TunerProfile::StepSize1, nullptr, Form::Hex},
    {"StepSize2", &TunerProfile::StepSize2, nullptr, Form::Hex},
    {"StepSize3", &TunerProfile::StepSize3, nullptr, Form::Hex},
    {"SS_FM", nullptr, &TunerProfile::SS_FM, Form::Decimal},
    {"SS_FL", nullptr, &TunerProfile::SS_FL, Form::Decimal},
    {"SS_FH", nullptr, &TunerProfile::SS_FH, Form::Decimal},
    {"SS_FU", nullptr, &TunerProfile::SS_FU, Form::Decimal},
    {"Mono", &TunerProfile::Mono, nullptr, Form::Hex},
    {"Stereo", &TunerProfile::Stereo, nullptr, Form::Hex},
    {"UHF", &TunerProfile::UHF, nullptr, Form::Hex},
    {"VHFH", &TunerProfile::VHFH, nullptr, Form::Hex},
    {"VHFL", &TunerProfile::VHFL, nullptr, Form::Hex},
    {"FM1", nullptr, &TunerProfile::FM1, Form::Decimal},
    {"FL1", nullptr, &TunerProfile::FL1, Form::Decimal},
    {"FM2", nullptr, &TunerProfile::FM2, Form::Decimal},
    {"FL2", nullptr, &TunerProfile::FL2, Form::Decimal},
    {"FH", nullptr, &TunerProfile::FH, Form::Decimal},
    {"FU", nullptr, &TunerProfile::FU, Form::Decimal},
    {"FU2", nullptr, &TunerProfile::FU2, Form::Decimal},
};

using CardKey = KeyRow<CardProfile>;
constexpr CardKey kCardKeys[] = {
    {"UseRemote", nullptr, &CardProfile::UseRemote, Form::Decimal},
    {"OutEn", nullptr, &CardProfile::OutEn, Form::Hex},
    {"OutMask", nullptr, &CardProfile::OutMask, Form::Hex},
    {"aMux0", nullptr, &CardProfile::aMux0, Form::Hex},
    {"aMux1", nullptr, &CardProfile::aMux1, Form::Hex},
    {"aMux2", nullptr, &CardProfile::aMux2, Form::Hex},
    {"aMute", nullptr, &CardProfile::aMute, Form::Hex},
    {"aMask", nullptr, &CardProfile::aMask, Form::Hex},
    {"vMux0", nullptr, &CardProfile::vMux0, Form::Hex},
    {"vMux1", nullptr, &CardProfile::vMux1, Form::Hex},
    {"vMux2", nullptr, &CardProfile::vMux2, Form::Hex},
    {"vMask", nullptr, &CardProfile::vMask, Form::Hex},
    {"Delay", nullptr, &CardProfile::Delay, Form::Decimal},
};

constexpr size_t kProfileNameChars = 260;  // 259 characters and the terminator
constexpr size_t kSectionNamesChars = 4000;
constexpr int kNotListed = 123456;

template <typename Record, size_t N>
Record Load(const std::string& section, const KeyRow<Record> (&keys)[N], const char* skipped = nullptr) {
  Record record;
  ProfileFile& settings = SettingsFile();
  for (const auto& row : keys) {
    if (skipped && std::strcmp(row.key, skipped) == 0) continue;
    int def = row.byteField ? record.*(row.byteField) : record.*(row.intField);
    unsigned value = settings.GetInt(section.c_str(), row.key, def);
    if (row.byteField) {
      record.*(row.byteField) = static_cast<uint8_t>(value & 0xFF);
    } else {
      record.*(row.intField) = static_cast<int32_t>(value);
    }
  }
  return record;
}

template <typename Record, size_t N>
void Save(const std::string& section, const Record& record, const KeyRow<Record> (&keys)[N]) {
  ProfileFile& settings = SettingsFile();
  for (const auto& row : keys) {
    int32_t value = row.byteField ? record.*(row.byteField) : record.*(row.intField);
    if (row.form == Form::Hex) {
      char text[16];
      std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
      settings.WriteString(section.c_str(), row.key, text);
    } else {
      settings.WriteInt(section.c_str(), row.key, value);
    }
  }
}

}  // namespace

std::string ReadProfileName(const char* key, const char* defaultName) {
  std::string name = SettingsFile().GetString(kMainSection, key, defaultName, kProfileNameChars);
  size_t comment = name.find(';');
  if (comment != std::string::npos) name.erase(comment);
  return TrimSpaces(name);
}

TunerProfile LoadTunerProfile(const std::string& section) {
  return Load(section, kTunerKeys);
}

void SaveTunerProfile(const std::string& section, const TunerProfile& profile) {
  Save(section, profile, kTunerKeys);
}

CardProfile LoadCardProfile(const std::string& section, const CardUse& use) {
  CardProfile profile = Load(section, kCardKeys, use.fixedPauseMs ? "Delay" : nullptr);
  profile.RDS = RdsChoiceOf(SettingsFile().GetString(section.c_str(), kRdsKey, "", kProfileNameChars));
  return profile;
}

int32_t RdsChoiceOf(const std::string& text) {
  std::string value = TrimSpaces(text);
  if (EqualNoCase(value, "none")) return kRdsNone;
  if (!StartsWithNoCase(value, "0x") || value.size() < 3 || !std::isxdigit(static_cast<unsigned char>(value[2])))
    return kRdsProbe;
  char* end = nullptr;
  unsigned long address = std::strtoul(value.c_str() + 2, &end, 16);
  if (*end != '\0') return kRdsProbe;
  if (address == saa6588::kAddress || address == saa6588::kAddressMadHigh) return static_cast<int32_t>(address);
  // The 8-bit forms: write and read address of either pin setting.
  if (address >= 0x20u && address <= 0x23u) return address < 0x22u ? saa6588::kAddress : saa6588::kAddressMadHigh;
  return kRdsProbe;
}

std::string RdsChoiceText(int32_t choice) {
  if (choice == kRdsNone) return "none";
  if (choice != saa6588::kAddress && choice != saa6588::kAddressMadHigh) return "";
  char text[16];
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(choice));
  return text;
}

void SaveCardProfile(const std::string& section, const CardProfile& profile) {
  Save(section, profile, kCardKeys);
  std::string rds = RdsChoiceText(profile.RDS);
  SettingsFile().WriteString(section.c_str(), kRdsKey, rds.empty() ? nullptr : rds.c_str());
}

std::vector<std::string> ListProfiles(const char* markerKey) {
  ProfileFile& settings = SettingsFile();
  std::vector<std::string> listed;
  for (const std::string& name : settings.GetSectionNames(kSectionNamesChars)) {
    if (name.empty()) break;
    if (settings.GetInt(name.c_str(), markerKey, kNotListed) != static_cast<unsigned>(kNotListed)) {
      listed.push_back(name);
    }
  }
  return listed;
}
