#include "content/content_check.h"

#include "content/boot_content.h"

namespace content {

int CheckAllContent(const std::string& contentDir, engine::JsonErrors& errors) {
    int files = 0;
    LoadBootContent(contentDir, errors);
    ++files;
    return files;
}

}  // namespace content
