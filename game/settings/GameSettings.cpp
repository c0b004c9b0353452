/*
 * Holds the settings document, its file path and the listeners in one function-local static, built
 * on first use. Installing replaces the document and path without a notification, while a change
 * or override that passes its check is stored first and announced afterwards. Listeners get just
 * the key, so they read the new value back from the current document.
 */
#include "game/settings/GameSettings.h"

#include <utility>
#include <vector>

namespace ot {

namespace {

struct State {
    Settings settings;
    std::filesystem::path file;
    std::vector<std::pair<std::size_t, GameSettings::Listener>> listeners;
    // Ids start at 1 and only grow, so removing a listener doesn't free its id for another one.
    std::size_t nextId = 1;
};

State& S() {
    static State state;
    return state;
}

void Notify(std::string_view key) {
    // A copy: a listener may add or remove listeners.
    const auto listeners = S().listeners;
    // A listener removed during this round is still called, because the copy holds it; one added
    // waits for the next change.
    for (const auto& [id, fn] : listeners) fn(key);
}

}  // namespace

void GameSettings::Install(const std::filesystem::path& file) {
    S().settings = file.empty() ? Settings() : Settings::Load(file);
    S().file = file;
}

void GameSettings::InstallInMemory(const Settings& settings) {
    S().settings = settings;
    S().file.clear();
}

const Settings& GameSettings::Current() {
    return S().settings;
}

const std::filesystem::path& GameSettings::file() {
    return S().file;
}

bool GameSettings::Change(std::string_view key, std::string_view text, std::string* error) {
    if (!S().settings.Set(key, text, error)) return false;
    if (!S().file.empty()) S().settings.Save(S().file);
    Notify(key);
    return true;
}

bool GameSettings::Override(std::string_view key, std::string_view text, std::string* error) {
    if (!S().settings.Override(key, text, error)) return false;
    Notify(key);
    return true;
}

std::size_t GameSettings::AddListener(Listener listener) {
    const std::size_t id = S().nextId++;
    S().listeners.emplace_back(id, std::move(listener));
    return id;
}

void GameSettings::RemoveListener(std::size_t id) {
    auto& l = S().listeners;
    for (auto it = l.begin(); it != l.end(); ++it) {
        if (it->first == id) {
            l.erase(it);
            return;
        }
    }
}

}  // namespace ot
