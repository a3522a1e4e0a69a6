#pragma once
// "Export playlist…": the standard Save As dialog with the M3U and PLS
// types, then the stored channels written in channel order; a failed write
// says so in a box and leaves what the file held.
#include <windows.h>

#include <string>

constexpr const char* kExportFailedText = "The playlist could not be written to ";
constexpr const char* kExportPathTooLongText = "The chosen path is too long: the playlist was not written.";
constexpr const char* kExportDialogFailedText = "The Save As dialog failed: the playlist was not written (error ";

// Asks for a file and writes it; false when cancelled or failed.
bool ExportPlaylist(HWND owner);
// Writes the store's channels to the path (UTF-8, common/win/WideText.h) (the format from its extension,
// else the type chosen); shows the failure box. False on failure.
bool WriteChannelPlaylist(const std::string& path, bool pls);
