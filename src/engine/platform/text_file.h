#pragma once
/// Reading a whole input file safely: a directory, a device or a file that fails half-way is a
/// clear error, never an exception or an empty text taken for an empty file.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace kestrel {

/// The bytes of the regular file at `path` (symbolic links followed), at most `maxBytes` of
/// them. Nothing and `error` set otherwise, to why, for "cannot read FILE: why" ("a directory,
/// not a file", "not a regular file", "No such file or directory", "larger than N bytes").
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string& error,
                                        std::size_t maxBytes = std::size_t{1} << 30);

}  // namespace kestrel
