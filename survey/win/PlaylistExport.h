#pragma once
// "Import channels…" and "Export playlist…" of the channel list: the
// standard Open and Save As dialogs (wide, so that any folder can be
// browsed; the path goes on as UTF-8, common/win/WideText.h) over the
// station lists' core (lists/ListImport.h), whose message the box shows.
#include <windows.h>

#include <string>
#include <vector>

#include "lists/StationList.h"
#include "radio/Frequency.h"

constexpr const char* kExportFailedText = "The playlist could not be written to ";
constexpr const char* kExportPathTooLongText = "The chosen path is too long: the playlist was not written.";
constexpr const char* kExportDialogFailedText = "The Save As dialog failed: the playlist was not written (error ";
constexpr const char* kImportPathTooLongText = "The chosen path is too long: nothing was imported.";
constexpr const char* kImportDialogFailedText = "The Open dialog failed: nothing was imported (error ";

// Asks for a file and writes the stored channels in the chosen format;
// false when cancelled or failed (a failure says so in a box and leaves what
// the file held).
bool ExportPlaylist(HWND owner);
// Writes the store's channels to the path (UTF-8): the format from its
// extension when it names one of ListTypes(), else the type chosen. Shows
// the failure box. False on failure.
bool WriteChannelList(const std::string& path, ListFormat chosen);

// Asks for a list file and imports it into the store within fmRanges; the
// box shows the result. True when the file was read as a list (channels may
// have joined the store).
bool ImportChannelList(HWND owner, const std::vector<FrequencyRange>& fmRanges);
