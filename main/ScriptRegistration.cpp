#include "main/ScriptRegistration.h"

#include "framework/script/ApplicationScript.h"
#include "framework/script/AudioScript.h"
#include "framework/script/LogScript.h"
#include "framework/script/ObjectScript.h"
#include "framework/script/StringTableScript.h"
#include "framework/script/TimerScript.h"

// The order is fixed: bases before derived classes, the console before the
// application. Modules that do not exist yet keep their place in comments.
void RegisterScriptModules(lua_State* L)
{
    wf::RegisterLogFunctions(L);
    wf::RegisterObject(L);
    // RegisterCompositeObject, RegisterElement, RegisterAnimation, RegisterGUIElement,
    // RegisterSpriteElement, RegisterParticleSystem,
    // RegisterConsole (needs RegisterElement before it: luabind aborts on an unregistered base)
    wf::RegisterApplication(L);
    // RegisterCursor
    wf::RegisterTimer(L);
    // RegisterMovieElement, RegisterAnimator, RegisterRenderClipper, RegisterCompositionElement,
    // RegisterCompositionSequence, RegisterKestinApp, RegisterTransformLinker, RegisterScriptUtilities
    wf::RegisterDebugLog(L);
    // RegisterRandomAnimationHelper, RegisterEventDispatcher, RegisterEvent,
    // RegisterScreenStack, RegisterScreen, RegisterGameScreen, RegisterGameObject, RegisterPortal,
    // RegisterTask, RegisterKestinGUIElement, RegisterSimplePanel, RegisterSimpleLabel,
    // RegisterSimpleButton, RegisterGUIEffect, RegisterPulsatingEffect, RegisterFadeEffect
    wf::RegisterAudioManager(L);
    wf::RegisterSoundElement(L);
    wf::RegisterVoiceElement(L);
    // RegisterGUIControl, RegisterProgressBar, RegisterSlider, RegisterTextField, RegisterListView,
    // RegisterButton
    wf::RegisterStringTables(L);
}
