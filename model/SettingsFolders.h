// Where the system keeps the user's files: the settings folder under the user's
// roaming application-data folder (maker, product initials, version, then the
// settings folder), and the previous version's folder whose presets are imported once.
//
// The Chinese names are GBK bytes; under a code page other than 936 Windows shows the
// same bytes as other characters, and the files are still found.
// [host thread]
#pragma once

#include <string>

inline constexpr const char* kMakerFolder = "Talvorenic";
inline constexpr const char* kProductFolder = "GM";
inline constexpr const char* kVersionFolder = "5.2";
inline constexpr const char* kSettingsFolder = "设置";
// The previous version: the product's full name and its version.
inline constexpr const char* kOldProductFolder = "Grainmend";
inline constexpr const char* kOldVersionFolder = "4.0";

// The files of the settings folder.
inline constexpr const char* kPreferencesFileName = "首选项";
inline constexpr const char* kLastUsedFileName = "LastUsed";
inline constexpr const char* kXmlExtension = "xml";
// The extension of the previous version's preset files, still read.
inline constexpr const char* kGmsExtension = "gms";

// The settings folder, made on demand; false when it cannot be made.
bool GetSettingsFolder(std::string& out);
// The previous version's settings folder, made on demand like the current one.
bool GetOldSettingsFolder(std::string& out);
