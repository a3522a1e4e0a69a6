#pragma once
// The stored channels: section "Channels" of the settings file, one entry
// "K<n>=<Frequency> ; <name>" per channel. There is no copy in memory; every
// read goes back to the file.

#include <optional>
#include <string>
#include <vector>

#include "radio/Frequency.h"

// One entry as text: the window shows texts and converts them only to write.
struct ChannelRow {
  std::string number;               // the key without its first letter, trimmed
  std::string frequency;            // the value up to its first ';', trimmed
  std::optional<std::string> name;  // after the first ';', trimmed; none without ';'
};

struct ChannelName {
  bool found = false;
  std::optional<std::string> name;  // absent when the entry has no ';'
};

// The leading number of key "K<n>"'s value; the fallback when there is no
// such key, 0 when the value does not begin with a number.
Frequency ReadChannelFrequency(int n, Frequency fallback);
// The first listed entry whose number text converts to n (K05 and k5 match 5).
ChannelName FindChannelName(int n);
// Every entry whose key begins with K or k and that has '=', in file order,
// however long the section.
std::vector<ChannelRow> ReadChannelList();
// False when the settings file could not be written.
bool WriteChannel(int n, Frequency frequency, const std::string& name);

// What became of a station offered to the store as a new channel.
enum class StoreStatus { Stored, AlreadyStored, NoFreeNumber, WriteFailed };
struct StoreResult {
  StoreStatus status = StoreStatus::AlreadyStored;
  int number = 0;  // the new channel's, when stored
};
// Removes the first entry that begins "K<n>=" (any letter case); every other
// line of the section, however long the section, stays.
void DeleteChannel(int n);
