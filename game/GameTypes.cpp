/*
 * Fills the process-wide registries that scene, template, animator and behaviour-tree loading draw
 * on. One function runs the engine modules' registrations, then enters the game's component types
 * in the type registry under the names data files use, then adds the animator state behaviour, the
 * variable kinds, the AI tasks and the level types. It keeps no state of its own: everything lands
 * in shared registries, so it has to run before the first text that names one of these types is
 * loaded.
 */
#include "game/GameTypes.h"
#include "game/fx/CombatFeedback.h"
#include "game/fx/Footsteps.h"
#include "game/fx/HitFlash.h"
#include "game/fx/PickupGlow.h"

#include "game/ai/AIAgent.h"
#include "game/ai/AiTypes.h"
#include "game/ai/Boss.h"
#include "game/ai/Member.h"
#include "game/ai/MemberManager.h"
#include "game/ai/PropSpawnPoint.h"
#include "game/ai/RoleInScene.h"
#include "game/ai/SharedRoleObject.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GamePause.h"
#include "game/flow/LevelTypes.h"
#include "game/flow/Splash.h"
#include "game/flow/UIEdgeMarkers.h"
#include "game/flow/UIMainMenu.h"
#include "game/flow/UserData.h"
#include "game/props/BaseProp.h"
#include "game/props/DamageOverTime.h"
#include "game/props/EffectRes.h"
#include "game/props/ExplodingBullet.h"
#include "game/props/FlyEntity.h"
#include "game/props/FlyEntityCharm.h"
#include "game/props/Gatlin.h"
#include "game/props/GatlinBullet.h"
#include "game/props/GrenadeEntity.h"
#include "game/props/LockTarget.h"
#include "game/props/MagicEntity.h"
#include "game/props/NinjaDartEntity.h"
#include "game/props/NormalBoomBullet.h"
#include "game/props/ParticleEffect.h"
#include "game/props/Plasma.h"
#include "game/props/PropManager.h"
#include "game/props/RPG.h"
#include "game/props/RPGBullet.h"
#include "game/props/Shield.h"
#include "game/props/ShotGun.h"
#include "game/props/StoneShield.h"
#include "game/props/SummonCharm.h"
#include "game/props/SwordRain.h"
#include "game/props/TerraCharm.h"
#include "game/props/Throwable.h"
#include "game/props/ThrowableEntity.h"
#include "game/props/ZombieBite.h"
#include "game/roles/ActionDoneBehaviour.h"
#include "game/roles/AnimationState.h"
#include "game/roles/BaseController.h"
#include "game/roles/CDComponent.h"
#include "game/roles/CameraFollower.h"
#include "game/roles/Player.h"
#include "game/roles/Role.h"
#include "game/sound/PropSoundComponent.h"
#include "game/sound/SoundAssets.h"
#include "game/sound/SoundManager.h"
#include "game/ui/BaseMsgBox.h"
#include "game/ui/MenuTypes.h"
#include "game/ui/MsgBoxManager.h"
#include "game/ui/UIBag.h"
#include "game/ui/UIBagItem.h"
#include "game/ui/UIHealth.h"
#include "game/ui/UIKeyHints.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIMissionPanel.h"
#include "game/ui/UIOkMsgBox.h"
#include "game/ui/UIRedText.h"
#include "game/ui/UISettings.h"
#include "game/ui/UpdownAni.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/StateBehaviourRegistry.h"
#include "platform/audio/AudioTypes.h"
#include "platform/bt/BtTypes.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Sprite.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/UiTypes.h"

