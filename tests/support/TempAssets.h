#pragma once

#include <filesystem>
#include <string>

namespace test {

// A throw-away assets folder for one test: write project.json, scenes and templates from strings,
// then point a TestEngine at Dir(). Removed with everything in it when the test ends.
class TempAssets {
public:
    TempAssets();
    ~TempAssets();
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::string& Dir() const { return dir_; }
    // Writes `text` to Dir()/relativePath, making folders as needed.
    void Write(const std::string& relativePath, const std::string& text) const;

private:
    std::string dir_;
};

}  // namespace test
