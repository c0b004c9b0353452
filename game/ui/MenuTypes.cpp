/*
 * Enters the store and rewarded-video panels in the shared TypeRegistry, each under a string equal
 * to its class name; the strings do not follow a class rename.
 */
#include "game/ui/MenuTypes.h"

#include "game/ui/UIRewardVideo.h"
#include "game/ui/UIStore.h"
#include "game/ui/UIStoreBag.h"
#include "game/ui/UIStoreItem.h"
#include "game/ui/UIStoreTopBar.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void RegisterMenuTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    r.Register<UIStore>("UIStore");
    r.Register<UIStoreItem>("UIStoreItem");
    r.Register<UIStoreTopBar>("UIStoreTopBar");
    r.Register<UIStoreBag>("UIStoreBag");
    r.Register<UIRewardVideo>("UIRewardVideo");
}

}  // namespace ot
