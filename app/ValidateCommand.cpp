#include "app/ValidateCommand.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "app/Backends.h"
#include "app/Registration.h"
#include "game/data/GlobalConfig.h"
#include "platform/ads/AdSettings.h"
#include "platform/anim/AnimatorController.h"
#include "platform/bt/BehaviorTree.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/i18n/MoCatalog.h"
#include "platform/render/Sprite.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs one check and prints what it logged as problems, each naming its file and place.
class Checker {
public:
    explicit Checker(std::filesystem::path root) : root_(std::move(root)) {}

    /// Runs `load` and reports what it logged at `worst` or above.
    void Check(const std::string& file, const std::function<void()>& load, LogLevel worst = LogLevel::Warning) {
        Log::Reset();
        try {
            load();
        } catch (const std::exception& e) {
            Report(file, "", std::string("the check ended early: ") + e.what());
        }
        // Copied first: reporting must not read the log while it grows.
        const std::vector<LogEntry> entries = Log::Entries();
        std::vector<Problem> found;
        for (const LogEntry& e : entries) {
            if (e.level >= worst) found.push_back(Place(file, e.text));
        }
        // A loader's note without a place ("not found in the asset roots") repeats a placed one.
        const bool placed =
            std::any_of(found.begin(), found.end(), [](const Problem& p) { return !p.pointer.empty(); });
        for (const Problem& p : found) {
            if (!placed || !p.pointer.empty()) Report(p.file, p.pointer, p.text);
        }
    }
    /// Prints one problem; the same problem found again through another file is printed once.
    void Report(const std::string& file, const std::string& pointer, const std::string& problem) {
        std::string line = file + ":" + pointer + ": " + problem;
        if (!printed_.insert(line).second) return;
        ++problems_;
        std::printf("%s\n", line.c_str());
    }
    std::string Relative(const std::filesystem::path& p) const { return p.lexically_relative(root_).generic_string(); }
    void CountFile() { ++files_; }
    int files() const { return files_; }
    int problems() const { return problems_; }

private:
    // Loaders log "origin: /json/pointer: problem", sometimes inside a message of the file that
    // used the broken one, and a file that is not JSON as "origin:line:column: problem". The
    // problem is reported at the origin it names; anything else belongs to the file checked.
    struct Problem {
        std::string file;
        std::string pointer;
        std::string text;
    };

    Problem Place(const std::string& file, std::string text) const {
        const std::string rootPrefix = root_.string() + "/";
        for (std::size_t at; (at = text.find(rootPrefix)) != std::string::npos;) text.erase(at, rootPrefix.size());
        for (std::size_t sep = text.find(": /"); sep != std::string::npos; sep = text.find(": /", sep + 1)) {
            const std::size_t space = text.rfind(' ', sep);
            const std::size_t start = space == std::string::npos ? 0 : space + 1;
            const std::size_t end = text.find(": ", sep + 2);
            if (start == sep || end == std::string::npos) continue;
            const std::string pointer = text.substr(sep + 2, end - sep - 2);
            if (pointer.find(' ') != std::string::npos) continue;
            return {text.substr(start, sep - start), pointer, text.substr(end + 2)};
        }
        const std::size_t json = text.find(".json:");
        if (json != std::string::npos) {
            const std::size_t start = text.rfind(' ', json) == std::string::npos ? 0 : text.rfind(' ', json) + 1;
            const std::size_t lineAt = json + 6;
            const std::size_t colon = text.find(':', lineAt);
            const std::size_t end = colon == std::string::npos ? colon : text.find(": ", colon + 1);
            if (end != std::string::npos && std::isdigit(static_cast<unsigned char>(text[lineAt])) != 0) {
                return {text.substr(start, lineAt - 1 - start), "",
                        text.substr(end + 2) + " (line " + text.substr(lineAt, colon - lineAt) + ", column " +
                            text.substr(colon + 1, end - colon - 1) + ")"};
            }
        }
        return {file, "", text};
    }

    std::filesystem::path root_;
    int files_ = 0;
    int problems_ = 0;
    std::set<std::string> printed_;
};

std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// "Prefabs/Role/zombie" for <root>/Prefabs/Role/zombie.json.
std::string ResourcePath(const std::string& relative) {
    return relative.substr(0, relative.size() - std::string(".json").size());
}

// Loads a template, then places one copy in the empty scene and removes it again. An empty scene
// has no navigation mesh nor the game's managers, so what a copy warns about there is no fault of
// the content; only its errors count.
void CheckTemplate(Checker& checker, Engine& engine, const std::string& file, const std::string& path) {
    GameObject* tpl = nullptr;
    checker.Check(file, [&] { tpl = Resources::Load(path); });
    if (tpl == nullptr) return;
    checker.Check(
        file,
        [&] {
            GameObject* copy = Instantiate(*tpl);
            engine.Frame(kFrame);
            if (copy != nullptr) Destroy(copy);
            engine.Frame(kFrame);
        },
        LogLevel::Error);
}

