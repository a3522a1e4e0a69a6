#pragma once
// "Import channels…" and "Export playlist…" of the channel list: the
// standard Open and Save As dialogs (wide, so that any folder can be
// browsed) over the station lists' core (lists/ListImport.h), whose
// message the box shows.
#include <windows.h>

#include <string>
#include <vector>

#include "lists/StationList.h"
#include "radio/Frequency.h"

constexpr const char* kExportFailedText = "The playlist could not be written to ";

// Asks for a file and writes the stored channels in the chosen format;
// false when cancelled or failed (a failure says so in a box and leaves what
// the file held).
bool ExportPlaylist(HWND owner);
// Writes the store's channels to the path: the format from its extension
// when it names one of ListTypes(), else the type chosen. Shows the failure
// box. False on failure.
bool WriteChannelList(const std::string& path, ListFormat chosen);

// Asks for a list file and imports it into the store within fmRanges; the
// box shows the result. True when the file was read as a list (channels may
// have joined the store).
bool ImportChannelList(HWND owner, const std::vector<FrequencyRange>& fmRanges);

// A path from the wide functions in the code page the settings and the
// list core use; empty when a character of it has no place there.
std::string PathInCodePage(const std::wstring& path);
