#include "main/ScriptRegistration.h"

#include "framework/script/AnimatorScript.h"
#include "framework/script/ApplicationScript.h"
#include "framework/script/AudioScript.h"
#include "framework/script/ConsoleScript.h"
#include "framework/script/CursorScript.h"
#include "framework/script/GUIControlScript.h"
#include "framework/script/GUIElementScript.h"
#include "framework/script/LogScript.h"
#include "framework/script/MovieScript.h"
#include "framework/script/ObjectScript.h"
#include "framework/script/ParticleScript.h"
#include "framework/script/RendererScript.h"
#include "framework/script/SceneObjectScript.h"
#include "framework/script/StringTableScript.h"
#include "framework/script/TimerScript.h"
#include "game/script/EventScript.h"
#include "game/script/GameObjectScript.h"
#include "game/script/GameScreenScript.h"
#include "game/script/GUIEffectScript.h"
#include "game/script/GameScriptModule.h"
#include "game/script/KestinGUIScript.h"
#include "game/script/PortalScript.h"
#include "game/script/RandomAnimationHelperScript.h"
#include "game/script/ScreenScript.h"
#include "game/script/ScreenStackScript.h"
#include "game/script/ScriptUtilities.h"
#include "game/script/TaskScript.h"
#include "game/script/TransformLinkerScript.h"

// The order is fixed: bases before derived classes, the console before the
// application. Modules that do not exist yet keep their place in comments.
void RegisterScriptModules(lua_State* L)
{
    wf::RegisterLogFunctions(L);
    wf::RegisterObject(L);
    wf::RegisterCompositeObject(L);
    wf::RegisterElement(L);
    wf::RegisterAnimation(L);
    wf::RegisterGUIElement(L);
    wf::RegisterSpriteElement(L);
    wf::RegisterParticleSystem(L);
    wf::RegisterConsole(L);
    wf::RegisterApplication(L);
    wf::RegisterCursor(L);
    wf::RegisterTimer(L);
    wf::RegisterMovieElement(L);
    wf::RegisterAnimator(L);
    wf::RegisterRenderClipper(L);
    wf::RegisterCompositionElement(L);
    wf::RegisterCompositionSequence(L);
    RegisterKestinApp(L);
    RegisterTransformLinker(L);
    RegisterScriptUtilities(L);
    wf::RegisterDebugLog(L);
    RegisterRandomAnimationHelper(L);
    RegisterEventDispatcher(L);
    RegisterEvent(L);
    RegisterScreenStack(L);
    RegisterScreen(L);
    RegisterGameScreen(L);
    RegisterGameObject(L);
    RegisterPortal(L);
    RegisterTask(L);
    RegisterKestinGUIElement(L);
    RegisterSimplePanel(L);
    RegisterSimpleLabel(L);
    RegisterSimpleButton(L);
    RegisterGUIEffect(L);
    RegisterPulsatingEffect(L);
    RegisterFadeEffect(L);
    wf::RegisterAudioManager(L);
    wf::RegisterSoundElement(L);
    wf::RegisterVoiceElement(L);
    wf::RegisterGUIControl(L);
    wf::RegisterProgressBar(L);
    wf::RegisterSlider(L);
    wf::RegisterTextField(L);
    wf::RegisterListView(L);
    wf::RegisterButton(L);
    wf::RegisterStringTables(L);
    wf::AddElementDirectCalls(L);
}
