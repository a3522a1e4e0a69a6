#pragma once
// A file's access list carried across a move, for the settings writer's
// fallback after a replace that failed half-way.
#include <windows.h>

#include <string>
#include <vector>

// The file's discretionary access list as a self-relative descriptor; empty
// when it cannot be read.
std::vector<BYTE> FileAccessList(const std::wstring& path);
// Gives `from` the access list (unless empty), then moves it over `to`.
bool MoveKeepingAccessList(const std::wstring& from, const std::wstring& to, std::vector<BYTE> accessList,
                           bool waitForReaders);