namespace ot {

// There is no first-call guard here, so the promise that a repeated call is harmless rests on
// every registration below accepting the same entry twice. Keep that true of whatever is added.
// The benchmark worlds and the fuzz engine call this after constructing their Engine and before
// loading any text.
void RegisterGameTypes() {
    // The engine's own component types first: game types name them as bases and fields.
    RegisterPhysicsTypes();
    RegisterNavTypes();
    RegisterAnimTypes();
    RegisterBtTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterUiTypes();
    // Registers a loader rather than a component type, so it goes through Sprite itself and not
    // through the type registry.
    Sprite::RegisterLoader();
    TypeRegistry& r = TypeRegistry::Instance();
    // The string is what data files write as a component's "type"; for example {"type":
    // "GameLogic", "RoleRoot": "RoleRoot"} in a scene text asks for this entry. It is separate
    // from the C++ class name, so renaming a class leaves data working, while changing the string
    // breaks every file that uses it.
    r.Register<GameLogic>("GameLogic");
    r.Register<CombatFeedback>("CombatFeedback");
    r.Register<HitFlash>("HitFlash");
    r.Register<Footsteps>("Footsteps");
    r.Register<PickupGlow>("PickupGlow");
    r.Register<UIEdgeMarkers>("UIEdgeMarkers");
    r.Register<Splash>("Splash");
    r.Register<Role>("Role");
    r.Register<Player>("Player");
    // Register receives just the class and its name, so the link to Role is stated by the chained
    // Base call. Each base named in this list is registered above the types that refer to it; keep
    // that order when adding one.
    r.Register<AIAgent>("AIAgent").Base<Role>();
    r.Register<Member>("Member");
    r.Register<Boss>("Boss").Base<Role>();
    r.Register<MemberManager>("MemberManager");
    r.Register<RoleInScene>("RoleInScene");
    r.Register<AnimationState>("AnimationState");
    r.Register<BaseController>("BaseController");
    r.Register<CameraFollower>("CameraFollower");
    r.Register<CDComponent>("CDComponent");
    r.Register<BaseProp>("BaseProp");
    // BaseProp was entered on the line before, and LockTarget and Throwable link to it in the same
    // way.
    r.Register<ZombieBite>("ZombieBite").Base<BaseProp>();
    r.Register<LockTarget>("LockTarget").Base<BaseProp>();
    r.Register<DamageOverTime>("DamageOverTime");
    r.Register<ShotGun>("ShotGun");
    r.Register<RPG>("RPG");
    r.Register<Gatlin>("Gatlin");
    r.Register<Plasma>("Plasma");
    r.Register<FlyEntity>("FlyEntity");
    r.Register<GatlinBullet>("GatlinBullet");
    r.Register<ExplodingBullet>("ExplodingBullet");
    r.Register<RPGBullet>("RPGBullet");
    r.Register<NormalBoomBullet>("NormalBoomBullet");
    r.Register<Throwable>("Throwable").Base<BaseProp>();
    r.Register<ThrowableEntity>("ThrowableEntity");
    r.Register<GrenadeEntity>("GrenadeEntity");
    r.Register<NinjaDartEntity>("NinjaDartEntity");
    r.Register<FlyEntityCharm>("FlyEntityCharm");
    r.Register<SummonCharm>("SummonCharm");
    r.Register<TerraCharm>("TerraCharm");
    r.Register<MagicEntity>("MagicEntity");
    r.Register<StoneShield>("StoneShield");
    // The base here is MagicEntity, registered two lines up, so moving this line above that one
    // would break the base-first order.
    r.Register<SwordRain>("SwordRain").Base<MagicEntity>();
    r.Register<Shield>("Shield");
    r.Register<PropManager>("PropManager");
    r.Register<EffectRes>("EffectRes");
    r.Register<ParticleEffect>("ParticleEffect");
    r.Register<SoundAssets>("SoundAssets");
    r.Register<SoundManager>("SoundManager");
    r.Register<PropSoundComponent>("PropSoundComponent");
    r.Register<BaseMsgBox>("BaseMsgBox");
    r.Register<UIOkMsgBox>("UIOkMsgBox");
    r.Register<MsgBoxManager>("MsgBoxManager");
    r.Register<UIMain>("UIMain");
    r.Register<UIHealth>("UIHealth");
    r.Register<UIKeyHints>("UIKeyHints");
    r.Register<UISettings>("UISettings");
    r.Register<GamePause>("GamePause");
    r.Register<UIBag>("UIBag");
    r.Register<UIBagItem>("UIBagItem");
    r.Register<UIRedText>("UIRedText");
    r.Register<UpdownAni>("UpdownAni");
    r.Register<UIMissionPanel>("UIMissionPanel");
    r.Register<PropSpawnPoint>("PropSpawnPoint");
    RegisterMenuTypes();
    r.Register<UIMainMenu>("UIMainMenu");
    r.Register<UserData>("UserData");
    // State behaviours live in a registry of their own, looked up for animator controllers, so an
    // entry in the type registry would not serve them.
    StateBehaviourRegistry::Register<ActionDoneBehaviour>("ActionDoneBehaviour");
    RegisterGameVariableKinds();
    // A caller may also register the AI tasks itself, as the town benchmark does right after this
    // function, so this call too has to stand being repeated.
    RegisterAiTasks();
    RegisterLevelTypes();
}

}  // namespace ot
