#pragma once
// Records a run as it is played: every frame's duration and every input event fed to Input
// (devices, scripted input and the bot alike), and the state checksum of each second of game time.

#include <filesystem>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/input/Input.h"
#include "platform/replay/CheckpointClock.h"
#include "platform/replay/ReplayFile.h"

namespace ot {

/// Install it before the first frame; the run's loop calls BeginFrame before each frame. It
/// observes Input while it lives (one recorder at a time).
class ReplayRecorder final : public EngineSystem, public InputObserver {
public:
    /// `header` holds the version, digest, seed, scene, screen and preferences; frames are added.
    explicit ReplayRecorder(ReplayData header);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// Opens the record of the frame about to run, with the duration the loop gives it.
    void BeginFrame(float delta);
    /// The end of the frame: the checksum, when a new second has passed.
    void OnRender() override;

    const ReplayData& data() const { return data_; }
    /// How the run ended, kept in the file.
    void SetEnding(std::string ending) { data_.ending = std::move(ending); }
    bool Save(const std::filesystem::path& file, std::string& error) const {
        return ReplayFile::Save(file, data_, error);
    }

    void OnKey(KeyCode key, bool down) override;
    void OnPointer(const PointerEvent& event) override;
    void OnMouseMoved(const Vec2& position) override;
    void OnFocus(bool focused) override;
    void OnWheel(int steps) override;
    void OnGamepadButton(GamepadButton button, bool down) override;
    void OnGamepadAxis(GamepadAxis axis, float value) override;
    void OnGamepadEvent(const GamepadEvent& event, int count) override;

private:
    void Add(const ReplayEvent& e);

    ReplayData data_;
    CheckpointClock clock_;
};

}  // namespace ot
