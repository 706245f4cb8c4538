// The one kind of error the packer reports: a message that starts with the
// file and line it is about, as compilers write them, so that editors and
// build logs lead straight to the place.
#pragma once

#include <stdexcept>
#include <string>

namespace packer {

class PackError : public std::runtime_error {
  public:
    PackError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + what) {}
};

} // namespace packer
