#pragma once

#include <string>

// Per-user folders of the XDG base-directory and user-dirs conventions.
namespace platform {

// Locations (no trailing "/"; empty when no home folder is known)
// $XDG_DATA_HOME when absolute, else ~/.local/share.
std::string DataHomeFolder();
// $XDG_CONFIG_HOME when absolute, else ~/.config.
std::string ConfigHomeFolder();
// XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop.
std::string DesktopFolder();
// XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents.
std::string DocumentsFolder();

// Folders
// Creates the folder and its parents; true when it exists afterwards.
bool CreateFolders(const std::string& path);
// A title made safe as one folder name: ":", "/" and "\\" become a blank,
// leading dots are dropped.
std::string MakeFolderName(const std::string& title);
// Data home + "/" + maker + "/" + the folder name of the product + "/",
// created with its parents; empty when it cannot be made.
std::string CreateUserFolder(const std::string& maker, const std::string& product);

} // namespace platform
