// Shared by the store tests: a scratch folder per test, whole-file reads and writes, and a log
// capture.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/log.h"

namespace engine::test {

// A fresh folder under `base`, removed with everything in it at the end.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& base) {
        std::string name = (std::filesystem::path(base) / "zf-store-XXXXXX").string();
        std::vector<char> buffer(name.begin(), name.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed under " + base);
        path_ = buffer.data();
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Collects every log line while it lives.
class LogCapture {
  public:
    LogCapture() : sink_(std::make_shared<MemoryLogSink>()) { Log::AddSink(sink_); }
    ~LogCapture() { Log::RemoveSink(sink_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    MemoryLogSink& sink() { return *sink_; }

  private:
    std::shared_ptr<MemoryLogSink> sink_;
};

}  // namespace engine::test
