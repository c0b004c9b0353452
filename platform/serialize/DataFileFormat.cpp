/*
 * Connects the SceneFormat interface to the loaders, the cloner, the settings reader and the type
 * registry. Loading, cloning and settings calls are forwarded unchanged, while the two type
 * queries look the type up in the registry and handle one it does not know.
 */
#include "platform/serialize/DataFileFormat.h"

#include <typeindex>

#include "platform/core/Component.h"
#include "platform/serialize/ObjectCloner.h"
#include "platform/serialize/ProjectSettingsReader.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

namespace {
// Installed at start-up in every program that links this file in (the type registry refers to
// it, so any program that registers or loads types does).
const bool kInstalledAtStart = (DataFileFormat::Install(), true);
}  // namespace

void DataFileFormat::Install() {
    // Constructed on the first call, which may come during static initialisation; later calls pass
    // on the same object, so its address stays valid until the program's statics are destroyed.
    static DataFileFormat format;
    (void)kInstalledAtStart;
    SceneFormat::Install(&format);
}

bool DataFileFormat::LoadScene(const std::filesystem::path& file, Scene& into) {
    return SceneLoader::LoadScene(file, into);
}

GameObject* DataFileFormat::LoadTemplate(const std::filesystem::path& file, Scene& into) {
    return SceneLoader::LoadTemplate(file, into);
}

GameObject* DataFileFormat::Clone(const GameObject& original, Scene& into, Transform* parent) {
    return ObjectCloner::Clone(original, into, parent);
}

bool DataFileFormat::LoadSettingsFile(const std::string& path, ProjectSettings& out) {
    return ProjectSettingsReader::LoadFile(path, out);
}

bool DataFileFormat::LoadSettingsText(std::string_view text, const std::string& origin, ProjectSettings& out) {
    return ProjectSettingsReader::LoadText(text, origin, out);
}

std::string_view DataFileFormat::TypeName(const std::type_info& type) const {
    // An unregistered type yields "?" so that callers can print the result without a check.
    const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(type));
    return info != nullptr ? std::string_view(info->name) : std::string_view("?");
}

std::unique_ptr<Component> DataFileFormat::CreateComponent(std::string_view typeName) const {
    const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
    // A registered type may have no create function; that gives null just as an unknown name does,
    // so callers must test the result.
    if (info == nullptr || !info->create) return nullptr;
    return info->create();
}

}  // namespace ot
