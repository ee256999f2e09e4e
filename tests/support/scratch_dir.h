// A fresh, empty folder per use under a base folder (the system's temp folder unless told),
// removed with everything in it at the end. The name is made unique by mkdtemp, so tests run
// in parallel processes never share files.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::testing {

class ScratchDir {
  public:
    explicit ScratchDir(const std::string& base = std::filesystem::temp_directory_path().string()) {
        std::string name = (std::filesystem::path(base) / "zf-XXXXXX").string();
        std::vector<char> buffer(name.begin(), name.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed under " + base);
        path_ = buffer.data();
    }
    ~ScratchDir() {
        // Tests may leave the folder unwritable; give it back before removing it.
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(File(name), std::ios::binary) << text;
        return File(name);
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

  private:
    std::string path_;
};

}  // namespace engine::testing
