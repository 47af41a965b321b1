/*
 * Holds the table of script modules and registers them with a Lua state, in whole or in part. Each
 * row names a module, the function that registers it and the modules it builds on. Both ways of
 * registering walk the table from the top, so a row must stand below its bases. A partial
 * registration first widens the requested names by their bases, then picks those rows out of the
 * same walk.
 */
#include "main/ScriptRegistration.h"

#include "base/Log.h"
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
#include "game/script/GUIEffectScript.h"
#include "game/script/GameObjectScript.h"
#include "game/script/GameScreenScript.h"
#include "game/script/GameScriptModule.h"
#include "game/script/KestinGUIScript.h"
#include "game/script/PortalScript.h"
#include "game/script/RandomAnimationHelperScript.h"
#include "game/script/ScreenScript.h"
#include "game/script/ScreenStackScript.h"
#include "game/script/ScriptUtilities.h"
#include "game/script/TaskScript.h"
#include "game/script/TransformLinkerScript.h"

#include <cassert>
#include <set>

namespace {

// The console's registration reports success, which the table has no use for.
void RegisterConsoleModule(lua_State* L)
{
    wf::RegisterConsole(L);
}

// "Object" also registers RefCounter, the base of every counted class.
const std::vector<ScriptModule> modules = {
    { "VLog", wf::RegisterLogFunctions, {} },
    { "Object", wf::RegisterObject, {} },
    { "CompositeObject", wf::RegisterCompositeObject, { "Object" } },
    { "Element", wf::RegisterElement, { "CompositeObject" } },
    { "Animation", wf::RegisterAnimation, { "Object" } },
    { "GUIElement", wf::RegisterGUIElement, { "Element" } },
    { "SpriteElement", wf::RegisterSpriteElement, { "Element" } },
    { "ParticleSystem", wf::RegisterParticleSystem, { "Element" } },
    { "Console", RegisterConsoleModule, { "Element" } },
    { "Application", wf::RegisterApplication, {} },
    { "Cursor", wf::RegisterCursor, {} },
    { "Timer", wf::RegisterTimer, { "Object" } },
    { "MovieElement", wf::RegisterMovieElement, { "SpriteElement" } },
    { "Animator", wf::RegisterAnimator, { "Object" } },
    { "RenderClipper", wf::RegisterRenderClipper, {} },
    { "CompositionElement", wf::RegisterCompositionElement, { "SpriteElement" } },
    { "CompositionSequence", wf::RegisterCompositionSequence, { "CompositionElement", "RenderClipper" } },
    { "KestinApp", RegisterKestinApp, { "Application", "Object" } },
    { "LinkAnimationHelper", RegisterTransformLinker, { "Element" } },
    { "Point", RegisterScriptUtilities, {} },
    { "DebugLog", wf::RegisterDebugLog, {} },
    { "RandomAnimationHelper", RegisterRandomAnimationHelper, { "Element" } },
    { "EventDispatcher", RegisterEventDispatcher, {} },
    { "Event", RegisterEvent, { "Object" } },
    { "ScreenStack", RegisterScreenStack, { "Object" } },
    { "Screen", RegisterScreen, { "Element" } },
    { "GameScreen", RegisterGameScreen, { "Screen" } },
    { "GameObject", RegisterGameObject, { "SpriteElement", "EventDispatcher" } },
    { "Portal", RegisterPortal, { "GameObject" } },
    { "Task", RegisterTask, { "EventDispatcher", "Object" } },
    { "KestinGUIElement", RegisterKestinGUIElement, { "GUIElement", "EventDispatcher" } },
    { "SimplePanel", RegisterSimplePanel, { "KestinGUIElement" } },
    { "SimpleLabel", RegisterSimpleLabel, { "KestinGUIElement" } },
    { "SimpleButton", RegisterSimpleButton, { "KestinGUIElement" } },
    { "BaseEffect", RegisterGUIEffect, {} },
    { "PulsatingEffect", RegisterPulsatingEffect, { "BaseEffect" } },
    { "FadeEffect", RegisterFadeEffect, { "BaseEffect" } },
    { "AudioManager", wf::RegisterAudioManager, {} },
    { "SoundElement", wf::RegisterSoundElement, { "Object" } },
    { "VoiceElement", wf::RegisterVoiceElement, { "Object" } },
    { "GUIControl", wf::RegisterGUIControl, { "Element", "RenderClipper" } },
    { "ProgressBar", wf::RegisterProgressBar, { "GUIControl" } },
    { "Slider", wf::RegisterSlider, { "ProgressBar" } },
    { "TextField", wf::RegisterTextField, { "GUIControl" } },
    { "ListView", wf::RegisterListView, { "GUIControl" } },
    { "wfButton", wf::RegisterButton, { "GUIControl" } },
    { "SetStringTable", wf::RegisterStringTables, {} },
    { "ElementDirectCalls", wf::AddElementDirectCalls, { "Element" } },
};

// Takes the place of a null predicate in the partial registration, so that its loop needs no null
// test and registers each wanted module.
bool NeverRegistered(lua_State*, const char*)
{
    return false;
}

} // namespace

