// Where the New Card load finds the standard card.
#pragma once

#include <filesystem>
#include <string>

namespace pintora {

// The standard card's path as the load uses it: "Data/Land1/Edit1.bmp" in the working directory
// when it is there, as for a program started in its own folder; otherwise the copy installed
// with the program, in the data folder that lies at kInstalledDataFolder from program_folder
// (a program started from the desktop's menu runs in the home folder). When neither exists the
// relative path is returned, so that the error names the file the user is expected to provide.
[[nodiscard]] std::string StandardCardFile(const std::filesystem::path& program_folder);

// The folder of the running program, or an empty path when the system cannot tell.
[[nodiscard]] std::filesystem::path ProgramFolder();

}  // namespace pintora
