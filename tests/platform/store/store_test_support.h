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
#include "support/scratch_dir.h"

namespace engine::test {

using engine::testing::ScratchDir;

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
