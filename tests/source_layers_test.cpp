// The source folders include downwards only: the runtime knows nothing above it, the game's
// subsystems never reach up into the scene builders, the program around them or a front end,
// and the scene builders never into the program or a front end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
    std::vector<std::string> folders;    // under src/
    std::vector<std::string> forbidden;  // folders under src/ they may not include from
};

// The folder of a quoted include ("combat" for `#include "combat/x.h"`); empty for other lines.
std::string IncludedFolder(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return "";
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || line[i] != '"') return "";
    const size_t slash = line.find('/', i + 1);
    return slash == std::string::npos ? "" : line.substr(i + 1, slash - i - 1);
}

// Every `#include "folder/..."` of a file under src/ whose folder is forbidden, as
// "path:line: text".
std::vector<std::string> UpwardIncludes(const Layer& layer) {
    const fs::path src = fs::path(ZF_SOURCE_DIR) / "src";
    std::vector<std::string> found;
    for (const std::string& folder : layer.folders) {
        if (!fs::exists(src / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(src / folder)) {
            if (!entry.is_regular_file()) continue;
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                const std::string included = IncludedFolder(line);
                for (const std::string& bad : layer.forbidden) {
                    if (included == bad) {
                        found.push_back(fs::relative(entry.path(), src).string() + ":" +
                                        std::to_string(number) + ": " + line);
                    }
                }
            }
        }
    }
    return found;
}

TEST(SourceLayers, NoFolderIncludesFromALayerAboveIt) {
    const std::vector<std::string> game = {"core", "combat", "runner",  "zoo",
                                           "ui",   "panels", "services"};
    std::vector<std::string> gameAndContent = game;
    gameAndContent.push_back("content");
    std::vector<std::string> everythingButPlatform = gameAndContent;
    for (const char* f : {"scenes", "app", "frontend"})
        everythingButPlatform.emplace_back(f);
    const Layer layers[] = {
        {{"platform"}, everythingButPlatform},
        {gameAndContent, {"scenes", "app", "frontend"}},
        {{"scenes"}, {"app", "frontend"}},
    };
    for (const Layer& layer : layers) {
        const std::vector<std::string> upward = UpwardIncludes(layer);
        EXPECT_TRUE(upward.empty())
            << layer.folders.front() << "...: " << ::testing::PrintToString(upward);
    }
}

}  // namespace
