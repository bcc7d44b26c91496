#pragma once
// Whole-file writes for the server's data folder: the text goes to "<file>.tmp", readable and
// writable by its owner only from the moment it exists, is flushed to disk, and then replaces the
// file in one rename, so that a crash leaves either the old file or the new one, never half of one.

#include <filesystem>
#include <string>

namespace localserver {

// False when the text could not be written or moved into place (the temporary file is removed).
bool writePrivateFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace localserver