// The table is filled during static initialisation, so a static initialiser in another source file
// cannot count on finding its rows.
const std::vector<ScriptModule>& ScriptModules()
{
    return modules;
}

// Compares whole names, case included, and returns null when no row matches. The pointer stays
// valid because the table is constant.
const ScriptModule* FindScriptModule(const std::string& name)
{
    for (const ScriptModule& module : modules)
        if (name == module.name)
            return &module;
    return nullptr;
}

// Returns the first fault as text, or an empty string when the order holds. One pass is enough: a
// base that is not among the earlier names stands further down, is the module itself or is not in
// the table, and all three give the same message. "Slider" placed above "ProgressBar" would give
// "Slider comes before its base ProgressBar".
std::string ScriptModuleOrderFault()
{
    std::set<std::string> earlier;
    for (const ScriptModule& module : modules) {
        for (const char* base : module.bases)
            if (base && !earlier.count(base))
                return std::string(module.name) + " comes before its base " + base;
        // Inserted after the bases are tested, so a module that names itself as a base is
        // reported.
        if (!earlier.insert(module.name).second)
            return std::string(module.name) + " is listed twice";
    }
    return {};
}

void RegisterScriptModules(lua_State* L)
{
#ifndef NDEBUG
    // Checked in debug builds only, and logged before the assertion ends the program; with NDEBUG
    // the table is registered as it stands.
    const std::string fault = ScriptModuleOrderFault();
    if (!fault.empty())
        PH_LOG(0, "script module order: " << fault);
    assert(fault.empty());
#endif
    // Does not ask what the state already holds: a second call on the same state runs each
    // registration again. The overload with a predicate can skip modules.
    for (const ScriptModule& module : modules)
        module.registration(L);
}

// Collects the names and, through a list of pending modules, their bases at any depth. "Slider"
// brings in ProgressBar, GUIControl, Element, RenderClipper, CompositeObject and Object. The
// result is sorted by name, which is not an order to register in.
std::set<std::string> ScriptModulesWithBases(std::initializer_list<const char*> names)
{
    std::set<std::string> wanted;
    std::vector<const ScriptModule*> pending;
    for (const char* name : names) {
        const ScriptModule* module = FindScriptModule(name);
        if (!module) {
            PH_LOG(0, "script module " << name << " does not exist");
            // An unknown name is logged and left out; the other names still count.
            continue;
        }
        pending.push_back(module);
    }
    while (!pending.empty()) {
        const ScriptModule* module = pending.back();
        pending.pop_back();
        // A module reached by two paths is expanded once, as Object is when both Task and Event
        // are asked for. This also ends the loop if bases ever formed a circle.
        if (!wanted.insert(module->name).second)
            continue;
        for (const char* base : module->bases)
            if (const ScriptModule* needed = base ? FindScriptModule(base) : nullptr)
                pending.push_back(needed);
    }
    return wanted;
}

// The predicate is asked about a wanted module just before its turn, when the wanted modules above
// it have been dealt with. Answering true skips that module alone; its bases are asked about
// separately.
void RegisterScriptModules(
    lua_State* L, std::initializer_list<const char*> names, bool (*registered)(lua_State*, const char*))
{
    if (!registered)
        registered = NeverRegistered;
    const std::set<std::string> wanted = ScriptModulesWithBases(names);
    // Walks the table and not the set, because the set would put CompositeObject before its base
    // Object.
    for (const ScriptModule& module : modules)
        if (wanted.count(module.name) && !registered(L, module.name))
            module.registration(L);
}
