// Draws one level under every lighting preset of assets/data/look/presets.json and lays the
// pictures out three to a row, each titled with its preset, as docs/presets.png shows them.
//
//   lookboard [LEVEL [OUT.png [WxH]]]   (defaults: Level13, docs/presets.png, 1170x540; the
//                                        picture in docs was made at 936x432)
//
// Each picture is a headless run of the level, one second in, with the level's look forced to
// the preset.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "engine/render/Image.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wshadow"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace fs = std::filesystem;

namespace {

// The preset list and the level are read once, then each preset in turn gets its own altered copy
// of the scene, a run of it through app::RunScene and a screenshot read back into memory. The
// steps hand over through files in a scratch folder under the system's temporary directory. Only
// when every preset has given a picture does Board paste them together for writing. Bad arguments
// or unreadable input end with code 2, and failures after that with code 1.
constexpr int kColumns = 3;
constexpr int kGap = 12;

bool ReadJson(const fs::path& file, nlohmann::json& out) {
    std::ifstream in(file);
    if (!in)
        return false;
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line turns into false.
    out = nlohmann::json::parse(in, nullptr, false);
    return !out.is_discarded();
}

// The level with its look forced to preset `index` and the preset's name under the title.
nlohmann::json Forced(nlohmann::json scene, int index, const std::string& name) {
    // `scene` is this function's own copy, so what is changed for one preset does not carry over
    // to the next.
    for (nlohmann::json& object : scene["objects"]) {
        // The whole component list is replaced, so whatever the level set on its look object is
        // gone too.
        if (object.value("template", "") == "templates/look")
            object["components"] = {{{"type", "LevelLook"}, {"presetIndex", index}}};
        // If the object has no "children", the lookup creates a null and push_back makes an array
        // of it.
        if (object.value("name", "") == "UI")
            object["children"].push_back({{"name", "Preset"},
                                          {"components",
                                           {{{"type", "ScreenLabel"},
                                             {"text", name},
                                             {"anchor", "top"},
                                             {"offset", {0, 160}},
                                             {"fontSize", 70}}}}});
    }
    return scene;
}

bool ReadPng(const fs::path& file, engine::Image& out) {
    int width = 0, height = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, which is what the size
    // computed below relies on; `channels` only receives the file's own count.
    unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!pixels)
        return false;
    out.width = width;
    out.height = height;
    // The pixels are copied before stb's buffer is freed. The cast comes first so the product is
    // computed in size_t, not int.
    out.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

// The pictures in rows of kColumns on white, kGap pixels apart; all the size of the first.
engine::Image Board(const std::vector<engine::Image>& pictures) {
    // Needs at least one picture, which main checks before calling. The copying below uses this
    // size for every picture, which holds because all runs get the same screenshot size.
    const int width = pictures.front().width, height = pictures.front().height;
    // Rounds up, so 7 pictures give (7 + 2) / 3 = 3 rows.
    const int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
    engine::Image board;
    // Gaps lie only between pictures, not around the edge: at 1170 wide the board is 3 * 1170 + 2
    // * 12 = 3534 pixels.
    board.width = kColumns * width + (kColumns - 1) * kGap;
    board.height = rows * height + (rows - 1) * kGap;
    // 255 in all four channels is opaque white, which stays visible in the gaps and in the empty
    // places of a short last row.
    board.rgba.assign(static_cast<size_t>(board.width) * board.height * 4, 255);
    for (size_t k = 0; k < pictures.size(); ++k) {
        // Picture 4 at 1170x540 goes to column 1, row 1, so its corner is at 1182, 552.
        const int left = static_cast<int>(k % kColumns) * (width + kGap);
        const int top = static_cast<int>(k / kColumns) * (height + kGap);
        // Copied a row at a time because a board row is longer than a picture row.
        for (int y = 0; y < height; ++y)
            std::copy_n(&pictures[k].rgba[static_cast<size_t>(y) * width * 4], width * 4,
                        &board.rgba[(static_cast<size_t>(top + y) * board.width + left) * 4]);
    }
    return board;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string level = argc > 1 ? argv[1] : "Level13";
    const std::string out = argc > 2 ? argv[2] : LOOKBOARD_DEFAULT_OUT;
    int width = 1170, height = 540;
    // Both numbers must be read: "800" alone yields 1 and is refused.
    if (argc > 3 && std::sscanf(argv[3], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "lookboard: %s is not WxH\n", argv[3]);
        return 2;
    }
    const fs::path assets = LOOKBOARD_ASSETS_DIR;
    nlohmann::json presets, scene;
    if (!ReadJson(assets / "data/look/presets.json", presets) ||
        !ReadJson(assets / "scenes" / (level + ".json"), scene)) {
        std::fprintf(stderr, "lookboard: cannot read the presets or scenes/%s.json\n",
                     level.c_str());
        return 2;
    }
    // The folder is the same on every run and is not removed, so earlier files are overwritten and
    // the last scenes and screenshots can be looked at afterwards.
    const fs::path scratch = fs::temp_directory_path() / "quarterturn-lookboard";
    fs::create_directories(scratch);
    std::vector<engine::Image> pictures;
    const nlohmann::json& datas = presets["datas"];
    // The position in the list is what goes into the scene as presetIndex, so the order of "datas"
    // matters.
    for (size_t index = 0; index < datas.size(); ++index) {
        // Only the last part of the entry's path is kept; it serves as the title and in the
        // scratch file names.
        const std::string name = fs::path(datas[index].get<std::string>()).filename().string();
        const fs::path sceneFile = scratch / (level + "-" + name + ".json");
        // The stream is a temporary that closes at the end of this statement, so the scene is
        // fully on disk before RunScene opens it.
        std::ofstream(sceneFile) << Forced(scene, static_cast<int>(index), name).dump(1);
        app::CommandLine run;
        run.mode = app::CommandLine::Mode::Run;
        run.headless = true;
        run.scene = sceneFile.string();
        run.seconds = 1.0;
        run.dataDir = (scratch / "data").string();
        run.screenshotFile = (scratch / (name + ".png")).string();
        run.screenshotWidth = width;
        run.screenshotHeight = height;
        engine::Image picture;
        // Reading the picture back also catches a run that reports success but leaves no usable
        // screenshot.
        if (app::RunScene(run) != 0 || !ReadPng(run.screenshotFile, picture)) {
            std::fprintf(stderr, "lookboard: no picture of %s under %s\n", level.c_str(),
                         name.c_str());
            return 1;
        }
        pictures.push_back(std::move(picture));
    }
    if (pictures.empty()) {
        std::fprintf(stderr, "lookboard: the preset list is empty\n");
        return 1;
    }
    if (engine::Status written = Board(pictures).WritePng(out); !written) {
        std::fprintf(stderr, "lookboard: %s\n", written.Message().c_str());
        return 1;
    }
    std::printf("lookboard: %s under %zu presets in %s\n", level.c_str(), pictures.size(),
                out.c_str());
    return 0;
}