void CheckTables(Checker& checker) {
    checker.Check("PropCfg", [&] {
        const GlobalConfig& cfg = GlobalConfig::Instance();
        // The tables are built into the game: a row is named by its table and id.
        auto where = [](const char* table, std::int32_t id, const char* field) {
            return std::string(table) + ": /" + std::to_string(id) + "/" + field;
        };
        for (const auto& [id, prop] : cfg.PropCfgDict) {
            if (!prop.IconPath.empty() && !Resources::LoadAsset<Sprite>(prop.IconPath)) {
                Log::Error(where("PropCfg", id, "IconPath"), ": sprite '", prop.IconPath, "' could not be loaded");
            }
            if (!prop.Prefab.empty() && Resources::Load(prop.Prefab) == nullptr) {
                Log::Error(where("PropCfg", id, "Prefab"), ": template '", prop.Prefab, "' could not be loaded");
            }
            if (!prop.ClassType.empty() && TypeRegistry::Instance().Find(prop.ClassType) == nullptr) {
                Log::Error(where("PropCfg", id, "ClassType"), ": no component type '", prop.ClassType, "'");
            }
        }
        for (const auto& [id, role] : cfg.RoleCfgDict) {
            if (!role.Prefab.empty() && Resources::Load(role.Prefab) == nullptr) {
                Log::Error(where("RoleCfg", id, "Prefab"), ": template '", role.Prefab, "' could not be loaded");
            }
        }
    });
}

}  // namespace

int RunValidateCommand(const CommandLine& cl, const std::vector<std::filesystem::path>& assetRoots) {
    Log::SetEchoLevel(LogLevel::Silent);
    const std::filesystem::path root = assetRoots.front();
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        std::fprintf(stderr, "oldtown: 没有内容目录 no content folder at %s\n", root.c_str());
        return 1;
    }
    Checker checker(root);

    RegisterAllTypes();
    // Engine, tables and the saved record of a validation never touch the player's store:
    // nothing installs one, so an in-memory store stands in.
    std::unique_ptr<Engine> engine;
    checker.Check("ProjectSettings.json", [&] {
        EngineOptions options;
        options.assetRoots = assetRoots;
        engine = std::make_unique<Engine>(options);
    });
    CommandLine headless = cl;
    headless.headless = true;
    headless.screenshot.clear();
    std::unique_ptr<Backends> backends;
    checker.Check("(engine)", [&] { backends = Backends::Install(*engine, headless); });
    if (!backends) return 1;

    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        checker.CountFile();
        const std::string rel = checker.Relative(file);
        const std::string folder = rel.substr(0, rel.find('/'));
        if (folder == "Scenes") {
            checker.Check(rel, [&] {
                Scene staging("validate", Scene::Kind::Storage);
                SceneLoader::LoadScene(file, staging);
            });
        } else if (folder == "Prefabs") {
            CheckTemplate(checker, *engine, rel, ResourcePath(rel));
        } else if (folder == "Trees") {
            checker.Check(rel, [&] { Resources::LoadAsset<BehaviorTree>(ResourcePath(rel)); });
        } else if (folder == "Animators") {
            checker.Check(rel, [&] { Resources::LoadAsset<AnimatorController>(ResourcePath(rel)); });
        } else if (rel == "Settings/ads.json") {
            checker.Check(rel, [&] { AdSettings::Parse(ReadText(file), rel); });
        }
    }
    // Catalogues: compiled into the generated content, so every root is searched.
    for (const auto& r : assetRoots) {
        const std::filesystem::path locale = r / "Locale";
        if (!std::filesystem::is_directory(locale, ec)) continue;
        for (const auto& e : std::filesystem::directory_iterator(locale, ec)) {
            if (e.path().extension() != ".mo") continue;
            checker.CountFile();
            const std::string name = "Locale/" + e.path().filename().string();
            checker.Check(name, [&] {
                std::string why;
                if (!MoCatalog::Parse(ReadText(e.path()), name, &why)) Log::Error(name, ": ", why);
            });
        }
    }
    CheckTables(checker);
    engine->Shutdown();

    std::fprintf(stderr, "oldtown validate: 检查了 %d 个文件，%d 个问题 (%d files checked, %d problems)\n",
                 checker.files(), checker.problems(), checker.files(), checker.problems());
    return checker.problems() == 0 ? 0 : 1;
}

}  // namespace ot
